/*
 * Builds every command of the main window as one QAction from the table kActions, then places
 * those same actions on the menu bar, the tool bar and the editor's pop-up menu from kMenus,
 * kToolBar and kPopup. The constructor must run first: it creates the actions in TActionId order,
 * so operator[] can index the vector by id, and the Fill methods only look actions up by id.
 * Entries with a group name become checkable choices, exclusive within that group. GuardKeys
 * installs one shared event filter that keeps the actions' keys away from a text control, so the
 * window-wide shortcuts get them instead.
 */
#include "window/action_list.h"

#include "window/faded_icon.h"

#include <QActionGroup>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

namespace quarnel {

namespace {

// Texts are UTF-8 here; they are the window's own German texts.
const std::vector<TActionInfo> kActions = {
    {TActionId::Undo, "Undo", "Bearbeiten", "&Rückgängig", "Ctrl+Z",
     "Rückgängig|Letzte Aktion rückgängig machen", "edit-undo", "", false},
    {TActionId::Redo, "Redo", "Bearbeiten", "Wiederherstellen", "Shift+Ctrl+Z", "", "edit-redo", "",
     false},
    {TActionId::Cut, "Cut", "Bearbeiten", "&Ausschneiden", "Ctrl+X",
     "Ausschneiden|Markiertes Objekt in die Zwischenablage verschieben", "edit-cut", "", true},
    {TActionId::Copy, "Copy", "Bearbeiten", "&Kopieren", "Ctrl+C",
     "Kopieren|Markiertes Objekt in die Zwischenablage kopieren", "edit-copy", "", true},
    {TActionId::Paste, "Paste", "Bearbeiten", "&Einfügen", "Ctrl+V",
     "Einfügen|Inhalt der Zwischenablage einfügen", "edit-paste", "", true},
    {TActionId::SelectAll, "SelectAll", "Bearbeiten", "Alles &markieren", "Ctrl+A",
     "Alles markieren|Markiert das gesamte Dokument", "", "", true},
    {TActionId::Delete, "Delete", "Bearbeiten", "&Löschen", "", "Löschen|Auswahl löschen",
     "edit-delete", "", true},
    {TActionId::New, "New", "Datei", "&Neu", "Ctrl+N", "Neu|Neue Datei erstellen", "document-new",
     "", true},
    {TActionId::Open, "Open", "Datei", "&Öffnen...", "Ctrl+O", "Öffnen|Datei öffnen",
     "document-open", "", true},
    {TActionId::Save, "Save", "Datei", "&Speichern", "Ctrl+S", "Speichern|Datei speichern",
     "document-save", "", true},
    {TActionId::SaveAs, "SaveAs", "Datei", "Speichern &unter...", "Shift+Ctrl+S",
     "Speichern unter|Datei unter neuem Namen speichern", "document-save-as", "", true},
    // The window is the one document, so closing it (Ctrl+W, as elsewhere
    // on the desktop) is Beenden too.
    {TActionId::Exit, "Exit", "Datei", "&Beenden", "Ctrl+Q; Ctrl+W", "Beenden|Programm beenden", "",
     "", true},
    {TActionId::Find, "Find", "Suchen", "&Suchen", "Ctrl+F", "Suchen", "edit-find", "", true},
    {TActionId::Replace, "Replace", "Suchen", "Suchen und &Ersetzen", "Ctrl+R",
     "Suchen und Ersetzen", "", "", true},
    {TActionId::About, "About", "Hilfe", "Info...", "F1", "Info|Mnemonics, Lizenz, ChangeLog",
     "help-about", "info", true},
    {TActionId::CheckSyntax, "CheckSyntax", "Start", "Syntaxtest", "Ctrl+F9", "Syntaxtest starten",
     "tools-check-spelling", "check", true},
    {TActionId::Run, "Run", "Start", "&Ausführen", "F9", "Programm ausführen",
     "media-playback-start", "", true},
    {TActionId::Step, "Step", "Start", "Step", "F8", "Einzelschritt ausführen",
     "media-skip-forward", "", true},
    {TActionId::Test, "Test", "Start", "&Testen", "Shift+F9",
     "Testen|Die Testfälle der Aufgabe auf das Programm anwenden", "", "", true},
    {TActionId::SwitchPage, "SwitchPage", "Ansicht", "Umschalten Code/Console", "F12", "", "", "",
     true},
    {TActionId::ClearConsole, "ClearConsole", "Start", "Konsoleninhalt löschen", "", "", "", "",
     true},
    {TActionId::Abort, "Abort", "Start", "Programm abbrechen", "Ctrl+F2", "", "process-stop", "",
     false},
    {TActionId::Continue, "Continue", "Start", "&Fortsetzen", "F6",
     "Fortsetzen|Das angehaltene Programm bis zum nächsten Haltepunkt oder zum Ende ausführen",
     "media-seek-forward", "", false},
    {TActionId::RunToCursor, "RunToCursor", "Start", "&Bis Cursor ausführen", "F4",
     "Bis Cursor ausführen|Das Programm bis vor die Zeile des Cursors ausführen", "go-jump", "",
     true},
    {TActionId::Pause, "Pause", "Start", "A&nhalten", "F7",
     "Anhalten|Das laufende Programm nach der aktuellen Zeile anhalten", "media-playback-pause", "",
     false},
    {TActionId::StepBack, "StepBack", "Start", "Schritt &zurück", "Shift+F8",
     "Schritt zurück|Den zuletzt ausgeführten Befehl rückgängig machen", "media-skip-backward", "",
     false},
    {TActionId::ToggleBreakpoint, "ToggleBreakpoint", "Start", "&Haltepunkt umschalten", "F5",
     "Haltepunkt umschalten|Haltepunkt in der Zeile des Cursors setzen oder entfernen",
     "media-record", "", true},
    {TActionId::DecimalNumbers, "DecimalNumbers", "Ansicht", "Zahlen de&zimal", "", "", "", "",
     true, "NumberFormat"},
    {TActionId::HexNumbers, "HexNumbers", "Ansicht", "Zahlen he&xadezimal", "", "", "", "", true,
     "NumberFormat"},
    {TActionId::BothNumbers, "BothNumbers", "Ansicht", "Zahlen dezimal &und hexadezimal", "", "",
     "", "", true, "NumberFormat"},
    // The first of a group holds at start: full speed, as runs always went.
    {TActionId::TempoMax, "TempoMax", "Ansicht", "Tempo &maximal", "", "", "", "", true, "Tempo"},
    {TActionId::Tempo1, "Tempo1", "Ansicht", "Tempo 1 Befehl/s", "", "", "", "", true, "Tempo"},
    {TActionId::Tempo2, "Tempo2", "Ansicht", "Tempo 2 Befehle/s", "", "", "", "", true, "Tempo"},
    {TActionId::Tempo5, "Tempo5", "Ansicht", "Tempo 5 Befehle/s", "", "", "", "", true, "Tempo"},
    {TActionId::Tempo10, "Tempo10", "Ansicht", "Tempo 10 Befehle/s", "", "", "", "", true, "Tempo"},
    {TActionId::Tempo25, "Tempo25", "Ansicht", "Tempo 25 Befehle/s", "", "", "", "", true, "Tempo"},
    {TActionId::ZoomIn, "ZoomIn", "Ansicht", "&Vergrößern", "Ctrl++",
     "Vergrößern|Schrift aller Bereiche vergrößern (auch Strg+Mausrad)", "zoom-in", "", true},
    {TActionId::ZoomOut, "ZoomOut", "Ansicht", "Ver&kleinern", "Ctrl+-",
     "Verkleinern|Schrift aller Bereiche verkleinern (auch Strg+Mausrad)", "zoom-out", "", true},
    {TActionId::ZoomReset, "ZoomReset", "Ansicht", "&Originalgröße", "Ctrl+0",
     "Originalgröße|Schrift aller Bereiche in der ursprünglichen Größe", "zoom-original", "", true},
    {TActionId::Presentation, "Presentation", "Ansicht", "&Präsentationsmodus", "F11",
     "Präsentationsmodus|Vollbild mit großer Schrift für den Beamer; zurück mit F11 oder Esc",
     "view-fullscreen", "", true},
    // The settings decide which colours hold at start.
    {TActionId::ColoursLight, "ColoursLight", "Ansicht", "&Hell", "",
     "Hell|Helle Farben, unabhängig vom Desktop", "", "", true, "Colours"},
    {TActionId::ColoursDark, "ColoursDark", "Ansicht", "&Dunkel", "",
     "Dunkel|Dunkle Farben, unabhängig vom Desktop", "", "", true, "Colours"},
    {TActionId::ColoursContrast, "ColoursContrast", "Ansicht", "Hoher Kont&rast", "",
     "Hoher Kontrast|Farben mit starkem Kontrast (WCAG AA), unabhängig vom Desktop", "", "", true,
     "Colours"},
    {TActionId::ColoursSystem, "ColoursSystem", "Ansicht", "&System", "",
     "System|Die Farben des Desktops", "", "", true, "Colours"},
    // The first holds at start: code and console on pages of their own.
    {TActionId::PagesLayout, "PagesLayout", "Ansicht", "Code und Console auf &getrennten Seiten",
     "", "Getrennte Seiten|Code und Console auf zwei Seiten, umzuschalten mit F12", "", "", true,
     "Layout"},
    {TActionId::SideBySideLayout, "SideBySideLayout", "Ansicht",
     "Code, Console und Werte &nebeneinander", "",
     "Nebeneinander|Quelltext, Console und Werteliste zugleich sichtbar", "", "", true, "Layout"},
    // Without a mouse: the focus to each part of the window and back, and
    // what a screen reader cannot see for itself.
    {TActionId::FocusEditor, "FocusEditor", "Ansicht", "Zum &Editor", "Ctrl+1",
     "Zum Editor|Tastaturfokus in den Quelltext", "", "", true},
    {TActionId::FocusConsole, "FocusConsole", "Ansicht", "Zur &Console", "Ctrl+2",
     "Zur Console|Tastaturfokus in die Console", "", "", true},
    {TActionId::FocusValues, "FocusValues", "Ansicht", "Zur &Werteliste", "Ctrl+3",
     "Zur Werteliste|Tastaturfokus in die Werteliste", "", "", true},
    {TActionId::FocusErrors, "FocusErrors", "Ansicht", "Zur &Fehlerliste", "Ctrl+4",
     "Zur Fehlerliste|Tastaturfokus in die Fehlerliste", "", "", true},
    {TActionId::FocusTests, "FocusTests", "Ansicht", "Zur &Testseite", "Ctrl+5",
     "Zur Testseite|Tastaturfokus in die Testfälle der Aufgabe", "", "", true},
    {TActionId::ReadValues, "ReadValues", "Ansicht", "Werte vor&lesen", "Ctrl+Shift+I",
     "Werte vorlesen|Akkumulator, Befehlszeiger, Flags und geänderte Zellen in einem Satz an den "
     "Bildschirmleser",
     "", "", true},
    {TActionId::ReadPosition, "ReadPosition", "Ansicht", "Cursorpos&ition vorlesen", "Ctrl+Shift+P",
     "Cursorposition vorlesen|Zeile und Spalte des Cursors an den Bildschirmleser", "", "", true},
};

// One line of a menu in kMenus: without an action it is a separator; with a caption, FillMenuBar
// adds a proxy item under that caption instead of the shared action. For example, Redo is
// "Wiederherstellen" on the action but "&Wiederherstellen" in the Bearbeiten menu.
struct TMenuEntry {
    std::optional<TActionId> Action; // none: a separator
    const char* Caption = nullptr;   // where the menu shows its own caption
};

// A top-level menu: its caption with accelerator, and its entries in display order.
struct TMenuInfo {
    const char* Caption;
    std::vector<TMenuEntry> Entries;
};

// The menu bar, left to right. Menu entries without a caption are the shared actions themselves,
// so a command on both a menu and the tool bar is one QAction. SwitchPage appears in no menu, tool
// bar or pop-up and is reached by its key F12. TempoMax is listed last here but still starts
// checked, since it is first in the table.
const std::vector<TMenuInfo> kMenus = {
    {"&Datei",
     {{TActionId::New},
      {},
      {TActionId::Open},
      {TActionId::Save},
      {TActionId::SaveAs},
      {},
      {TActionId::Exit}}},
    {"&Bearbeiten",
     {{TActionId::Undo},
      {TActionId::Redo, "&Wiederherstellen"},
      {},
      {TActionId::Cut},
      {TActionId::Copy},
      {TActionId::Paste},
      {TActionId::Delete},
      {},
      {TActionId::SelectAll}}},
    {"&Suchen", {{TActionId::Find}, {TActionId::Replace}}},
    {"S&tart",
     {{TActionId::CheckSyntax, "&Syntaxtest"},
      {TActionId::Run},
      {TActionId::Step},
      {TActionId::Test},
      {TActionId::Abort, "&Programm abbrechen"},
      {},
      {TActionId::Continue},
      {TActionId::RunToCursor},
      {TActionId::Pause},
      {TActionId::StepBack},
      {TActionId::ToggleBreakpoint},
      {},
      {TActionId::ClearConsole}}},
    {"&Ansicht",
     {{TActionId::ZoomIn},
      {TActionId::ZoomOut},
      {TActionId::ZoomReset},
      {},
      {TActionId::Presentation},
      {},
      {TActionId::ColoursLight},
      {TActionId::ColoursDark},
      {TActionId::ColoursContrast},
      {TActionId::ColoursSystem},
      {},
      {TActionId::PagesLayout},
      {TActionId::SideBySideLayout},
      {},
      {TActionId::FocusEditor},
      {TActionId::FocusConsole},
      {TActionId::FocusValues},
      {TActionId::FocusErrors},
      {TActionId::FocusTests},
      {TActionId::ReadValues},
      {TActionId::ReadPosition},
      {},
      {TActionId::DecimalNumbers},
      {TActionId::HexNumbers},
      {TActionId::BothNumbers},
      {},
      {TActionId::Tempo1},
      {TActionId::Tempo2},
      {TActionId::Tempo5},
      {TActionId::Tempo10},
      {TActionId::Tempo25},
      {TActionId::TempoMax}}},
    {"&Hilfe", {{TActionId::About, "&Info..."}}},
};

// The tool bar in order; std::nullopt becomes a separator. These are the shared actions, so each
// button shows the action's own enabled state and icon.
const std::vector<std::optional<TActionId>> kToolBar = {
    TActionId::New,   TActionId::Open,     TActionId::Save,
    std::nullopt,     TActionId::Cut,      TActionId::Copy,
    TActionId::Paste, std::nullopt,        TActionId::Undo,
    TActionId::Redo,  std::nullopt,        TActionId::CheckSyntax,
    TActionId::Run,   TActionId::Step,     TActionId::Abort,
    std::nullopt,     TActionId::Continue, TActionId::RunToCursor,
    TActionId::Pause, TActionId::StepBack, TActionId::ToggleBreakpoint,
    std::nullopt,     TActionId::About};

// The editor's context menu, made of the same shared actions, so its enabled states are exactly
// those TEditActions sets.
const std::vector<std::optional<TActionId>> kPopup = {
    TActionId::Undo,  TActionId::Redo,   std::nullopt, TActionId::Cut,      TActionId::Copy,
    TActionId::Paste, TActionId::Delete, std::nullopt, TActionId::SelectAll};

// Leaves the keys of actions to the window's shortcuts.
class TKeyGuard : public QObject {
public:
    // Holds a reference to the list, so it always scans the current actions; the list must outlive
    // every control the guard is installed on.
    TKeyGuard(const TActionList& actions, QObject* parent) : QObject(parent), Actions(actions) {}

protected:
    // Stops any key that is a shortcut of an action from reaching the control. For
    // ShortcutOverride, ignoring the event leaves the key to Qt's shortcut handling instead of the
    // control; for KeyPress, returning true keeps the control from seeing it, so a key whose
    // action is disabled does nothing there. Example: Ctrl+Z in the editor matches Undo, so the
    // editor's own undo never runs and only the Undo action can.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The pressed key with its modifiers as a one-key sequence, compared exactly with each
            // shortcut of each action, disabled ones included; only single-key shortcuts can
            // match.
            const QKeySequence pressed(key->keyCombination());
            for (QAction* action : Actions.All()) {
                if (action->shortcuts().contains(pressed)) {
                    event->ignore();
                    return true;
                }
            }
        }
        // Any other event, or a key no action claims, goes on to the control unchanged.
        return QObject::eventFilter(watched, event);
    }

private:
    const TActionList& Actions;
};

// Tool buttons of actions without a hint show no tip at all; Qt would
// otherwise show the caption.
class TNoToolTip : public QObject {
public:
    using QObject::QObject;

protected:
    // Swallows only ToolTip events on the watched button; everything else takes the default path.
    // FillToolBar installs it only on buttons whose action has an empty hint, such as Redo and
    // Abort.
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::ToolTip || QObject::eventFilter(watched, event);
    }
};

// Returns a null icon when the table names none, the theme icon when no fallback is given, and
// otherwise the theme icon with a resource picture behind it. Example: About names "help-about"
// with fallback "info", so a theme lacking that name yields ":/icons/info.svg".
QIcon IconFor(const TActionInfo& info) {
    if (!*info.Icon) {
        return {};
    }
    const QString name = QString::fromLatin1(info.Icon);
    if (!*info.Fallback) {
        return QIcon::fromTheme(name);
    }
    return QIcon::fromTheme(
        name, QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(info.Fallback))));
}

} // namespace

// The same table the constructor reads, in TActionId order.
const std::vector<TActionInfo>& ActionInfos() {
    return kActions;
}

// Every action, group and the later key guard is a child of the window, which owns and deletes
// them; the list keeps only pointers. A table entry out of TActionId order trips the assertion in
// debug builds.
TActionList::TActionList(QWidget* window) : Window(window) {
    // Done before the first IconFor call below, so every QIcon::fromTheme lookup already searches
    // the chosen theme.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
        // Outside a desktop that names its own theme, use the one the set-up
        // installs.
        QIcon::setThemeName(QStringLiteral("Tango"));
    }
    for (const TActionInfo& info : kActions) {
        // The table lists the ids in their order, so an id is an index.
        Q_ASSERT(static_cast<std::size_t>(info.Id) == Actions.size());
        auto* action = new QAction(QString::fromUtf8(info.Caption), window);
        action->setObjectName(QString::fromLatin1(info.Name));
        action->setProperty("category", QString::fromUtf8(info.Category));
        if (*info.Shortcut) {
            // The key text is split at "; " into one sequence per key: Exit's "Ctrl+Q; Ctrl+W"
            // gives two shortcuts that both close the window.
            action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(info.Shortcut)));
            // Window-wide, so the key fires while any child of the window has focus, not only the
            // widgets showing the action.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        const QString hint = QString::fromUtf8(info.Hint);
        // Kept whole in a property; FillToolBar reads it to find actions without a hint.
        action->setProperty("hint", hint);
        // The part before "|" becomes the tool tip, e.g. "Rückgängig" for Undo; a hint without "|"
        // is used whole, as for CheckSyntax; an empty hint falls back to the caption without its
        // "&", so "Zahlen de&zimal" shows "Zahlen dezimal".
        action->setToolTip(hint.isEmpty() ? action->text().remove(QLatin1Char('&'))
                                          : hint.section(QLatin1Char('|'), 0, 0));
        // Null icons pass through WithFadedDisabled unchanged, so actions without an icon stay
        // without one.
        action->setIcon(WithFadedDisabled(IconFor(info)));
        action->setIconVisibleInMenu(true);
        // Only the starting state; TEditActions and the window's run-state handling switch it
        // later.
        action->setEnabled(info.EnabledAtStart);
        // Group entries become checkable. The map is keyed by group name, so every entry with the
        // same name joins the same exclusive group, whatever lies between them in the table.
        if (*info.Group) {
            action->setCheckable(true);
            // operator[] inserts a null pointer for a new name, which the check below detects.
            auto& group = Groups[QString::fromLatin1(info.Group)];
            if (!group) {
                group = new QActionGroup(window);
                group->setExclusive(true);
                // Only the action that creates the group is checked, so the first table entry of
                // each group starts checked: TempoMax for "Tempo", ColoursLight for "Colours",
                // DecimalNumbers for "NumberFormat".
                action->setChecked(true); // the first choice of a group holds at start
            }
            group->addAction(action);
        }
        // Shortcuts work from anywhere in the window, also for actions on no
        // menu (F12).
        window->addAction(action);
        // Appending after each entry keeps the vector index equal to the id the assertion above
        // checks.
        Actions.push_back(action);
    }
}

// Collects the shortcuts of all actions, enabled or not, in table order; Exit contributes two
// keys. BuildLayout in the main window hands this list to the editor.
QList<QKeySequence> TActionList::Keys() const {
    QList<QKeySequence> keys;
    for (QAction* action : Actions) {
        keys.append(action->shortcuts());
    }
    return keys;
}

// The single filter is created on first use, parented to the window, and installed on each control
// passed in.
void TActionList::GuardKeys(QWidget* control) {
    if (!KeyGuard) {
        KeyGuard = new TKeyGuard(*this, Window);
    }
    control->installEventFilter(KeyGuard);
}

// Builds the menus in kMenus order, so the first menu is Datei; AddRecentFiles in the main window
// looks for it there. Entries without a caption add the shared action, entries with one add a
// proxy item owned by the menu.
void TActionList::FillMenuBar(QMenuBar* bar) const {
    for (const TMenuInfo& info : kMenus) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(info.Caption));
        for (const TMenuEntry& entry : info.Entries) {
            if (!entry.Action) {
                menu->addSeparator();
            } else if (!entry.Caption) {
                menu->addAction((*this)[*entry.Action]);
            } else {
                // The menu shows its own caption but stays the same command:
                // a proxy item follows the action's state and triggers it.
                QAction* action = (*this)[*entry.Action];
                // The proxy is a child of the menu and dies with it. Icon and keys are copied once
                // here; only the enabled state is kept in step below.
                auto* item = new QAction(action->icon(), QString::fromUtf8(entry.Caption), menu);
                // The keys are copied so the menu shows them beside the caption.
                item->setShortcuts(action->shortcuts());
                item->setShortcutContext(Qt::WidgetShortcut); // the action owns the key
                item->setEnabled(action->isEnabled());
                item->setIconVisibleInMenu(true);
                item->setObjectName(action->objectName() + QStringLiteral("MenuItem"));
                // Every change of the action re-reads isEnabled, so the proxy greys out together
                // with its action; with the item as context object, the connection ends when the
                // menu is destroyed.
                QObject::connect(action, &QAction::changed, item,
                                 [item, action] { item->setEnabled(action->isEnabled()); });
                // The proxy relays a click to the action only while the action is enabled.
                QObject::connect(item, &QAction::triggered, action, [action] {
                    if (action->isEnabled()) {
                        action->trigger();
                    }
                });
                menu->addAction(item);
            }
        }
    }
}

// Adds the shared actions in kToolBar order; one TNoToolTip, owned by the bar, serves every button
// that needs it.
void TActionList::FillToolBar(QToolBar* bar) const {
    auto* noToolTip = new TNoToolTip(bar);
    for (const std::optional<TActionId>& id : kToolBar) {
        if (!id) {
            bar->addSeparator();
            continue;
        }
        QAction* action = (*this)[*id];
        // The button exists only after addAction, so widgetForAction must come afterwards; a null
        // result leaves that action without the filter.
        bar->addAction(action);
        // An empty hint would make the tool tip repeat the caption; such buttons show none.
        if (action->property("hint").toString().isEmpty()) {
            if (QWidget* button = bar->widgetForAction(action)) {
                button->installEventFilter(noToolTip);
            }
        }
    }
}

// The same actions as in the Bearbeiten menu, so the pop-up, the menu and the tool bar always
// agree on which are enabled.
void TActionList::FillPopup(QMenu* menu) const {
    for (const std::optional<TActionId>& id : kPopup) {
        if (id) {
            menu->addAction((*this)[*id]);
        } else {
            menu->addSeparator();
        }
    }
}

} // namespace quarnel
