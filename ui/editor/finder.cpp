#include "editor/finder.h"

#include "text1252.h"

#include <QStringView>

#include <algorithm>

namespace quarnel {

namespace {

// Programs are Windows-1252 text, so case is ignored the way the machine
// ignores it; a character the code page cannot hold is only equal to itself.
QChar FoldCase(QChar c) {
    const char16_t code = c.unicode();
    if (code < 0x80) {
        return (code >= u'A' && code <= u'Z') ? QChar(char16_t(code + (u'a' - u'A'))) : c;
    }
    const auto byte = CodePointToCp1252(code);
    if (!byte) {
        return c;
    }
    return QChar(static_cast<char16_t>(Cp1252ToCodePoint(LowerChar(*byte))));
}

// Folding maps one UTF-16 unit to one, so indices into the folded copy are
// indices into the original.
QString Folded(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        c = FoldCase(c);
    }
    return result;
}

bool IsWordChar(char32_t code) {
    return code == U'_' || QChar::isLetter(code) || QChar::isDigit(code);
}

// The character that ends just before index, joining a surrogate pair so that
// a letter outside the Basic Multilingual Plane still counts as a letter.
char32_t CodePointBefore(const QString& text, qsizetype index) {
    const QChar last = text[index - 1];
    if (last.isLowSurrogate() && index >= 2 && text[index - 2].isHighSurrogate()) {
        return QChar::surrogateToUcs4(text[index - 2], last);
    }
    return last.unicode();
}

char32_t CodePointAt(const QString& text, qsizetype index) {
    const QChar first = text[index];
    if (first.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
        return QChar::surrogateToUcs4(first, text[index + 1]);
    }
    return first.unicode();
}

bool IsWholeWord(const QString& text, qsizetype start, qsizetype end) {
    return (start == 0 || !IsWordChar(CodePointBefore(text, start))) &&
           (end == text.size() || !IsWordChar(CodePointAt(text, end)));
}

// One search: the text (folded when case does not matter) and the pattern
// prepared once, then asked for occurrences in either direction.
class TMatcher {
public:
    TMatcher(const QString& text, const QString& what, const TSearchOptions& options)
        : FText(text), FWholeWord(options.WholeWord) {
        if (options.MatchCase) {
            FHaystack = text;
            FNeedle = what;
        } else {
            FHaystack = Folded(text);
            FNeedle = Folded(what);
        }
    }

    qsizetype Length() const { return FNeedle.size(); }

    // The first occurrence starting at or after from, or -1.
    qsizetype Forward(qsizetype from) const {
        for (qsizetype pos = FHaystack.indexOf(FNeedle, from); pos >= 0;
             pos = FHaystack.indexOf(FNeedle, pos + 1)) {
            if (Accepted(pos)) {
                return pos;
            }
        }
        return -1;
    }

    // The last occurrence ending at or before end, or -1.
    qsizetype Backward(qsizetype end) const {
        // lastIndexOf reads a negative start as "from the end of the text",
        // so every start below 0 has to stop the search here.
        qsizetype from = end - Length();
        while (from >= 0) {
            const qsizetype pos = FHaystack.lastIndexOf(FNeedle, from);
            if (pos < 0) {
                return -1;
            }
            if (Accepted(pos)) {
                return pos;
            }
            from = pos - 1;
        }
        return -1;
    }

private:
    bool Accepted(qsizetype pos) const {
        return !FWholeWord || IsWholeWord(FText, pos, pos + Length());
    }

    const QString& FText;
    QString FHaystack;
    QString FNeedle;
    bool FWholeWord;
};

qsizetype ClampedCaret(const TSearchText& target, const QString& text) {
    return std::clamp<qsizetype>(target.Caret(), 0, text.size());
}

} // namespace

TFinder::TFinder(TSearchText& target) : FTarget(target) {}

bool TFinder::FindNext(const QString& what, const TSearchOptions& options) {
    if (what.isEmpty()) {
        return false;
    }
    const QString text = FTarget.Text();
    const qsizetype caret = ClampedCaret(FTarget, text);
    const TMatcher matcher(text, what, options);
    const qsizetype pos = options.Backwards ? matcher.Backward(caret) : matcher.Forward(caret);
    if (pos < 0) {
        return false;
    }
    FTarget.Select(static_cast<int>(pos), static_cast<int>(pos + matcher.Length()),
                   options.Backwards);
    return true;
}

int TFinder::Replace(const QString& what, const QString& with, const TSearchOptions& options,
                     bool all) {
    if (what.isEmpty()) {
        return 0;
    }
    const QString text = FTarget.Text();
    const TMatcher matcher(text, what, options);
    const qsizetype length = matcher.Length();
    const qsizetype first = matcher.Forward(ClampedCaret(FTarget, text));
    if (first < 0) {
        return 0;
    }
    if (!all) {
        FTarget.ReplaceRange(static_cast<int>(first), static_cast<int>(first + length), with);
        return 1;
    }
    // The span from the first to the last occurrence is rebuilt once and put
    // back in one replacement: linear in the text, and a single undo step.
    // Whole words are judged on the text as it was, so a replacement cannot
    // change whether a later occurrence counts.
    QString span = with;
    int count = 1;
    qsizetype copied = first + length;
    for (qsizetype pos = matcher.Forward(copied); pos >= 0; pos = matcher.Forward(copied)) {
        span.append(QStringView(text).mid(copied, pos - copied));
        span.append(with);
        copied = pos + length;
        ++count;
    }
    FTarget.ReplaceRange(static_cast<int>(first), static_cast<int>(copied), span);
    return count;
}

} // namespace quarnel
