/*
 * Keeps breakpoints and the executing-line mark in a TCodeEditor as Scintilla markers, and uses
 * FCopy to track how the editor's lines have moved since a run took its copy of the text. The
 * constructor defines the background marker, makes the symbol margin clickable and listens to text
 * modifications. Each insertion of lines and each deletion that joins lines is passed on to FCopy,
 * so that EditorLine and RunningLine can translate between copy and editor lines. StartCopy
 * belongs at the start of a run; MarkExecuting then places the arrow and background by copy line,
 * and ClearExecuting removes them by their handles.
 */
#include "editor/run_marks.h"

#include "common/qt_text.h"
#include "editor/code_editor.h"
#include "editor/editor_search_text.h"
#include "editor/run_marks_look.h"
#include "source_worker.h"

#include <algorithm>

namespace quarnel {

TRunMarks::TRunMarks(TCodeEditor* editor, const TSyntax& syntax, QObject* parent)
    : QObject(parent), FEditor(editor), FSyntax(syntax) {
    // Only the background marker is defined here; the breakpoint and arrow pictures come from
    // ApplyLook, because they depend on line height and colours.
    FEditor->markerDefine(QsciScintilla::Background, kBackgroundMarker);
    // The line numbers keep their margin to themselves; the background
    // marker shows only behind the text.
    FEditor->setMarginMarkerMask(0, 0);
    FEditor->setMarginType(kSymbolMargin, QsciScintilla::SymbolMargin);
    // The background marker is left out of this mask, so it appears only as the line's background.
    FEditor->setMarginMarkerMask(kSymbolMargin, (1 << kBreakpointMarker) | (1 << kArrowMarker));
    // With sensitivity on, a click in this margin emits marginClicked instead of selecting the
    // line.
    FEditor->setMarginSensitivity(kSymbolMargin, true);
    connect(FEditor, &QsciScintilla::marginClicked, this,
            [this](int margin, int line, Qt::KeyboardModifiers) {
                if (margin == kSymbolMargin) {
                    ToggleBreakpoint(line);
                }
            });
    // Colour and zoom changes redraw the marker pictures, whose size follows the line height.
    connect(FEditor, &TCodeEditor::coloursChanged, this, &TRunMarks::ApplyLook);
    connect(FEditor, &QsciScintillaBase::SCN_ZOOM, this, &TRunMarks::ApplyLook);
    // Deletions are looked at before they happen, while the text they take
    // is still there.
    FEditor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                           FEditor->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK) |
                               QsciScintillaBase::SC_MOD_BEFOREDELETE |
                               QsciScintillaBase::SC_MOD_INSERTTEXT |
                               QsciScintillaBase::SC_MOD_DELETETEXT);
    connect(FEditor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int linesAdded, int, int, int,
                   int, int) { TextModified(position, type, length, linesAdded); });
    // A caret move can land on or leave the executing line, which decides whether the caret line
    // is shown.
    connect(FEditor, &QsciScintilla::cursorPositionChanged, this,
            &TRunMarks::ShowCaretLineUnlessExecuting);
    ApplyLook();
}

bool TRunMarks::ToggleBreakpoint(int line) {
    // A line outside the document gives false and emits nothing.
    if (line < 0 || line >= FEditor->lines()) {
        return false;
    }
    // Removing an existing breakpoint is always allowed, whatever the line holds.
    if (FEditor->markersAtLine(line) & (1 << kBreakpointMarker)) {
        FEditor->markerDelete(line, kBreakpointMarker);
        emit breakpointsChanged();
        return true;
    }
    // A character Windows-1252 cannot hold is still text the test reports.
    const std::string text = ToCp1252(FEditor->text(line)).value_or("?");
    if (!LineHoldsCommand(text, FSyntax)) {
        emit refused(QString::fromUtf8("Haltepunkt nicht gesetzt: Zeile %1 enthält keinen Befehl.")
                         .arg(line));
        return false;
    }
    // A breakpoint is only a marker; Breakpoints reads the markers back from the editor.
    FEditor->markerAdd(line, kBreakpointMarker);
    emit breakpointsChanged();
    return true;
}

void TRunMarks::ToggleBreakpointAtCaret() {
    int line = 0, index = 0;
    FEditor->getCursorPosition(&line, &index);
    ToggleBreakpoint(line);
}

std::vector<int> TRunMarks::Breakpoints() const {
    std::vector<int> lines;
    // markerFindNext returns -1 once no later line carries the marker, which ends the loop; the
    // lines come out ascending.
    for (int line = FEditor->markerFindNext(0, 1 << kBreakpointMarker); line >= 0;
         line = FEditor->markerFindNext(line + 1, 1 << kBreakpointMarker)) {
        lines.push_back(line);
    }
    return lines;
}

void TRunMarks::ClearBreakpoints() {
    FEditor->markerDeleteAll(kBreakpointMarker);
    emit breakpointsChanged();
}

void TRunMarks::StartCopy() {
    // The old arrow refers to the previous copy, so it goes first; Reset with the current line
    // count makes copy and editor lines identical.
    ClearExecuting();
    FCopy.Reset(FEditor->lines());
}

void TRunMarks::TextModified(int position, int type, int length, int linesAdded) {
    // Deletions are handled before the text goes, while BeforeDelete can still read what is
    // removed.
    if (type & QsciScintillaBase::SC_MOD_BEFOREDELETE) {
        BeforeDelete(position, length);
    } else if ((type & QsciScintillaBase::SC_MOD_INSERTTEXT) && linesAdded > 0) {
        // Text put in at the start of a line pushes the line down; put in
        // behind its start, it leaves the line where it is.
        const long line = FEditor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position);
        const long start = FEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        FCopy.Insert(static_cast<int>(position == start ? line : line + 1), linesAdded);
    }
    if (type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)) {
        ShowCaretLineUnlessExecuting(); // the mark may have moved under the caret
    }
}

void TRunMarks::BeforeDelete(int position, int length) {
    auto lineOf = [this](long pos) {
        return static_cast<int>(
            FEditor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos));
    };
    // Start and end of the deletion on lines; when both are the same line, no lines are joined and
    // the map stays as it is.
    const int first = lineOf(position);
    const int last = lineOf(position + length);
    if (first == last) {
        return;
    }
    const int firstStart =
        static_cast<int>(FEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, first));
    const int lastEnd =
        static_cast<int>(FEditor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, last));
    // The first line counts as gone when only blanks stand before the deletion on it, and likewise
    // the last line when only blanks follow the deletion.
    const bool firstGone = FEditor->text(firstStart, position).trimmed().isEmpty();
    const bool lastGone = FEditor->text(position + length, lastEnd).trimmed().isEmpty();
    std::vector<int> gone;
    for (int line = FEditor->markerFindNext(first, 1 << kBreakpointMarker);
         line >= 0 && line <= last;
         line = FEditor->markerFindNext(line + 1, 1 << kBreakpointMarker)) {
        // Lines strictly between first and last always lose their breakpoints; first and last lose
        // theirs only when their remaining text is blank.
        if ((line == first && firstGone) || (line > first && line < last) ||
            (line == last && lastGone)) {
            gone.push_back(line);
        }
    }
    for (const int line : gone) {
        FEditor->markerDelete(line, kBreakpointMarker);
    }
    // The map learns the join with the same flags, so copy lines follow the merged text.
    FCopy.Join(first, last, firstGone, lastGone);
    // The arrow is cleared once its copy line has no editor line any more.
    if (FExecutingHandle >= 0 && FCopy.EditorLine(FExecutingRunningLine) < 0) {
        ClearExecuting(); // no line of the copy is left to mark
    }
    // The signal comes only when some breakpoint was actually removed.
    if (!gone.empty()) {
        emit breakpointsChanged();
    }
}

int TRunMarks::EditorLine(std::int32_t runningLine) const {
    const int line = FCopy.EditorLine(runningLine);
    if (line < 0 && runningLine >= 0) {
        return -1;
    }
    return std::clamp(line, 0, std::max(0, FEditor->lines() - 1));
}

std::int32_t TRunMarks::RunningLine(int editorLine) const {
    return FCopy.CopyLine(editorLine);
}

void TRunMarks::MarkExecuting(std::int32_t runningLine) {
    // Only one executing mark exists at a time.
    ClearExecuting();
    const int line = EditorLine(runningLine);
    if (line < 0) {
        return; // the lines of the copy are no longer in the editor
    }
    // Kept so that BeforeDelete can check whether the marked copy line still exists.
    FExecutingRunningLine = runningLine;
    // Markers are tracked by handle because Scintilla moves them with edits, which would make a
    // stored line number stale.
    FExecutingHandle = FEditor->markerAdd(line, kArrowMarker);
    FBackgroundHandle = FEditor->markerAdd(line, kBackgroundMarker);
    ShowCaretLineUnlessExecuting();
    const long start = FEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                              static_cast<unsigned long>(line));
    // The view is centred only when the line is off screen; caret and selection are not touched.
    if (LineOffScreen(*FEditor, start)) {
        CentreLine(*FEditor, start);
    }
}

void TRunMarks::ClearExecuting() {
    // With nothing marked, the caret-line state is left untouched.
    if (FExecutingHandle < 0) {
        return;
    }
    FEditor->markerDeleteHandle(FExecutingHandle);
    FEditor->markerDeleteHandle(FBackgroundHandle);
    FExecutingHandle = FBackgroundHandle = -1;
    ShowCaretLineUnlessExecuting();
}

int TRunMarks::ExecutingLine() const {
    // markerLine reports where the arrow stands now, after any edits since it was placed.
    return FExecutingHandle >= 0 ? FEditor->markerLine(FExecutingHandle) : -1;
}

} // namespace quarnel
