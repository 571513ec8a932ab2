// The document side of the main window: captions and document states, the
// save prompt, files round-tripped byte for byte, the status bar and the
// jump from a checker message to its line.

#include "console/console.h"
#include "document_fixture.h"
#include "editor/search_controller.h"
#include "editor/search_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

namespace quarnel {
namespace {

using test::Documents;
using test::TempDir;

// Follows one document through edited, opened, saved, new and a cancelled open, checking the file
// name, the caption and the modified flag at each step.
TEST_F(Documents, StatesAndCaptions) {
    // Before any New the file name is empty, while after New it is the placeholder name checked
    // further down; the caption shows the placeholder both times.
    EXPECT_EQ(Window->Document().FileName(), QString());
    EXPECT_EQ(Caption(), QStringLiteral("Quarnel32 - unbenannt"));
    EXPECT_FALSE(Modified());

    Type(QStringLiteral("lade 1"));
    EXPECT_TRUE(Modified());
    EXPECT_EQ(Caption(), QStringLiteral("Quarnel32 - unbenannt"));

    const QString file = QString::fromStdString(Dir.Write("prog.txt", "end."));
    // The typed text makes Open ask first, and No drops the edit so the file replaces it.
    Answers = {QMessageBox::No};
    OpenPaths = {file};
    Trigger("Open");
    EXPECT_EQ(Window->Document().FileName(), file);
    EXPECT_EQ(Caption(), QStringLiteral("Quarnel32 - ") + file);
    EXPECT_FALSE(Modified());
    EXPECT_EQ(Window->Editor()->text(), QStringLiteral("end."));

    // After Open the caret is at the start, so the x goes in front and the file becomes "xend.".
    Type(QStringLiteral("x"));
    Trigger("Save"); // its own file: no dialog
    EXPECT_FALSE(Modified());
    EXPECT_EQ(Caption(), QStringLiteral("Quarnel32 - ") + file);
    EXPECT_EQ(TempDir::ReadAll(file.toStdString()), "xend.");

    // The document was just saved, so New asks nothing; the question count at the end depends on
    // this.
    Trigger("New");
    EXPECT_EQ(Window->Document().FileName(), QStringLiteral("unbenannt"));
    EXPECT_EQ(Window->Editor()->text(), QString());
    EXPECT_FALSE(Window->Editor()->isUndoAvailable());

    // An empty optional is what a cancelled open dialog returns; the document keeps its state.
    OpenPaths = {std::nullopt}; // cancelled
    Trigger("Open");
    EXPECT_EQ(Window->Document().FileName(), QStringLiteral("unbenannt"));
    EXPECT_EQ(Questions.size(), 1); // only the open after editing asked
}

// Cancel keeps the text; No clears it without writing; Yes with a chosen path writes and then
// clears; Yes with a cancelled save dialog keeps the text and writes nothing.
TEST_F(Documents, SavePromptAnswers) {
    struct Case {
        const char* name;
        QMessageBox::StandardButton answer;
        bool chooseFile;
        bool cleared;
        bool written;
    };
    const Case cases[] = {
        {"Cancel", QMessageBox::Cancel, false, false, false},
        {"No", QMessageBox::No, false, true, false},
        {"YesAndSaved", QMessageBox::Yes, true, true, true},
        {"YesButDialogCancelled", QMessageBox::Yes, false, false, false},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty, unmodified editor, so the typing below makes it modified
        // and New asks exactly once.
        Window->Editor()->setText(QString());
        Window->Document().SetModified(false);
        Type(QStringLiteral("lade 1"));
        Questions.clear();
        Answers = {c.answer};
        const QString target = Path(c.name);
        SavePaths = {c.chooseFile ? std::optional<QString>(target) : std::nullopt};
        // The second page is put in front so the check below shows that every answer, Cancel
        // included, brings the Code page back.
        Window->Pages()->setCurrentIndex(1);
        Trigger("New");
        ASSERT_EQ(Questions.size(), 1) << c.name;
        EXPECT_EQ(Questions[0], QStringLiteral("Die Datei wurde ge\u00E4ndert. Sollen die "
                                               "ge\u00E4nderten Daten gespeichert werden?"));
        EXPECT_EQ(Window->Editor()->text().isEmpty(), c.cleared) << c.name;
        EXPECT_EQ(QFileInfo::exists(target), c.written) << c.name;
        EXPECT_EQ(Window->Pages()->currentIndex(), 0) << c.name; // always the Code page
    }
    // The saved file holds just the typed text, with no line break added.
    EXPECT_EQ(TempDir::ReadAll(Dir.File("YesAndSaved")), "lade 1");
}

// Each file is opened and saved again; every case but the mixed one must come back unchanged,
// while mixed breaks come back as CRLF throughout.
TEST_F(Documents, LineBreakStylesRoundTripByteForByte) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string written;
    };
    const Case cases[] = {
        {"crlf.txt", "lade 1\r\nend.\r\n", "lade 1\r\nend.\r\n"},
        {"lf.txt", "lade 1\nend.", "lade 1\nend."},
        {"cr.txt", "lade 1\rend.\r", "lade 1\rend.\r"},
        {"mixed.txt", "a\r\nb\nc", "a\r\nb\r\nc"},
        {"umlaut.txt",
         "print gr\xFC\xDF"
         "e \x80\n",
         "print gr\xFC\xDF"
         "e \x80\n"},
        {"empty.txt", "", ""},
        {"nul.txt", std::string("a\0b\r\n\x01\x7F", 7), std::string("a\0b\r\n\x01\x7F", 7)},
    };
    for (const auto& c : cases) {
        const QString file = QString::fromStdString(Dir.Write(c.name, c.bytes));
        // Should Open ask about unsaved changes, No lets it go ahead.
        Answers = {QMessageBox::No};
        OpenPaths = {file};
        Trigger("Open");
        // Stops the loop on a failed open, so later cases never save a document that was not
        // loaded.
        ASSERT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
        Trigger("Save");
        EXPECT_EQ(TempDir::ReadAll(file.toStdString()), c.written) << c.name;
    }
    // The style of the file read last holds for a new document too.
    OpenPaths = {QString::fromStdString(Dir.Write("nur-lf.txt", "a\nb"))};
    Trigger("Open");
    Trigger("New");
    Type(QStringLiteral("x"));
    // Return adds a line break in the style of the file read last, LF here, so the new file
    // becomes "x\ny".
    QTest::keyClick(Window->Editor(), Qt::Key_Return);
    Type(QStringLiteral("y"));
    SavePaths = {Path("neu.txt")};
    // SaveAs writes to the chosen path and makes it the document's file name.
    Trigger("SaveAs");
    EXPECT_EQ(TempDir::ReadAll(Dir.File("neu.txt")), "x\ny");
    EXPECT_EQ(Window->Document().FileName(), Path("neu.txt"));
}

TEST_F(Documents, FailedOpenAndSaveTellWhyAndKeepTheState) {
    // The second page is in front so the test can check that a failed open does not switch pages.
    Window->Pages()->setCurrentIndex(1);
    OpenPaths = {Path("fehlt.txt")};
    Trigger("Open");
    ASSERT_EQ(Errors.size(), 1);
    // Only the prefix is checked, because the reason after the colon comes from the system.
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("fehlt.txt\u201C kann nicht gelesen werden: ")));
    EXPECT_EQ(Window->Document().FileName(), QStringLiteral("unbenannt"));
    EXPECT_EQ(Window->Pages()->currentIndex(), 1); // not brought forward

    Type(QStringLiteral("lade 1"));
    // A folder with a file's name makes the write fail at that path.
    std::filesystem::create_directory(Dir.File("ordner.txt"));
    SavePaths = {Path("ordner.txt")};
    Trigger("SaveAs");
    ASSERT_EQ(Errors.size(), 2);
    EXPECT_TRUE(
        Errors[1].endsWith(QStringLiteral("kann nicht geschrieben werden: Das ist ein Ordner.")))
        << Errors[1].toStdString();
    // A failed save leaves the document modified and without a file name.
    EXPECT_TRUE(Modified());
    EXPECT_EQ(Window->Document().FileName(), QStringLiteral("unbenannt"));

    // A character without a Windows-1252 byte is reported, nothing written.
    Window->Editor()->setText(QStringLiteral("lade 1\nprint \u03A9"));
    SavePaths = {Path("omega.txt")};
    Trigger("SaveAs");
    ASSERT_EQ(Errors.size(), 3);
    EXPECT_TRUE(Errors[2].contains(QStringLiteral("\u201E\u03A9\u201C in Zeile 1, Spalte 6")))
        << Errors[2].toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("omega.txt")));
}

TEST_F(Documents, StatusBarFollowsCaretModifiedStateAndInsertKey) {
    Window->Editor()->setText(QStringLiteral("lade 1\nadd+ 2\nstor 3"));
    Window->Editor()->setFocus();
    // The position panel shows the same two numbers that setCursorPosition was given.
    Window->Editor()->setCursorPosition(2, 3);
    EXPECT_EQ(Window->StatusPanel(0)->text(), QStringLiteral("Zeile: 2  Spalte: 3"));
    // The setText above already counts as a change.
    EXPECT_EQ(Window->StatusPanel(1)->text(), QStringLiteral("ge\u00E4ndert"));
    EXPECT_EQ(Window->StatusPanel(2)->text(), QStringLiteral("Einf\u00FCgen"));
    // The Insert key toggles between insert and overwrite mode, and the panel follows.
    QTest::keyClick(Window->Editor(), Qt::Key_Insert);
    EXPECT_EQ(Window->StatusPanel(2)->text(), QStringLiteral("\u00DCberschreiben"));
    Window->Document().SetModified(false);
    EXPECT_EQ(Window->StatusPanel(1)->text(), QString());
    EXPECT_EQ(Window->StatusPanel(3)->text(), QString());
}

TEST_F(Documents, ErrorListJumpsToTheLineAndPaintsItRed) {
    Window->Editor()->setText(QStringLiteral("a\nb\nc\nd\ne\nf"));
    struct Case {
        const char* message;
        int line; // -1: nothing happens
    };
    const Case cases[] = {
        {"Fehler [Zeile: 4] lade ist keine g\u00FCltige Operation", 4},
        {"Fehler [Zeile: 99] end. fehlt.", 5},
        {"Fehler [Zeile: x] kaputt", 5},
        {"Fehler [Zeile: ] leer", 5},
        {"Fehler ] [Zeile: 2", 5},
        {"--- keine Syntax-Fehler gefunden ---", -1},
    };
    for (const auto& c : cases) {
        Window->Editor()->setCursorPosition(1, 1);
        Window->ErrorList()->clear();
        Window->ErrorList()->addItem(QString::fromUtf8(c.message));
        Window->ErrorList()->setCurrentRow(0);
        Window->JumpToErrorLine();
        int line = 0, index = 0;
        Window->Editor()->getCursorPosition(&line, &index);
        if (c.line < 0) {
            EXPECT_EQ(line, 1) << c.message;
            continue;
        }
        EXPECT_EQ(line, c.line) << c.message;
        EXPECT_EQ(index, 0) << c.message;
        // After a jump the caret line is painted red and the editor has the focus.
        EXPECT_EQ(CaretLine(), QColor(255, 0, 0));
        EXPECT_TRUE(Window->Editor()->hasFocus());
    }
    // The next caret movement paints the line light yellow again.
    QTest::keyClick(Window->Editor(), Qt::Key_Up);
    EXPECT_EQ(CaretLine(), QColor(255, 255, 225));
}

TEST_F(Documents, ErrorListJumpCentresALineThatWasOffScreen) {
    QStringList lines;
    for (int i = 0; i < 300; ++i) {
        lines << QStringLiteral("lade %1").arg(i);
    }
    Window->Editor()->setText(lines.join(QLatin1Char('\n')));
    Window->Editor()->setCursorPosition(0, 0);
    Window->ErrorList()->clear();
    Window->ErrorList()->addItem(QStringLiteral("Fehler [Zeile: 200] x"));
    Window->ErrorList()->setCurrentRow(0);
    Window->Pages()->setCurrentIndex(1); // the console in front
    Window->JumpToErrorLine();
    // Keys typed next go to the editor the user sees.
    EXPECT_EQ(Window->Pages()->currentIndex(), 0);
    const long onScreen = Window->Editor()->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    // A window that shows only a few lines would make the centring check meaningless.
    ASSERT_GT(onScreen, 4);
    // The target line is centred: with 30 lines on screen the first visible line is 200 − 15 =
    // 185.
    EXPECT_EQ(Window->Editor()->firstVisibleLine(), 200 - onScreen / 2);
    // Painting the centred view is no status change: the line stays red.
    Window->Editor()->grab();
    QApplication::processEvents();
    EXPECT_EQ(CaretLine(), QColor(255, 0, 0));
}

TEST_F(Documents, RefusedCharacterIsNamedInTheStatusBar) {
    Window->Editor()->setFocus();
    // A key press with no key code and only the text, as an input method delivers it; it is
    // refused and named in quotes in the status bar.
    QKeyEvent omega(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u03A9"));
    QApplication::sendEvent(Window->Editor(), &omega);
    EXPECT_EQ(Window->Editor()->text(), QString());
    EXPECT_TRUE(Window->StatusMessage().contains(QStringLiteral("\u201E\u03A9\u201C")))
        << Window->StatusMessage().toStdString();
}

// Redo starts disabled, is enabled after one undo, and Ctrl+Shift+Z redoes the editor's change
// even while the console page is in front and has the focus.
TEST_F(Documents, RedoAlwaysActsOnTheEditor) {
    Type(QStringLiteral("lade"));
    EXPECT_FALSE(Window->Actions()[TActionId::Redo]->isEnabled());
    QTest::keyClick(Window->Editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Window->Editor()->text(), QString());
    EXPECT_TRUE(Window->Actions()[TActionId::Redo]->isEnabled());
    Window->Pages()->setCurrentIndex(1);
    Window->Console()->setFocus();
    QTest::keyClick(Window->Console(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Window->Editor()->text(), QStringLiteral("lade"));
}

// Ctrl+F in the editor opens a visible, non-modal Find dialog, and the Replace action shows the
// Replace dialog.
TEST_F(Documents, SearchActionsOpenTheModelessDialogs) {
    Window->Editor()->setFocus();
    QTest::keyClick(Window->Editor(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(Window->Search()->FindDialog(), nullptr);
    EXPECT_TRUE(Window->Search()->FindDialog()->isVisible());
    EXPECT_FALSE(Window->Search()->FindDialog()->isModal());
    Window->Actions()[TActionId::Replace]->trigger();
    EXPECT_TRUE(Window->Search()->ReplaceDialog()->isVisible());
}

// The dialog is placed over the centre of the editor, where the centred match will show; after
// Find Next it must no longer overlap the match line.
TEST_F(Documents, FindDialogMovesOffTheMatchItFound) {
    QStringList lines;
    for (int i = 0; i < 300; ++i) {
        lines << (i == 200 ? QStringLiteral("ziel") : QStringLiteral("lade %1").arg(i));
    }
    Window->Editor()->setText(lines.join(QLatin1Char('\n')));
    Window->Editor()->setCursorPosition(0, 0);
    Window->Actions()[TActionId::Find]->trigger();
    TFindDialog* dialog = Window->Search()->FindDialog();
    // Where the centred match will appear, as a dialog opened over the
    // middle of the editor would cover it.
    dialog->move(
        Window->Editor()->viewport()->mapToGlobal(Window->Editor()->viewport()->rect().center()) -
        QPoint(dialog->width() / 2, dialog->height() / 2));
    dialog->findChild<QLineEdit*>(QStringLiteral("FindField"))->setText(QStringLiteral("ziel"));
    dialog->findChild<QPushButton*>(QStringLiteral("FindNextButton"))->click();
    int line = 0, index = 0;
    Window->Editor()->getCursorPosition(&line, &index);
    ASSERT_EQ(line, 200);
    using Sci = QsciScintillaBase;
    // The match rectangle is the caret's y position in the viewport, mapped to global coordinates,
    // with the height of one text line and the width of the viewport.
    const long caret = Window->Editor()->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const int top =
        static_cast<int>(Window->Editor()->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, caret));
    const int height = static_cast<int>(Window->Editor()->SendScintilla(Sci::SCI_TEXTHEIGHT, 0UL));
    QWidget* view = Window->Editor()->viewport();
    const QRect match(view->mapToGlobal(QPoint(0, top)), QSize(view->width(), height));
    EXPECT_FALSE(dialog->frameGeometry().intersects(match));
}

// Cancel keeps the window open; No lets it close; each attempt asks once, two questions in all.
TEST_F(Documents, ClosingWithUnsavedChangesAsksFirst) {
    Type(QStringLiteral("lade 1"));
    Answers = {QMessageBox::Cancel};
    EXPECT_FALSE(Window->close());
    EXPECT_TRUE(Window->isVisible());
    Answers = {QMessageBox::No};
    EXPECT_TRUE(Window->close());
    EXPECT_EQ(Questions.size(), 2);
}

} // namespace
} // namespace quarnel
