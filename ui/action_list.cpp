/*
 * Holds the window's commands as one table and builds a QAction for each. It then lays them out in
 * the menu bar, the tool bar and a popup menu, from three further tables that name actions by
 * their object name. The constructor must run first: every lookup goes through ByName, and a name
 * missing from kActions makes at() throw std::out_of_range. Where a menu wants its own caption, a
 * proxy item stands in for the action and mirrors its enabled state.
 */
#include "action_list.h"

#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

namespace quarnel {

namespace {

// Texts are UTF-8 here; they are the window's own German texts.
const std::vector<TActionInfo> kActions = {
    {"EditUndo1", "Bearbeiten", "&Rückgängig", "Ctrl+Z",
     "Rückgängig|Letzte Aktion rückgängig machen", "edit-undo", "", false},
    {"EditRedo1", "Bearbeiten", "Wiederherstellen", "Shift+Ctrl+Z", "", "edit-redo", "", false},
    {"EditCut1", "Bearbeiten", "&Ausschneiden", "Ctrl+X",
     "Ausschneiden|Markiertes Objekt in die Zwischenablage verschieben", "edit-cut", "", true},
    {"EditCopy1", "Bearbeiten", "&Kopieren", "Ctrl+C",
     "Kopieren|Markiertes Objekt in die Zwischenablage kopieren", "edit-copy", "", true},
    {"EditPaste1", "Bearbeiten", "&Einfügen", "Ctrl+V",
     "Einfügen|Inhalt der Zwischenablage einfügen", "edit-paste", "", true},
    {"EditSelectAll1", "Bearbeiten", "Alles &markieren", "Ctrl+A",
     "Alles markieren|Markiert das gesamte Dokument", "", "", true},
    {"EditDelete1", "Bearbeiten", "&Löschen", "", "Löschen|Auswahl löschen", "edit-delete", "",
     true},
    {"FileNew1", "Datei", "&Neu", "Ctrl+N", "Neu|Neue Datei erstellen", "document-new", "", true},
    {"FileOpen1", "Datei", "&Öffnen...", "Ctrl+O", "Öffnen|Datei öffnen", "document-open", "",
     true},
    {"FileSave1", "Datei", "&Speichern", "Ctrl+S", "Speichern|Datei speichern", "document-save", "",
     true},
    {"FileSaveAs1", "Datei", "Speichern &unter...", "",
     "Speichern unter|Datei unter neuem Namen speichern", "document-save-as", "", true},
    {"FileExit", "Datei", "&Beenden", "", "Beenden|Programm beenden", "", "", true},
    {"SearchFind1", "Suchen", "&Suchen", "Ctrl+F", "Suchen", "edit-find", "", true},
    {"SearchReplace1", "Suchen", "Suchen und &Ersetzen", "Ctrl+R", "Suchen und Ersetzen", "", "",
     true},
    {"HelpInfo1", "Hilfe", "Info...", "F1", "Info|Mnemonics, Lizenz, ChangeLog", "help-about",
     "info", true},
    {"StartSyntaxtest1", "Start", "Syntaxtest", "Ctrl+F9", "Syntaxtest starten",
     "tools-check-spelling", "check", true},
    {"StartRun1", "Start", "&Ausführen", "F9", "Programm ausführen", "media-playback-start", "",
     true},
    {"StartStep1", "Start", "Step", "F8", "Einzelschritt ausführen", "media-skip-forward", "",
     true},
    {"AnsichtSwitchView1", "Ansicht", "Umschalten Code/Console", "F12", "", "", "", true},
    {"StartClearConsole1", "Start", "Konsoleninhalt löschen", "", "", "", "", true},
    {"StartAbort1", "Start", "Programm abbrechen", "Ctrl+F2", "", "process-stop", "", false},
};

// An entry with a Caption gets a proxy item in FillMenuBar instead of the action itself.
struct TMenuEntry {
    const char* Action;            // nullptr: a separator
    const char* Caption = nullptr; // where the menu shows its own caption
};

// One menu of the bar; entries are added in vector order, so that order is the menu's order.
struct TMenuInfo {
    const char* Caption;
    std::vector<TMenuEntry> Entries;
};

// Every non-null action name here and in the two lists below must appear in kActions, or the
// lookup throws while the bar is filled.
const std::vector<TMenuInfo> kMenus = {
    {"&Datei",
     {{"FileNew1"},
      {nullptr},
      {"FileOpen1"},
      {"FileSave1"},
      {"FileSaveAs1"},
      {nullptr},
      {"FileExit"}}},
    {"&Bearbeiten",
     {{"EditUndo1"},
      {"EditRedo1", "&Wiederherstellen"},
      {nullptr},
      {"EditCut1"},
      {"EditCopy1"},
      {"EditPaste1"},
      {"EditDelete1"},
      {nullptr},
      {"EditSelectAll1"}}},
    {"&Suchen", {{"SearchFind1"}, {"SearchReplace1"}}},
    {"S&tart",
     {{"StartSyntaxtest1", "&Syntaxtest"},
      {"StartRun1"},
      {"StartStep1"},
      {"StartAbort1", "&Programm abbrechen"},
      {nullptr},
      {"StartClearConsole1"}}},
    {"&Hilfe", {{"HelpInfo1", "&Info..."}}},
};

// A nullptr between names becomes a separator, both here and in kPopup.
const std::vector<const char*> kToolBar = {
    "FileNew1",   "FileOpen1",  "FileSave1",   nullptr,     "EditCut1", "EditCopy1",
    "EditPaste1", nullptr,      "EditUndo1",   "EditRedo1", nullptr,    "StartSyntaxtest1",
    "StartRun1",  "StartStep1", "StartAbort1", nullptr,     "HelpInfo1"};

const std::vector<const char*> kPopup = {"EditUndo1",   "EditRedo1", nullptr,
                                         "EditCut1",    "EditCopy1", "EditPaste1",
                                         "EditDelete1", nullptr,     "EditSelectAll1"};

QIcon IconFor(const TActionInfo& info) {
    // An empty Icon gives a null icon, and with no Fallback only the theme is asked. With both,
    // e.g. "help-about" and "info", the theme's icon is used if it has one, else
    // ":/icons/info.svg".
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

const std::vector<TActionInfo>& ActionInfos() {
    return kActions;
}

TActionList::TActionList(QWidget* window) {
    // Decided before any icon is made, since IconFor looks icons up in the current theme.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
        // Outside a desktop that names its own theme, use the one the set-up
        // installs.
        QIcon::setThemeName(QStringLiteral("Tango"));
    }
    for (const TActionInfo& info : kActions) {
        auto* action = new QAction(QString::fromUtf8(info.Caption), window);
        action->setObjectName(QString::fromLatin1(info.Name));
        action->setProperty("category", QString::fromUtf8(info.Category));
        if (*info.Shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(info.Shortcut)));
            // WindowShortcut lets the key fire while the focus is anywhere in this window, not
            // only on a widget that shows the action.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        const QString hint = QString::fromUtf8(info.Hint);
        // The tooltip is the hint's part before the first '|', e.g. "Rückgängig|Letzte Aktion
        // rückgängig machen" gives "Rückgängig". Without a hint it is the caption without '&',
        // e.g. "&Neu" gives "Neu".
        action->setToolTip(hint.isEmpty() ? action->text().remove(QLatin1Char('&'))
                                          : hint.section(QLatin1Char('|'), 0, 0));
        action->setIcon(IconFor(info));
        action->setIconVisibleInMenu(true);
        // EnabledAtStart false, as for undo, redo and abort, starts the action disabled.
        action->setEnabled(info.EnabledAtStart);
        // Shortcuts work from anywhere in the window, also for actions on no
        // menu (F12).
        window->addAction(action);
        Actions.push_back(action);
        // ByName is keyed by object name; two entries with one name would leave only the last in
        // the map while both stay in Actions.
        ByName[action->objectName()] = action;
    }
}

QAction* TActionList::operator[](const char* name) const {
    // at() throws std::out_of_range for a name not in kActions instead of returning null.
    return ByName.at(QString::fromLatin1(name));
}

void TActionList::FillMenuBar(QMenuBar* bar) const {
    for (const TMenuInfo& info : kMenus) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(info.Caption));
        for (const TMenuEntry& entry : info.Entries) {
            if (!entry.Action) {
                menu->addSeparator();
            } else if (!entry.Caption) {
                menu->addAction((*this)[entry.Action]);
            } else {
                // The menu shows its own caption but stays the same command:
                // a proxy item follows the action's state and triggers it.
                QAction* action = (*this)[entry.Action];
                auto* item = new QAction(action->icon(), QString::fromUtf8(entry.Caption), menu);
                // The item shows the key in the menu. With a window-wide context too, Qt would
                // find two actions for one key and fire neither.
                item->setShortcut(action->shortcut());
                item->setShortcutContext(Qt::WidgetShortcut); // the action owns the key
                item->setEnabled(action->isEnabled());
                item->setIconVisibleInMenu(true);
                item->setObjectName(action->objectName() + QStringLiteral("MenuItem"));
                // The item copies the enabled state when it is made and again on every change of
                // the action; with item as context object, the connection ends when the item goes.
                QObject::connect(action, &QAction::changed, item,
                                 [item, action] { item->setEnabled(action->isEnabled()); });
                QObject::connect(item, &QAction::triggered, action, [action] {
                    // Checked again at trigger time, so a disabled action is never triggered
                    // through its proxy.
                    if (action->isEnabled()) {
                        action->trigger();
                    }
                });
                menu->addAction(item);
            }
        }
    }
}

void TActionList::FillToolBar(QToolBar* bar) const {
    for (const char* name : kToolBar) {
        if (name) {
            // These are the same QAction objects as in the menus, so enabling one enables its menu
            // entry and tool button together.
            bar->addAction((*this)[name]);
        } else {
            bar->addSeparator();
        }
    }
}

// Adds the undo, redo, clipboard, delete and select-all actions listed in kPopup to a menu the
// caller owns.
void TActionList::FillPopup(QMenu* menu) const {
    for (const char* name : kPopup) {
        if (name) {
            menu->addAction((*this)[name]);
        } else {
            menu->addSeparator();
        }
    }
}

} // namespace quarnel
