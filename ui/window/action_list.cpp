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
    {"Undo", "Bearbeiten", "&Rückgängig", "Ctrl+Z", "Rückgängig|Letzte Aktion rückgängig machen",
     "edit-undo", "", false},
    {"Redo", "Bearbeiten", "Wiederherstellen", "Shift+Ctrl+Z", "", "edit-redo", "", false},
    {"Cut", "Bearbeiten", "&Ausschneiden", "Ctrl+X",
     "Ausschneiden|Markiertes Objekt in die Zwischenablage verschieben", "edit-cut", "", true},
    {"Copy", "Bearbeiten", "&Kopieren", "Ctrl+C",
     "Kopieren|Markiertes Objekt in die Zwischenablage kopieren", "edit-copy", "", true},
    {"Paste", "Bearbeiten", "&Einfügen", "Ctrl+V", "Einfügen|Inhalt der Zwischenablage einfügen",
     "edit-paste", "", true},
    {"SelectAll", "Bearbeiten", "Alles &markieren", "Ctrl+A",
     "Alles markieren|Markiert das gesamte Dokument", "", "", true},
    {"Delete", "Bearbeiten", "&Löschen", "", "Löschen|Auswahl löschen", "edit-delete", "", true},
    {"New", "Datei", "&Neu", "Ctrl+N", "Neu|Neue Datei erstellen", "document-new", "", true},
    {"Open", "Datei", "&Öffnen...", "Ctrl+O", "Öffnen|Datei öffnen", "document-open", "", true},
    {"Save", "Datei", "&Speichern", "Ctrl+S", "Speichern|Datei speichern", "document-save", "",
     true},
    {"SaveAs", "Datei", "Speichern &unter...", "Shift+Ctrl+S",
     "Speichern unter|Datei unter neuem Namen speichern", "document-save-as", "", true},
    // The window is the one document, so closing it (Ctrl+W, as elsewhere
    // on the desktop) is Beenden too.
    {"Exit", "Datei", "&Beenden", "Ctrl+Q; Ctrl+W", "Beenden|Programm beenden", "", "", true},
    {"Find", "Suchen", "&Suchen", "Ctrl+F", "Suchen", "edit-find", "", true},
    {"Replace", "Suchen", "Suchen und &Ersetzen", "Ctrl+R", "Suchen und Ersetzen", "", "", true},
    {"About", "Hilfe", "Info...", "F1", "Info|Mnemonics, Lizenz, ChangeLog", "help-about", "info",
     true},
    {"CheckSyntax", "Start", "Syntaxtest", "Ctrl+F9", "Syntaxtest starten", "tools-check-spelling",
     "check", true},
    {"Run", "Start", "&Ausführen", "F9", "Programm ausführen", "media-playback-start", "", true},
    {"Step", "Start", "Step", "F8", "Einzelschritt ausführen", "media-skip-forward", "", true},
    {"Test", "Start", "&Testen", "Shift+F9",
     "Testen|Die Testfälle der Aufgabe auf das Programm anwenden", "", "", true},
    {"SwitchPage", "Ansicht", "Umschalten Code/Console", "F12", "", "", "", true},
    {"ClearConsole", "Start", "Konsoleninhalt löschen", "", "", "", "", true},
    {"Abort", "Start", "Programm abbrechen", "Ctrl+F2", "", "process-stop", "", false},
    {"Continue", "Start", "&Fortsetzen", "F6",
     "Fortsetzen|Das angehaltene Programm bis zum nächsten Haltepunkt oder zum Ende ausführen",
     "media-seek-forward", "", false},
    {"RunToCursor", "Start", "&Bis Cursor ausführen", "F4",
     "Bis Cursor ausführen|Das Programm bis vor die Zeile des Cursors ausführen", "go-jump", "",
     true},
    {"Pause", "Start", "A&nhalten", "F7",
     "Anhalten|Das laufende Programm nach der aktuellen Zeile anhalten", "media-playback-pause",
     "", false},
    {"StepBack", "Start", "Schritt &zurück", "Shift+F8",
     "Schritt zurück|Den zuletzt ausgeführten Befehl rückgängig machen", "media-skip-backward",
     "", false},
    {"ToggleBreakpoint", "Start", "&Haltepunkt umschalten", "F5",
     "Haltepunkt umschalten|Haltepunkt in der Zeile des Cursors setzen oder entfernen",
     "media-record", "", true},
    {"DecimalNumbers", "Ansicht", "Zahlen de&zimal", "", "", "", "", true, "NumberFormat"},
    {"HexNumbers", "Ansicht", "Zahlen he&xadezimal", "", "", "", "", true, "NumberFormat"},
    {"BothNumbers", "Ansicht", "Zahlen dezimal &und hexadezimal", "", "", "", "", true,
     "NumberFormat"},
    // The first of a group holds at start: full speed, as runs always went.
    {"TempoMax", "Ansicht", "Tempo &maximal", "", "", "", "", true, "Tempo"},
    {"Tempo1", "Ansicht", "Tempo 1 Befehl/s", "", "", "", "", true, "Tempo"},
    {"Tempo2", "Ansicht", "Tempo 2 Befehle/s", "", "", "", "", true, "Tempo"},
    {"Tempo5", "Ansicht", "Tempo 5 Befehle/s", "", "", "", "", true, "Tempo"},
    {"Tempo10", "Ansicht", "Tempo 10 Befehle/s", "", "", "", "", true, "Tempo"},
    {"Tempo25", "Ansicht", "Tempo 25 Befehle/s", "", "", "", "", true, "Tempo"},
    {"ZoomIn", "Ansicht", "&Vergrößern", "Ctrl++",
     "Vergrößern|Schrift aller Bereiche vergrößern (auch Strg+Mausrad)", "zoom-in", "", true},
    {"ZoomOut", "Ansicht", "Ver&kleinern", "Ctrl+-",
     "Verkleinern|Schrift aller Bereiche verkleinern (auch Strg+Mausrad)", "zoom-out", "", true},
    {"ZoomReset", "Ansicht", "&Originalgröße", "Ctrl+0",
     "Originalgröße|Schrift aller Bereiche in der ursprünglichen Größe", "zoom-original", "", true},
    {"Presentation", "Ansicht", "&Präsentationsmodus", "F11",
     "Präsentationsmodus|Vollbild mit großer Schrift für den Beamer; zurück mit F11 oder Esc",
     "view-fullscreen", "", true},
    // The settings decide which colours hold at start.
    {"ColoursLight", "Ansicht", "&Hell", "", "Hell|Helle Farben, unabhängig vom Desktop", "", "",
     true, "Colours"},
    {"ColoursDark", "Ansicht", "&Dunkel", "", "Dunkel|Dunkle Farben, unabhängig vom Desktop", "",
     "", true, "Colours"},
    {"ColoursContrast", "Ansicht", "Hoher Kont&rast", "",
     "Hoher Kontrast|Farben mit starkem Kontrast (WCAG AA), unabhängig vom Desktop", "", "", true,
     "Colours"},
    {"ColoursSystem", "Ansicht", "&System", "", "System|Die Farben des Desktops", "", "", true,
     "Colours"},
    // The first holds at start: code and console on pages of their own.
    {"PagesLayout", "Ansicht", "Code und Console auf &getrennten Seiten", "",
     "Getrennte Seiten|Code und Console auf zwei Seiten, umzuschalten mit F12", "", "", true,
     "Layout"},
    {"SideBySideLayout", "Ansicht", "Code, Console und Werte &nebeneinander", "",
     "Nebeneinander|Quelltext, Console und Werteliste zugleich sichtbar", "", "", true, "Layout"},
    // Without a mouse: the focus to each part of the window and back, and
    // what a screen reader cannot see for itself.
    {"FocusEditor", "Ansicht", "Zum &Editor", "Ctrl+1", "Zum Editor|Tastaturfokus in den Quelltext",
     "", "", true},
    {"FocusConsole", "Ansicht", "Zur &Console", "Ctrl+2",
     "Zur Console|Tastaturfokus in die Console", "", "", true},
    {"FocusValues", "Ansicht", "Zur &Werteliste", "Ctrl+3",
     "Zur Werteliste|Tastaturfokus in die Werteliste", "", "", true},
    {"FocusErrors", "Ansicht", "Zur &Fehlerliste", "Ctrl+4",
     "Zur Fehlerliste|Tastaturfokus in die Fehlerliste", "", "", true},
    {"FocusTests", "Ansicht", "Zur &Testseite", "Ctrl+5",
     "Zur Testseite|Tastaturfokus in die Testfälle der Aufgabe", "", "", true},
    {"ReadValues", "Ansicht", "Werte vor&lesen", "Ctrl+Shift+I",
     "Werte vorlesen|Akkumulator, Befehlszeiger, Flags und geänderte Zellen in einem Satz an den "
     "Bildschirmleser",
     "", "", true},
    {"ReadPosition", "Ansicht", "Cursorpos&ition vorlesen", "Ctrl+Shift+P",
     "Cursorposition vorlesen|Zeile und Spalte des Cursors an den Bildschirmleser", "", "", true},
};

struct TMenuEntry {
    const char* Action;            // nullptr: a separator
    const char* Caption = nullptr; // where the menu shows its own caption
};

struct TMenuInfo {
    const char* Caption;
    std::vector<TMenuEntry> Entries;
};

const std::vector<TMenuInfo> kMenus = {
    {"&Datei", {{"New"}, {nullptr}, {"Open"}, {"Save"}, {"SaveAs"}, {nullptr}, {"Exit"}}},
    {"&Bearbeiten",
     {{"Undo"},
      {"Redo", "&Wiederherstellen"},
      {nullptr},
      {"Cut"},
      {"Copy"},
      {"Paste"},
      {"Delete"},
      {nullptr},
      {"SelectAll"}}},
    {"&Suchen", {{"Find"}, {"Replace"}}},
    {"S&tart",
     {{"CheckSyntax", "&Syntaxtest"},
      {"Run"},
      {"Step"},
      {"Test"},
      {"Abort", "&Programm abbrechen"},
      {nullptr},
      {"Continue"},
      {"RunToCursor"},
      {"Pause"},
      {"StepBack"},
      {"ToggleBreakpoint"},
      {nullptr},
      {"ClearConsole"}}},
    {"&Ansicht",
     {{"ZoomIn"},
      {"ZoomOut"},
      {"ZoomReset"},
      {nullptr},
      {"Presentation"},
      {nullptr},
      {"ColoursLight"},
      {"ColoursDark"},
      {"ColoursContrast"},
      {"ColoursSystem"},
      {nullptr},
      {"PagesLayout"},
      {"SideBySideLayout"},
      {nullptr},
      {"FocusEditor"},
      {"FocusConsole"},
      {"FocusValues"},
      {"FocusErrors"},
      {"FocusTests"},
      {"ReadValues"},
      {"ReadPosition"},
      {nullptr},
      {"DecimalNumbers"},
      {"HexNumbers"},
      {"BothNumbers"},
      {nullptr},
      {"Tempo1"},
      {"Tempo2"},
      {"Tempo5"},
      {"Tempo10"},
      {"Tempo25"},
      {"TempoMax"}}},
    {"&Hilfe", {{"About", "&Info..."}}},
};

const std::vector<const char*> kToolBar = {
    "New",  "Open",     "Save",  nullptr, "Cut",         "Copy",  "Paste",
    nullptr, "Undo",    "Redo",  nullptr, "CheckSyntax", "Run",   "Step",
    "Abort", nullptr,   "Continue", "RunToCursor", "Pause", "StepBack", "ToggleBreakpoint",
    nullptr, "About"};

const std::vector<const char*> kPopup = {"Undo",  "Redo",   nullptr, "Cut",      "Copy",
                                         "Paste", "Delete", nullptr, "SelectAll"};

// Leaves the keys of actions to the window's shortcuts.
class TKeyGuard : public QObject {
public:
    TKeyGuard(const TActionList& actions, QObject* parent) : QObject(parent), Actions(actions) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QKeySequence pressed(key->keyCombination());
            for (QAction* action : Actions.All()) {
                if (action->shortcuts().contains(pressed)) {
                    event->ignore();
                    return true;
                }
            }
        }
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
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::ToolTip || QObject::eventFilter(watched, event);
    }
};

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

const std::vector<TActionInfo>& ActionInfos() {
    return kActions;
}

TActionList::TActionList(QWidget* window) : Window(window) {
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
            action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(info.Shortcut)));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        const QString hint = QString::fromUtf8(info.Hint);
        action->setProperty("hint", hint);
        action->setToolTip(hint.isEmpty() ? action->text().remove(QLatin1Char('&'))
                                          : hint.section(QLatin1Char('|'), 0, 0));
        action->setIcon(WithFadedDisabled(IconFor(info)));
        action->setIconVisibleInMenu(true);
        action->setEnabled(info.EnabledAtStart);
        if (*info.Group) {
            action->setCheckable(true);
            auto& group = Groups[QString::fromLatin1(info.Group)];
            if (!group) {
                group = new QActionGroup(window);
                group->setExclusive(true);
                action->setChecked(true); // the first choice of a group holds at start
            }
            group->addAction(action);
        }
        // Shortcuts work from anywhere in the window, also for actions on no
        // menu (F12).
        window->addAction(action);
        Actions.push_back(action);
        ByName[action->objectName()] = action;
    }
}

QList<QKeySequence> TActionList::Keys() const {
    QList<QKeySequence> keys;
    for (QAction* action : Actions) {
        keys.append(action->shortcuts());
    }
    return keys;
}

void TActionList::GuardKeys(QWidget* control) {
    if (!KeyGuard) {
        KeyGuard = new TKeyGuard(*this, Window);
    }
    control->installEventFilter(KeyGuard);
}

QAction* TActionList::operator[](const char* name) const {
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
                item->setShortcuts(action->shortcuts());
                item->setShortcutContext(Qt::WidgetShortcut); // the action owns the key
                item->setEnabled(action->isEnabled());
                item->setIconVisibleInMenu(true);
                item->setObjectName(action->objectName() + QStringLiteral("MenuItem"));
                QObject::connect(action, &QAction::changed, item,
                                 [item, action] { item->setEnabled(action->isEnabled()); });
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

void TActionList::FillToolBar(QToolBar* bar) const {
    auto* noToolTip = new TNoToolTip(bar);
    for (const char* name : kToolBar) {
        if (!name) {
            bar->addSeparator();
            continue;
        }
        QAction* action = (*this)[name];
        bar->addAction(action);
        if (action->property("hint").toString().isEmpty()) {
            if (QWidget* button = bar->widgetForAction(action)) {
                button->installEventFilter(noToolTip);
            }
        }
    }
}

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
