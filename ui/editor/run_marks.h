#pragma once
// The marks a run leaves in the editor: breakpoints (a red circle in the
// symbol margin beside the line numbers) and the executing line (a green
// arrow beside the circle's place and a full-width background). Both are
// Scintilla markers, so they move with the edits of the text.

#include "editor/copy_line_map.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

namespace quarnel {

class TCodeEditor;
class TSyntax;

class TRunMarks : public QObject {
    Q_OBJECT
public:
    static constexpr int kSymbolMargin = 1;

    TRunMarks(TCodeEditor* editor, const TSyntax& syntax, QObject* parent = nullptr);

    // Sets or removes the breakpoint on an editor line. A line without a
    // command gets none: refused tells why, and false comes back.
    bool ToggleBreakpoint(int line);
    void ToggleBreakpointAtCaret();
    // The editor lines that carry a breakpoint, in ascending order.
    std::vector<int> Breakpoints() const;
    void ClearBreakpoints();

    // A run took a new copy of the text: its lines are the editor's lines.
    void StartCopy();
    // The editor line that shows a line of the running copy, as the edits
    // since the copy moved it; -1 when the copy's lines are all deleted.
    int EditorLine(std::int32_t runningLine) const;
    // The line of the running copy an editor line shows; -1 for a line
    // typed since.
    std::int32_t RunningLine(int editorLine) const;

    // Marks the line of the running copy that executes next and scrolls it
    // into view (centred when it was off screen); caret and selection stay.
    void MarkExecuting(std::int32_t runningLine);
    void ClearExecuting();
    // The editor line of the executing mark, or -1.
    int ExecutingLine() const;

signals:
    void refused(const QString& reason);
    // A breakpoint was set or removed, by hand or with its deleted line.
    void breakpointsChanged();

private:
    void ApplyLook();
    void ShowCaretLineUnlessExecuting();
    void TextModified(int position, int type, int length, int linesAdded);
    // Before a deletion that joins lines: the breakpoints of the lines whose
    // text goes with it go too.
    void BeforeDelete(int position, int length);

    TCodeEditor* FEditor;
    const TSyntax& FSyntax;
    TCopyLineMap FCopy;
    int FExecutingHandle = -1; // the arrow's
    int FBackgroundHandle = -1;
    std::int32_t FExecutingRunningLine = 0;
};

} // namespace quarnel
