// The document side of the main window: captions and document states, the
// save prompt, files round-tripped byte for byte, the status bar and the
// jump from a checker message to its line.

#include "code_editor.h"
#include "console_memo.h"
#include "quarnel_frm.h"
#include "search_controller.h"
#include "search_dialogs.h"
#include "temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace quarnel {
namespace {

using test::TempDir;

// Every dialog goes through a static hook on TQuarnelFRM; the hooks take their answers from the
// queues below, and an empty queue gives Cancel for questions and no file for the choosers.
class Documents : public testing::Test {
protected:
    Documents() {
        // The hooks are set before the window is built and shown, so anything it reports or asks
        // from the start already reaches the queues.
        TQuarnelFRM::ShowError = [this](QWidget*, const QString& text) { Errors << text; };
        TQuarnelFRM::AskQuestion = [this](QWidget*, const QString& text) {
            Questions << text;
            return Answers.empty() ? QMessageBox::Cancel : Next(Answers);
        };
        TQuarnelFRM::ChooseOpenFile = [this](TQuarnelFRM&) { return Next(OpenPaths); };
        TQuarnelFRM::ChooseSaveFile = [this](TQuarnelFRM&) { return Next(SavePaths); };
        // A settings path in the temporary folder where no file is ever written.
        Window = std::make_unique<TQuarnelFRM>(QString::fromStdString(Dir.File("fehlt.ini")));
        Window->show();
        // Lets the events queued by show run before a test starts sending its own.
        QApplication::processEvents();
    }
    // The hooks above capture this; the ones put back capture nothing, and since Window is
    // destroyed only after this body, anything it asks then gets No.
    ~Documents() override {
        TQuarnelFRM::AskQuestion = [](QWidget*, const QString&) { return QMessageBox::No; };
        TQuarnelFRM::ChooseOpenFile = [](TQuarnelFRM&) { return std::optional<QString>(); };
        TQuarnelFRM::ChooseSaveFile = [](TQuarnelFRM&) { return std::optional<QString>(); };
        TQuarnelFRM::ShowError = [](QWidget*, const QString&) {};
    }
    // Takes the front answer; on an empty queue it returns T(), which for the file queues is
    // std::nullopt, a cancelled dialog.
    template <typename T> static T Next(std::deque<T>& queue) {
        if (queue.empty()) {
            return T();
        }
        T front = queue.front();
        queue.pop_front();
        return front;
    }
    QString Path(const char* name) { return QString::fromStdString(Dir.File(name)); }
    void Trigger(const char* name) { Window->Actions()[name]->trigger(); }
    // Focus first so the key clicks reach the editor.
    void Type(const QString& text) {
        Window->CodeEditor()->setFocus();
        QTest::keyClicks(Window->CodeEditor(), text);
    }
    QString Caption() { return Window->windowTitle(); }
    QColor CaretLine() {
        // Scintilla returns the colour as red in the low byte, green next and blue above; for
        // example 0x0000FF gives QColor(255, 0, 0).
        const long bgr =
            Window->CodeEditor()->SendScintilla(QsciScintillaBase::SCI_GETCARETLINEBACK);
        return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    }
    bool Modified() { return Window->CodeEditor()->isModified(); }

    // Declared before Window, so Window is destroyed first and Dir removes its files only after
    // that.
    TempDir Dir;
    QStringList Errors;
    QStringList Questions;
    std::deque<QMessageBox::StandardButton> Answers;
    std::deque<std::optional<QString>> OpenPaths;
    std::deque<std::optional<QString>> SavePaths;
    std::unique_ptr<TQuarnelFRM> Window;
};

TEST_F(Documents, StatesAndCaptions) {
    EXPECT_EQ(Window->FileName(), QString());
    EXPECT_EQ(Caption(), QStringLiteral("Quarnel32 - unbenannt"));
    EXPECT_FALSE(Modified());

    Type(QStringLiteral("lade 1"));
    EXPECT_TRUE(Modified());
    // Changing the text leaves the caption as it was.
    EXPECT_EQ(Caption(), QStringLiteral("Quarnel32 - unbenannt"));

    const QString file = QString::fromStdString(Dir.Write("prog.txt", "end."));
    // No answers the save question that Open asks because of the typed text.
    Answers = {QMessageBox::No};
    OpenPaths = {file};
    Trigger("FileOpen1");
    EXPECT_EQ(Window->FileName(), file);
    EXPECT_EQ(Caption(), QStringLiteral("Quarnel32 - ") + file);
    EXPECT_FALSE(Modified());
    EXPECT_EQ(Window->CodeEditor()->text(), QStringLiteral("end."));

    Type(QStringLiteral("x"));
    Trigger("FileSave1"); // its own file: no dialog
    EXPECT_FALSE(Modified());
    EXPECT_EQ(Caption(), QStringLiteral("Quarnel32 - ") + file);
    EXPECT_EQ(TempDir::ReadAll(file.toStdString()), "xend.");

    // Just saved, so New asks nothing and the question count below stays at one.
    Trigger("FileNew1");
    EXPECT_EQ(Window->FileName(), QStringLiteral("unbenannt"));
    EXPECT_EQ(Window->CodeEditor()->text(), QString());
    // New also clears the undo history, so the opened text cannot come back by undo.
    EXPECT_FALSE(Window->CodeEditor()->isUndoAvailable());

    OpenPaths = {std::nullopt}; // cancelled
    Trigger("FileOpen1");
    EXPECT_EQ(Window->FileName(), QStringLiteral("unbenannt"));
    EXPECT_EQ(Questions.size(), 1); // only the open after editing asked
}

TEST_F(Documents, SavePromptAnswers) {
    struct Case {
        const char* name;
        QMessageBox::StandardButton answer;
        // false together with Yes means the save dialog is cancelled, which must stop New.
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
        // Each round starts from an empty unmodified text and types into it, so New always has a
        // change to ask about.
        Window->CodeEditor()->setText(QString());
        Window->SetModified(false);
        Type(QStringLiteral("lade 1"));
        Questions.clear();
        Answers = {c.answer};
        const QString target = Path(c.name);
        SavePaths = {c.chooseFile ? std::optional<QString>(target) : std::nullopt};
        // Page 1 first, so the checked move back to page 0 is seen.
        Window->PageControl()->setCurrentIndex(1);
        Trigger("FileNew1");
        ASSERT_EQ(Questions.size(), 1) << c.name;
        EXPECT_EQ(Questions[0], QStringLiteral("Die Datei wurde ge\u00E4ndert. Sollen die "
                                               "ge\u00E4nderten Daten gespeichert werden?"));
        // The text is cleared only when New went ahead: after No, or after Yes with a saved file.
        EXPECT_EQ(Window->CodeEditor()->text().isEmpty(), c.cleared) << c.name;
        EXPECT_EQ(QFileInfo::exists(target), c.written) << c.name;
        EXPECT_EQ(Window->PageControl()->currentIndex(), 0) << c.name; // always the Code page
    }
    EXPECT_EQ(TempDir::ReadAll(Dir.File("YesAndSaved")), "lade 1");
}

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
        // No drops changes a previous round might have left; with none, the answer is not used.
        Answers = {QMessageBox::No};
        OpenPaths = {file};
        Trigger("FileOpen1");
        // An open error would make the comparison of saved bytes below meaningless.
        ASSERT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
        Trigger("FileSave1");
        EXPECT_EQ(TempDir::ReadAll(file.toStdString()), c.written) << c.name;
    }
    // The style of the file read last holds for a new document too.
    OpenPaths = {QString::fromStdString(Dir.Write("nur-lf.txt", "a\nb"))};
    Trigger("FileOpen1");
    Trigger("FileNew1");
    Type(QStringLiteral("x"));
    QTest::keyClick(Window->CodeEditor(), Qt::Key_Return);
    Type(QStringLiteral("y"));
    SavePaths = {Path("neu.txt")};
    Trigger("FileSaveAs1");
    // Only LF, taken from nur-lf.txt, although this text was made after New.
    EXPECT_EQ(TempDir::ReadAll(Dir.File("neu.txt")), "x\ny");
    EXPECT_EQ(Window->FileName(), Path("neu.txt"));
}

TEST_F(Documents, FailedOpenAndSaveTellWhyAndKeepTheState) {
    // Page 1 is chosen so the check below can see that a failed open leaves the page alone.
    Window->PageControl()->setCurrentIndex(1);
    OpenPaths = {Path("fehlt.txt")};
    Trigger("FileOpen1");
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("fehlt.txt\" kann nicht gelesen werden: ")));
    EXPECT_EQ(Window->FileName(), QStringLiteral("unbenannt"));
    EXPECT_EQ(Window->PageControl()->currentIndex(), 1); // not brought forward

    Type(QStringLiteral("lade 1"));
    // A folder under the chosen name makes writing fail.
    std::filesystem::create_directory(Dir.File("ordner.txt"));
    SavePaths = {Path("ordner.txt")};
    Trigger("FileSaveAs1");
    ASSERT_EQ(Errors.size(), 2);
    EXPECT_TRUE(Errors[1].contains(QStringLiteral("kann nicht geschrieben werden")));
    EXPECT_TRUE(Modified());
    // A failed Save as keeps the old name and the changed state.
    EXPECT_EQ(Window->FileName(), QStringLiteral("unbenannt"));

    // A character without a Windows-1252 byte is reported, nothing written.
    Window->CodeEditor()->setText(QStringLiteral("lade 1\nprint \u03A9"));
    SavePaths = {Path("omega.txt")};
    Trigger("FileSaveAs1");
    ASSERT_EQ(Errors.size(), 3);
    // Ω is on the second line after the six characters of "print ", and the message gives 1 and 6,
    // so both counts start at 0.
    EXPECT_TRUE(Errors[2].contains(QStringLiteral("\"\u03A9\" in Zeile 1, Spalte 6")))
        << Errors[2].toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("omega.txt")));
}

TEST_F(Documents, StatusBarFollowsCaretModifiedStateAndInsertKey) {
    Window->CodeEditor()->setText(QStringLiteral("lade 1\nadd+ 2\nstor 3"));
    Window->CodeEditor()->setFocus();
    // The status bar shows the same numbers as the caret position passed here.
    Window->CodeEditor()->setCursorPosition(2, 3);
    EXPECT_EQ(Window->StatusPanel(0)->text(), QStringLiteral("Zeile: 2  Spalte: 3"));
    // setText counts as a change.
    EXPECT_EQ(Window->StatusPanel(1)->text(), QStringLiteral("ge\u00E4ndert"));
    EXPECT_EQ(Window->StatusPanel(2)->text(), QStringLiteral("Einf\u00FCgen"));
    QTest::keyClick(Window->CodeEditor(), Qt::Key_Insert);
    EXPECT_EQ(Window->StatusPanel(2)->text(), QStringLiteral("\u00DCberschreiben"));
    Window->SetModified(false);
    EXPECT_EQ(Window->StatusPanel(1)->text(), QString());
    // The fourth panel stays empty in both states.
    EXPECT_EQ(Window->StatusPanel(3)->text(), QString());
}

TEST_F(Documents, ErrorListJumpsToTheLineAndPaintsItRed) {
    Window->CodeEditor()->setText(QStringLiteral("a\nb\nc\nd\ne\nf"));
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
        Window->CodeEditor()->setCursorPosition(1, 1);
        Window->ErrorsLB()->clear();
        Window->ErrorsLB()->addItem(QString::fromUtf8(c.message));
        Window->ErrorsLB()->setCurrentRow(0);
        // Called directly as the list's double-click handler.
        Window->ErrorsLBDblClick();
        int line = 0, index = 0;
        Window->CodeEditor()->getCursorPosition(&line, &index);
        if (c.line < 0) {
            EXPECT_EQ(line, 1) << c.message;
            continue;
        }
        // Line numbers that are too large, not a number, empty or in a misordered message all land
        // on 5, the last of the six lines.
        EXPECT_EQ(line, c.line) << c.message;
        EXPECT_EQ(index, 0) << c.message;
        // The line jumped to is painted red.
        EXPECT_EQ(CaretLine(), QColor(255, 0, 0));
        EXPECT_TRUE(Window->CodeEditor()->hasFocus());
    }
    // The next caret movement paints the line light yellow again.
    QTest::keyClick(Window->CodeEditor(), Qt::Key_Up);
    // The caret line goes back to the light yellow of the normal state.
    EXPECT_EQ(CaretLine(), QColor(255, 255, 225));
}

TEST_F(Documents, ErrorListJumpCentresALineThatWasOffScreen) {
    QStringList lines;
    for (int i = 0; i < 300; ++i) {
        lines << QStringLiteral("lade %1").arg(i);
    }
    Window->CodeEditor()->setText(lines.join(QLatin1Char('\n')));
    Window->CodeEditor()->setCursorPosition(0, 0);
    Window->ErrorsLB()->clear();
    Window->ErrorsLB()->addItem(QStringLiteral("Fehler [Zeile: 200] x"));
    Window->ErrorsLB()->setCurrentRow(0);
    Window->ErrorsLBDblClick();
    const long onScreen = Window->CodeEditor()->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    ASSERT_GT(onScreen, 4);
    EXPECT_EQ(Window->CodeEditor()->firstVisibleLine(), 200 - onScreen / 2);
}

TEST_F(Documents, RedoAlwaysActsOnTheEditor) {
    Type(QStringLiteral("lade"));
    // Redo is disabled until something has been undone.
    EXPECT_FALSE(Window->Actions()["EditRedo1"]->isEnabled());
    QTest::keyClick(Window->CodeEditor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Window->CodeEditor()->text(), QString());
    EXPECT_TRUE(Window->Actions()["EditRedo1"]->isEnabled());
    Window->PageControl()->setCurrentIndex(1);
    Window->Console()->setFocus();
    // Ctrl+Shift+Z is sent to the console, yet it redoes in the editor.
    QTest::keyClick(Window->Console(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Window->CodeEditor()->text(), QStringLiteral("lade"));
}

TEST_F(Documents, SearchActionsOpenTheModelessDialogs) {
    Window->CodeEditor()->setFocus();
    // Ctrl+F from the editor opens the find dialog.
    QTest::keyClick(Window->CodeEditor(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(Window->Search()->FindDialog1(), nullptr);
    EXPECT_TRUE(Window->Search()->FindDialog1()->isVisible());
    EXPECT_FALSE(Window->Search()->FindDialog1()->isModal());
    Window->Actions()["SearchReplace1"]->trigger();
    EXPECT_TRUE(Window->Search()->ReplaceDialog1()->isVisible());
}

TEST_F(Documents, ClosingWithUnsavedChangesAsksFirst) {
    Type(QStringLiteral("lade 1"));
    Answers = {QMessageBox::Cancel};
    // Cancel makes close return false and leaves the window open.
    EXPECT_FALSE(Window->close());
    EXPECT_TRUE(Window->isVisible());
    Answers = {QMessageBox::No};
    // No closes it; each close asked once, two questions in all.
    EXPECT_TRUE(Window->close());
    EXPECT_EQ(Questions.size(), 2);
}

} // namespace
} // namespace quarnel
