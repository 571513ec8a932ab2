#include "editor/editor_search_text.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace quarnel {

bool LineOffScreen(QsciScintilla& editor, long position) {
    const auto line = static_cast<unsigned long>(
        editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
    // Unfolds only; QsciScintilla::ensureLineVisible would also scroll, and
    // then the line would always seem to be on screen already.
    editor.SendScintilla(QsciScintillaBase::SCI_ENSUREVISIBLE, line);
    const long shown = editor.SendScintilla(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, line);
    const long first = editor.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long count = editor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    return shown < first || shown >= first + count;
}

void CentreLine(QsciScintilla& editor, long position) {
    const auto line = static_cast<unsigned long>(
        editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
    const long shown = editor.SendScintilla(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, line);
    const long count = editor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    editor.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
                         static_cast<unsigned long>(std::max(0L, shown - count / 2)));
}

TEditorSearchText::TEditorSearchText(QsciScintilla* editor) : FEditor(editor) {}

long TEditorSearchText::Send(unsigned int message, unsigned long wParam, long lParam) const {
    return FEditor->SendScintilla(message, wParam, lParam);
}

long TEditorSearchText::PositionOf(int index) const {
    if (index <= 0) {
        return 0;
    }
    // Scintilla answers 0 for a count that runs past the end of the text.
    const long position = Send(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, 0, index);
    return position > 0 ? position : Send(QsciScintillaBase::SCI_GETLENGTH);
}

int TEditorSearchText::IndexOf(long position) const {
    return static_cast<int>(Send(QsciScintillaBase::SCI_COUNTCODEUNITS, 0, position));
}

QString TEditorSearchText::Text() const {
    return FEditor->text();
}

int TEditorSearchText::Caret() const {
    return IndexOf(Send(QsciScintillaBase::SCI_GETCURRENTPOS));
}

void TEditorSearchText::Select(int start, int end, bool caretAtStart) {
    const long startPos = PositionOf(start);
    const long endPos = PositionOf(end);
    const long caret = caretAtStart ? startPos : endPos;
    const long anchor = caretAtStart ? endPos : startPos;
    const bool centre = LineOffScreen(*FEditor, caret);
    // SETSEL scrolls just far enough to show the caret, horizontally too; the
    // vertical position is then corrected.
    Send(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
    if (centre) {
        CentreLine(*FEditor, caret);
    }
}

void TEditorSearchText::ReplaceRange(int start, int end, const QString& with) {
    const long startPos = PositionOf(start);
    const long endPos = PositionOf(end);
    const QByteArray bytes = FEditor->isUtf8() ? with.toUtf8() : with.toLatin1();
    FEditor->beginUndoAction();
    Send(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(startPos), endPos);
    FEditor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                           static_cast<uintptr_t>(bytes.size()), bytes.constData());
    FEditor->endUndoAction();
    const long caret = startPos + static_cast<long>(bytes.size());
    const bool centre = LineOffScreen(*FEditor, caret);
    Send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    if (centre) {
        CentreLine(*FEditor, caret);
    }
}

} // namespace quarnel
