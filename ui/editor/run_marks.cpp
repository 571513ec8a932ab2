#include "editor/run_marks.h"

#include "common/colour_scheme.h"
#include "common/qt_text.h"
#include "editor/code_editor.h"
#include "editor/editor_search_text.h"
#include "source_worker.h"

#include <algorithm>

namespace quarnel {

namespace {

constexpr int kBreakpointMarker = 1;
constexpr int kArrowMarker = 2;
constexpr int kBackgroundMarker = 3;
constexpr int kMarginWidth = 16;

} // namespace

TRunMarks::TRunMarks(TCodeEditor* editor, const TSyntax& syntax, QObject* parent)
    : QObject(parent), FEditor(editor), FSyntax(syntax) {
    FEditor->markerDefine(QsciScintilla::Circle, kBreakpointMarker);
    FEditor->markerDefine(QsciScintilla::RightArrow, kArrowMarker);
    FEditor->markerDefine(QsciScintilla::Background, kBackgroundMarker);
    // The line numbers keep their margin to themselves; the background
    // marker shows only behind the text.
    FEditor->setMarginMarkerMask(0, 0);
    FEditor->setMarginType(kSymbolMargin, QsciScintilla::SymbolMargin);
    FEditor->setMarginWidth(kSymbolMargin, kMarginWidth);
    FEditor->setMarginMarkerMask(kSymbolMargin, (1 << kBreakpointMarker) | (1 << kArrowMarker));
    FEditor->setMarginSensitivity(kSymbolMargin, true);
    connect(FEditor, &QsciScintilla::marginClicked, this,
            [this](int margin, int line, Qt::KeyboardModifiers) {
                if (margin == kSymbolMargin) {
                    ToggleBreakpoint(line);
                }
            });
    connect(FEditor, &TCodeEditor::coloursChanged, this, &TRunMarks::ApplyColours);
    ApplyColours();
}

void TRunMarks::ApplyColours() {
    const TColourScheme colours = ColoursFor(FEditor->palette());
    FEditor->setMarkerBackgroundColor(colours.Breakpoint, kBreakpointMarker);
    FEditor->setMarkerForegroundColor(colours.Breakpoint.darker(140), kBreakpointMarker);
    // The arrow in the line's own hue, strong enough to stand out beside it.
    const QColor arrow = colours.Dark ? colours.ExecutingLine.lighter(260)
                                      : colours.ExecutingLine.darker(300);
    FEditor->setMarkerBackgroundColor(arrow, kArrowMarker);
    FEditor->setMarkerForegroundColor(colours.Dark ? arrow.lighter(130) : arrow.darker(140),
                                      kArrowMarker);
    FEditor->setMarkerBackgroundColor(colours.ExecutingLine, kBackgroundMarker);
}

bool TRunMarks::ToggleBreakpoint(int line) {
    if (line < 0 || line >= FEditor->lines()) {
        return false;
    }
    if (FEditor->markersAtLine(line) & (1 << kBreakpointMarker)) {
        FEditor->markerDelete(line, kBreakpointMarker);
        return true;
    }
    // A character Windows-1252 cannot hold is still text the test reports.
    const std::string text = ToCp1252(FEditor->text(line)).value_or("?");
    if (!LineHoldsCommand(text, FSyntax)) {
        emit refused(QString::fromUtf8(
            "Haltepunkt nicht gesetzt: Zeile %1 enthält keinen Befehl.")
                         .arg(line));
        return false;
    }
    FEditor->markerAdd(line, kBreakpointMarker);
    return true;
}

void TRunMarks::ToggleBreakpointAtCaret() {
    int line = 0, index = 0;
    FEditor->getCursorPosition(&line, &index);
    ToggleBreakpoint(line);
}

std::vector<int> TRunMarks::Breakpoints() const {
    std::vector<int> lines;
    for (int line = FEditor->markerFindNext(0, 1 << kBreakpointMarker); line >= 0;
         line = FEditor->markerFindNext(line + 1, 1 << kBreakpointMarker)) {
        lines.push_back(line);
    }
    return lines;
}

void TRunMarks::ClearBreakpoints() {
    FEditor->markerDeleteAll(kBreakpointMarker);
}

void TRunMarks::StartCopy() {
    ClearExecuting();
    FOffset = 0;
}

int TRunMarks::Offset() const {
    if (FExecutingHandle >= 0) {
        const int line = FEditor->markerLine(FExecutingHandle);
        if (line >= 0) {
            return line - FExecutingRunningLine;
        }
    }
    return FOffset;
}

int TRunMarks::EditorLine(std::int32_t runningLine) const {
    const long line = static_cast<long>(runningLine) + Offset();
    return static_cast<int>(std::clamp(line, 0L, static_cast<long>(FEditor->lines() - 1)));
}

std::int32_t TRunMarks::RunningLine(int editorLine) const {
    return editorLine - Offset();
}

void TRunMarks::MarkExecuting(std::int32_t runningLine) {
    const int line = EditorLine(runningLine);
    FOffset = Offset();
    ClearExecuting();
    FExecutingHandle = FEditor->markerAdd(line, kArrowMarker);
    FBackgroundHandle = FEditor->markerAdd(line, kBackgroundMarker);
    FExecutingRunningLine = runningLine;
    const long start = FEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                              static_cast<unsigned long>(line));
    if (LineOffScreen(*FEditor, start)) {
        CentreLine(*FEditor, start);
    }
}

void TRunMarks::ClearExecuting() {
    if (FExecutingHandle < 0) {
        return;
    }
    FOffset = Offset();
    FEditor->markerDeleteHandle(FExecutingHandle);
    FEditor->markerDeleteHandle(FBackgroundHandle);
    FExecutingHandle = FBackgroundHandle = -1;
}

int TRunMarks::ExecutingLine() const {
    return FExecutingHandle >= 0 ? FEditor->markerLine(FExecutingHandle) : -1;
}

} // namespace quarnel
