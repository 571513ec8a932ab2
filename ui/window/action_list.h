#pragma once
// Every command of the main window as one QAction, declared in one table;
// the menu bar, the tool bar and the editor's pop-up menu only show them.

#include <QAction>
#include <QKeySequence>
#include <QString>

#include <map>
#include <optional>
#include <vector>

class QActionGroup;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace quarnel {

// Every command of the window, in the order of the action table; the
// compiler checks every use.
enum class TActionId {
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    Delete,
    New,
    Open,
    Save,
    SaveAs,
    Exit,
    Find,
    Replace,
    About,
    CheckSyntax,
    Run,
    Step,
    Test,
    SwitchPage,
    ClearConsole,
    Abort,
    Continue,
    RunToCursor,
    Pause,
    StepBack,
    ToggleBreakpoint,
    DecimalNumbers,
    HexNumbers,
    BothNumbers,
    TempoMax,
    Tempo1,
    Tempo2,
    Tempo5,
    Tempo10,
    Tempo25,
    ZoomIn,
    ZoomOut,
    ZoomReset,
    Presentation,
    ColoursLight,
    ColoursDark,
    ColoursContrast,
    ColoursSystem,
    PagesLayout,
    SideBySideLayout,
    FocusEditor,
    FocusConsole,
    FocusValues,
    FocusErrors,
    FocusTests,
    ReadValues,
    ReadPosition,
};

struct TActionInfo {
    TActionId Id;
    const char* Name;     // object name, e.g. "Run"
    const char* Category; // "Bearbeiten", "Datei", ...
    const char* Caption;  // "&" marks the accelerator letter
    const char* Shortcut; // portable key text, "; " between keys; empty for none
    const char* Hint;     // "short|long"; the tool tip shows the short text
    const char* Icon;     // freedesktop theme name, empty for none
    const char* Fallback; // our own picture for themes without the icon
    bool EnabledAtStart;
    // Non-empty: a choice, checked alone among the actions of its group.
    const char* Group = "";
};

// The actions in the order of the action list.
const std::vector<TActionInfo>& ActionInfos();

class TActionList {
public:
    // Creates every action as a child of the window, with a window-wide
    // shortcut.
    explicit TActionList(QWidget* window);

    QAction* operator[](TActionId id) const { return Actions[static_cast<std::size_t>(id)]; }
    const std::vector<QAction*>& All() const { return Actions; }

    void FillMenuBar(QMenuBar* bar) const;
    void FillToolBar(QToolBar* bar) const;
    void FillPopup(QMenu* menu) const;

    // Every key that belongs to an action, for controls that would take such
    // keys for themselves.
    QList<QKeySequence> Keys() const;
    // The window's actions own their keys also inside this control; a
    // disabled action's key does nothing at all there.
    void GuardKeys(QWidget* control);

private:
    std::vector<QAction*> Actions; // in the order of TActionId
    std::map<QString, QActionGroup*> Groups;
    QWidget* Window;
    QObject* KeyGuard = nullptr;
};

} // namespace quarnel
