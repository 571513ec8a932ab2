/*
 * Styles the program text for Scintilla in one forward pass over whole lines. styleText widens the
 * requested range to line boundaries, reads those bytes and sorts each stretch into comment,
 * number, quoted text, identifier or other character. Only comments and numbers get a style of
 * their own; TRunWriter turns each marked range into setStyling calls and fills the gaps before it
 * with Plain, so the calls cover the bytes in order without holes. Small byte helpers decode UTF-8
 * so that letters of any script can start identifiers, and the constructor and SetBaseFont set the
 * fonts and colours of the three styles.
 */
#include "editor/quarnel_highlighter.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace quarnel {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// The code point starting at `at` and its length in bytes. The editor holds
// valid UTF-8; a stray byte counts as one character that is no letter.
char32_t DecodeUtf8(std::string_view text, std::size_t at, std::size_t* length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t count = 1;
    char32_t cp = lead;
    // The lead byte gives the sequence length and its payload bits. For example "ä" is C3 A4:
    // count 2 and cp 0x03, then (0x03 << 6) | 0x24 gives 0xE4.
    if (lead >= 0xF0) {
        count = 4;
        cp = lead & 0x07;
    } else if (lead >= 0xE0) {
        count = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xC0) {
        count = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0x80) {
        *length = 1;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the view also yields U+FFFD of length 1, so no read goes
    // past the text.
    if (at + count > text.size()) {
        *length = 1;
        return 0xFFFD;
    }
    for (std::size_t i = 1; i < count; ++i) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    *length = count;
    return cp;
}

// Where an identifier may start: a letter (of any script, so "ä1" is a name
// and not a number behind a stray character) or "_".
bool StartsIdentifier(std::string_view text, std::size_t at, std::size_t* length) {
    const char c = text[at];
    *length = 1;
    // ASCII letters and "_" are decided without decoding; length stays 1.
    if (c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        return true;
    }
    // Any other ASCII byte (digit, punctuation, space) cannot start a name.
    if (static_cast<unsigned char>(c) < 0x80) {
        return false;
    }
    // DecodeUtf8 also sets length to the whole sequence, so callers step over the full character.
    return QChar::isLetter(DecodeUtf8(text, at, length));
}

std::size_t IdentifierEnd(std::string_view text, std::size_t at) {
    while (at < text.size()) {
        std::size_t length = 1;
        // Digits continue a name but never start one, so "a12" is a single identifier and its "12"
        // is never styled as a number.
        if (!IsDigit(text[at]) && !StartsIdentifier(text, at, &length)) {
            break;
        }
        at += length;
    }
    return at;
}

// A number begun by a digit runs on over digits, "." and "e"/"E", and after
// an "x" also over hex digits; two dots in a row end it before the first.
std::size_t NumberEnd(std::string_view text, std::size_t at) {
    bool hex = false;
    // The first character is a digit, known from the caller, so scanning starts behind it.
    ++at;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '.') {
            // For "1..5" this stops at the first dot and the number is just "1".
            if (at + 1 < text.size() && text[at + 1] == '.') {
                break;
            }
        } else if (c == 'x') {
            // For "0x1F" the "x" switches on hex, so "1" and "F" are taken too and the end is 4;
            // without the "x", "12ab" ends at 2.
            hex = true;
        } else if (!(IsDigit(c) || c == 'e' || c == 'E' || (hex && IsHexDigit(c)))) {
            break;
        }
        ++at;
    }
    return at;
}

// Hands the styles to Scintilla run by run; gaps between runs are plain.
class TRunWriter {
public:
    explicit TRunWriter(TQuarnelHighlighter& highlighter) : Highlighter(highlighter) {}

    // Gaps between the previous run and from are filled Plain first, because setStyling always
    // continues where the last call stopped. Runs must therefore come in ascending,
    // non-overlapping order.
    void Mark(std::size_t from, std::size_t to, int style) {
        Finish(from);
        Highlighter.setStyling(static_cast<int>(to - from), style);
        Done = to;
    }

    void Finish(std::size_t end) {
        if (end > Done) {
            Highlighter.setStyling(static_cast<int>(end - Done), TQuarnelHighlighter::Plain);
            Done = end;
        }
    }

private:
    TQuarnelHighlighter& Highlighter;
    // Byte offset, relative to the styling start, up to which styles have been handed over.
    std::size_t Done = 0;
};

} // namespace

TQuarnelHighlighter::TQuarnelHighlighter(QObject* parent) : QsciLexerCustom(parent) {
    setObjectName(QStringLiteral("Highlighter"));
    // A 10-point Courier New with monospace hints, coloured from the application palette.
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    SetBaseFont(font, ColoursFor(QGuiApplication::palette()));
}

const char* TQuarnelHighlighter::language() const {
    return "Quarnel";
}

QString TQuarnelHighlighter::description(int style) const {
    switch (style) {
    case Plain:
        return QStringLiteral("Text");
    case Comment:
        return QStringLiteral("Kommentar");
    case Number:
        return QStringLiteral("Zahl");
    // An empty string for any other number tells QScintilla that no such style exists.
    default:
        return QString();
    }
}

void TQuarnelHighlighter::SetBaseFont(const QFont& font, const TColourScheme& colours) {
    const QColor& text = colours.Text;
    const QColor& paper = colours.Paper;
    QFont italic(font);
    italic.setItalic(true);
    setDefaultFont(font);
    setDefaultColor(text);
    setDefaultPaper(paper);
    setFont(font, Plain);
    setFont(italic, Comment);
    setFont(font, Number);
    setColor(text, Plain);
    setColor(colours.Comment, Comment);
    setColor(colours.Number, Number);
    // Style -1 sets the paper of every style at once.
    setPaper(paper, -1);
}

void TQuarnelHighlighter::styleText(int start, int end) {
    QsciScintilla* sci = editor();
    if (!sci || end <= start) {
        return;
    }
    const long firstLine = sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    const long lastLine = sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end - 1);
    const long from = sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine);
    const long lineCount = sci->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    const long to = lastLine + 1 < lineCount
                        ? sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lastLine + 1)
                        : sci->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const QByteArray bytes = sci->bytes(static_cast<int>(from), static_cast<int>(to));
    const std::string_view text(
        bytes.constData(),
        std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(to - from)));

    startStyling(static_cast<int>(from));
    TRunWriter runs(*this);
    bool inQuote = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        std::size_t length = 1;
        // A line break ends any open quote, so a quote never left open spills into the next line.
        if (IsLineBreak(c)) {
            inQuote = false;
            ++i;
        } else if (inQuote) {
            inQuote = c != '\'';
            ++i;
        } else if (c == '\'') {
            inQuote = true;
            ++i;
        } else if (c == ';') {
            std::size_t lineEnd = i;
            while (lineEnd < text.size() && !IsLineBreak(text[lineEnd])) {
                ++lineEnd;
            }
            runs.Mark(i, lineEnd, Comment);
            i = lineEnd;
        } else if (IsDigit(c)) {
            const std::size_t numberEnd = NumberEnd(text, i);
            runs.Mark(i, numberEnd, Number);
            i = numberEnd;
        } else if (c == '$' && i + 1 < text.size() && IsHexDigit(text[i + 1])) {
            std::size_t numberEnd = i + 1;
            while (numberEnd < text.size() && IsHexDigit(text[numberEnd])) {
                ++numberEnd;
            }
            runs.Mark(i, numberEnd, Number);
            i = numberEnd;
        } else if (StartsIdentifier(text, i, &length)) {
            i = IdentifierEnd(text, i);
        } else {
            // Non-letter multibyte characters are skipped whole, so their continuation bytes are
            // never looked at on their own.
            if (static_cast<unsigned char>(c) >= 0x80) {
                DecodeUtf8(text, i, &length);
            }
            i += length;
        }
    }
    // The rest up to the widened end becomes Plain, so every byte in from..to gets a style.
    runs.Finish(text.size());
}

} // namespace quarnel
