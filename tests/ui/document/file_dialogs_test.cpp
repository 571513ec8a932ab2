// The real open and save dialogs on a real X server (Xvfb): typed names, the
// completer's list, the filters, and the window afterwards.

#include "action_named.h"
#include "common/error_box.h"
#include "common/german.h"
#include "common/workbench_settings.h"
#include "console/console.h"
#include "document/document.h"
#include "editor/code_editor.h"
#include "qt_printers.h"
#include "temp_dir.h"
#include "window/main_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace quarnel {
namespace {

using test::TempDir;

// Uses the real file dialogs and hooks only the error box and the save question. The window must
// be active so that keys sent through its window handle reach it.
class RealDialogs : public testing::Test {
protected:
    RealDialogs() {
        TErrorBox::Show = [this](QWidget*, const QString& text) { Errors << text; };
        TDocument::AskQuestion = [](QWidget*, const QString&) { return QMessageBox::No; };
        Window = std::make_unique<TMainWindow>(QString::fromStdString(Dir.File("fehlt.ini")));
        Window->show();
        Window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }
    ~RealDialogs() override {
        TErrorBox::Show = [](QWidget*, const QString&) {};
        TDocument::AskQuestion = RealQuestion;
    }

    // Runs `steps` inside the dialog that `action` opens, once it is active.
    void InDialog(const char* action, std::function<void(QFileDialog&)> steps) {
        bool ran = false;
        auto* timer = new QTimer(Window.get());
        QObject::connect(timer, &QTimer::timeout, Window.get(), [&ran, timer, steps] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isActiveWindow()) {
                return;
            }
            timer->stop();
            ran = true;
            steps(*dialog);
        });
        timer->start(20);
        test::ActionNamed(*Window, action)->trigger();
        delete timer;
        EXPECT_TRUE(ran) << action;
    }

    // Keys as the window system delivers them: to an open pop-up first.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The completer's list is a pop-up and must get keys before the line edit that has the
        // focus.
        QWidget* target = QApplication::activePopupWidget();
        if (!target) {
            target = QApplication::focusWidget();
        }
        ASSERT_NE(target, nullptr);
        // Sending through the window handle takes the window system's path, so pop-ups and
        // shortcuts see the key as they would a real one.
        QTest::keyClick(target->window()->windowHandle(), key, modifiers);
        QTest::qWait(20);
    }
    static void TypeName(QFileDialog& dialog, const QString& name) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll(); // the dialog keeps the name chosen last
        for (const QChar c : name) {
            // Each character goes in as a separate key click through the window, so the completer
            // reacts as it does to typing.
            QTest::keyClick(edit->window()->windowHandle(), c.toLatin1());
        }
        QTest::qWait(200); // the completer lists what it found
    }

    // The names the dialog lists in its folder.
    static QStringList Listed(QFileDialog& dialog) {
        auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
        QStringList names;
        if (!view) {
            return names;
        }
        QTest::qWait(300); // the file system model reads the folder on a thread
        // Only the rows under the view's root index are the folder's entries.
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        }
        names.sort();
        return names;
    }
    // Picks a filter as a user does: focus on the list of filters, arrow keys.
    static void ChooseFilter(QFileDialog& dialog, int index) {
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        types->setFocus();
        // One arrow key per step, down or up, until the wanted filter is current.
        while (types->currentIndex() != index) {
            Key(types->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
        }
    }

    // Members are initialised before the constructor body runs, so this keeps the hook that was in
    // place before the fixture swapped it, and the destructor restores it.
    const decltype(TDocument::AskQuestion) RealQuestion = TDocument::AskQuestion;
    TempDir Dir;
    QStringList Errors;
    std::unique_ptr<TMainWindow> Window;
};

// For Open, Enter picks the listed file; for SaveAs with "neu-alt.txt" listed, Enter keeps the
// typed "neu" and adds ".txt". Afterwards the pop-up must be gone and the edit actions and Ctrl+C
// must work on the editor.
TEST_F(RealDialogs, EditActionsFollowTheEditorAfterATypedName) {
    // Enter while the completer lists a file that starts like the typed name.
    struct Case {
        const char* action;
        const char* existing;
        const char* typed;
        const char* chosen;
    };
    const Case cases[] = {
        {"Open", "programm.txt", "programm.txt", "programm.txt"},
        {"SaveAs", "neu-alt.txt", "neu", "neu.txt"},
    };
    for (const Case& c : cases) {
        Dir.Write(c.existing, "lade 1\nend.");
        InDialog(c.action, [&](QFileDialog& dialog) {
            TypeName(dialog, QString::fromStdString(Dir.File(c.typed)));
            EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "no list to leave open";
            Key(Qt::Key_Return);
        });
        QTest::qWait(100);
        ASSERT_EQ(Window->Document().FileName(), QString::fromStdString(Dir.File(c.chosen)))
            << c.action;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.action;
        // Xvfb has no window manager to hand the focus back.
        Window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        Window->Editor()->setFocus();
        Window->Editor()->setSelection(0, 0, 0, 4);
        QTest::qWait(50);
        for (const char* name : {"Cut", "Copy", "Delete"}) {
            EXPECT_TRUE(test::ActionNamed(*Window, name)->isEnabled()) << c.action << ": " << name;
        }
        QGuiApplication::clipboard()->clear();
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("lade")) << c.action;
    }
}

// Filter 0 lists only the ".txt" file, while filter 1 lists both files, and a typed name without
// extension opens that exact file.
TEST_F(RealDialogs, AllFilesListsEveryNameAndTypedNamesKeepTheirForm) {
    Dir.Write("prog", "lade 1\nend.");
    Dir.Write("prog.txt", "end.");
    const QString folder = QString::fromStdString(Dir.Path.string());
    QStringList asText, asAll;
    QString filterShown;
    InDialog("Open", [&](QFileDialog& dialog) {
        dialog.setDirectory(folder);
        ChooseFilter(dialog, 0);
        asText = Listed(dialog);
        ChooseFilter(dialog, 1);
        asAll = Listed(dialog);
        filterShown = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
        TypeName(dialog, QStringLiteral("prog"));
        Key(Qt::Key_Return);
    });
    EXPECT_EQ(asText, QStringList{QStringLiteral("prog.txt")});
    EXPECT_EQ(asAll, (QStringList{QStringLiteral("prog"), QStringLiteral("prog.txt")}));
    EXPECT_EQ(filterShown, QStringLiteral("Alle Dateien(*.*)"));
    EXPECT_EQ(Window->Document().FileName(), folder + QStringLiteral("/prog"));
    EXPECT_TRUE(Window->Editor()->text().startsWith(QStringLiteral("lade 1")));

    // Saving: ".txt" only for a new name without extension; a typed
    // extension survives the change to "Alle Dateien".
    struct Case {
        const char* typed;
        int filter;
        const char* written;
    };
    // "neu" under filter 0 gains ".txt"; "neu.prg" with the filter changed to 1 keeps its name;
    // both hold the text of the opened "prog".
    for (const Case& c : {Case{"neu", 0, "neu.txt"}, Case{"neu.prg", 1, "neu.prg"}}) {
        InDialog("SaveAs", [&](QFileDialog& dialog) {
            dialog.setDirectory(folder);
            ChooseFilter(dialog, 0);
            TypeName(dialog, QString::fromUtf8(c.typed));
            ChooseFilter(dialog, c.filter);
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setFocus();
            Key(Qt::Key_Return);
        });
        EXPECT_EQ(Window->Document().FileName(), folder + QLatin1Char('/') + c.written) << c.typed;
        EXPECT_EQ(TempDir::ReadAll(Dir.File(c.written)), "lade 1\nend.") << c.typed;
    }
    // Neither a file without an extension nor one with a doubled extension was written.
    EXPECT_FALSE(std::filesystem::exists(Dir.File("neu")));
    EXPECT_FALSE(std::filesystem::exists(Dir.File("neu.prg.txt")));
}

TEST_F(RealDialogs, TheFolderOfTheChosenFileIsRemembered) {
    // Remembered in the test's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(Dir.File("einstellungen")));
    const QString folder = QString::fromStdString(Dir.Path.string());
    std::filesystem::create_directories(Dir.Path / "klasse7a");
    std::filesystem::create_directories(Dir.Path / "klasse7b");
    Dir.Write("klasse7a/summe.txt", "end.");
    struct Case {
        const char* action;
        const char* typed; // a path into a folder the dialog does not show
        const char* remembered;
    };
    for (const Case& c : {Case{"Open", "klasse7a/summe.txt", "klasse7a"},
                          Case{"SaveAs", "klasse7b/neu.txt", "klasse7b"}}) {
        InDialog(c.action, [&](QFileDialog& dialog) {
            dialog.setDirectory(folder);
            TypeName(dialog, QString::fromStdString(Dir.File(c.typed)));
            Key(Qt::Key_Return);
        });
        const QString expected = QString::fromStdString(Dir.File(c.remembered));
        ASSERT_EQ(Window->Document().FileName(), QString::fromStdString(Dir.File(c.typed)));
        // The remembered folder is the folder of the typed path, not the folder the dialog was
        // showing.
        EXPECT_EQ(TWorkbenchSettings().LastFolder(), expected) << c.action;
        QString shown;
        // A second dialog is opened and rejected only to read the folder it starts in.
        InDialog(c.action, [&shown](QFileDialog& dialog) {
            shown = dialog.directory().absolutePath();
            dialog.reject();
        });
        EXPECT_EQ(shown, expected) << c.action << ": the next dialog opens there";
        Window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }
}

TEST_F(RealDialogs, QtsOwnTextsAreGerman) {
    // Installs the German translations; the message box buttons, the dialog labels and the console
    // menu below all depend on it.
    ASSERT_TRUE(InstallGerman(*qApp)) << "qt6-translations-l10n is missing";
    // The real question hook is restored, so New shows a real message box; the setText below makes
    // the document modified so New asks.
    TDocument::AskQuestion = RealQuestion;
    Window->Editor()->setText(QStringLiteral("lade 1"));
    QStringList buttons;
    auto* timer = new QTimer(Window.get());
    // Collects the button texts without their '&' markers, then clicks Cancel so New keeps the
    // text.
    QObject::connect(timer, &QTimer::timeout, Window.get(), [&buttons, timer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        timer->stop();
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text().remove(QLatin1Char('&'));
        }
        box->button(QMessageBox::Cancel)->click();
    });
    timer->start(20);
    Window->Actions()[TActionId::New]->trigger();
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("Ja"),
                                    QStringLiteral("Nein")}));
    EXPECT_EQ(Window->Editor()->text(), QStringLiteral("lade 1")); // cancelled

    QStringList labels;
    InDialog("SaveAs", [&labels](QFileDialog& dialog) {
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
            // The labels are compared as they are stored, mnemonic marker included.
            labels << dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
        }
        dialog.reject();
    });
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Suchen in:"), QStringLiteral("Datei&name:"),
                                   QStringLiteral("Dateien des Typs:")}));

    // The console's standard context menu shows the translated entry with its shortcut after a
    // tab.
    std::unique_ptr<QMenu> menu(Window->Console()->createStandardContextMenu());
    QStringList entries;
    for (QAction* action : menu->actions()) {
        entries << action->text();
    }
    EXPECT_TRUE(entries.contains(QStringLiteral("&Kopieren\tStrg+C")))
        << entries.join(u' ').toStdString();
}

} // namespace
} // namespace quarnel
