// Copies of unsaved work: a killed workbench's copy comes back in the next
// one byte for byte, a live one's is left alone, a clean end, a save, New and
// undo remove the copy, and damaged copies are passed over.

#include "document/recovery.h"
#include "document_fixture.h"
#include "exercise/exercise_control.h"
#include "exercise/exercise_page.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>

namespace quarnel {
namespace {

using test::TempDir;

// Adds a recorder for the restore question on top of the Documents fixture: OfferCopies reaches
// TRecovery::AskRestore, which here stores the text shown and returns RestoreAnswer, so a test can
// check what was offered and choose the answer without a dialog.
class Recovery : public test::Documents {
protected:
    Recovery() {
        // The hook captures this, so it is valid only while the fixture lives; tests change
        // RestoreAnswer between calls to OfferCopies to get a different answer.
        TRecovery::AskRestore = [this](QWidget*, const QString& text) {
            RestoreQuestions << text;
            return RestoreAnswer;
        };
    }
    // The replacement captures nothing, so a later OfferCopies cannot reach the destroyed fixture;
    // removing the recovery folder keeps one test's copies out of the next test's OfferCopies.
    ~Recovery() override {
        TRecovery::AskRestore = [](QWidget*, const QString&) { return QMessageBox::No; };
        QDir(TRecovery::Folder()).removeRecursively();
    }
    // A second workbench process working on the file; returns once its copy
    // is on disk.
    void StartChild(QProcess& child, const QString& file, const QString& typed,
                    const char* ending) {
        // QUARNEL_RECOVERY_CHILD is a string-literal macro naming the child program, which takes
        // file, typed text and "warten" or "schliessen" as its three arguments.
        child.setProgram(QStringLiteral(QUARNEL_RECOVERY_CHILD));
        child.setArguments({file, typed, QString::fromLatin1(ending)});
        // The child's standard error, where it reports a wrong call or a missing copy, goes to the
        // test's own output, while standard output stays readable for "bereit".
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start();
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray output;
        // Output can arrive in pieces, so it is gathered until "bereit" shows up; waitForReadyRead
        // returns false on a timeout or when the child ends, which stops the loop and leaves the
        // assertion below to print what was read.
        while (!output.contains("bereit") && child.waitForReadyRead(30000)) {
            output += child.readAllStandardOutput();
        }
        // An ASSERT in a helper returns only from the helper, so the calling test goes on even
        // after a failure here.
        ASSERT_TRUE(output.contains("bereit")) << output.toStdString();
    }
    // Hidden files are listed too, so a copy or sidecar whose name starts with a dot still counts.
    QStringList FilesInFolder() {
        return QDir(TRecovery::Folder()).entryList(QDir::Files | QDir::Hidden);
    }

    QStringList RestoreQuestions;
    // Yes by default, so a test that only kills a child and offers copies gets the text restored.
    QMessageBox::StandardButton RestoreAnswer = QMessageBox::Yes;
};

TEST_F(Recovery, AKilledWorkbenchsTextComesBackExactly) {
    const QString file =
        QString::fromStdString(Dir.Write("prog.txt", "\xEF\xBB\xBFlade 1\nend.\n"));
    QProcess child;
    // The child puts the caret at the very start, so the typed text lands in front of "lade 1";
    // the non-ASCII letters show whether the copy keeps the characters.
    StartChild(child, file, QStringLiteral("; Gr\u00FC\u00DFe \u03A9 "), "warten");

    // While it runs, its copy is its own.
    Window->Recovery().OfferCopies();
    EXPECT_TRUE(RestoreQuestions.isEmpty());

    child.kill(); // SIGKILL: nothing of the child's own clean-up runs
    // Waiting for the end makes sure the second OfferCopies runs only after the process is gone.
    ASSERT_TRUE(child.waitForFinished(10000));
    Window->Recovery().OfferCopies();
    // Exactly one question: the child's copy is offered once, and the window's own copy is not
    // offered to itself.
    ASSERT_EQ(RestoreQuestions.size(), 1);
    EXPECT_TRUE(RestoreQuestions[0].startsWith(
        QStringLiteral("Ungespeicherte \u00C4nderungen von ") + file + QStringLiteral(" (")))
        << RestoreQuestions[0].toStdString();
    EXPECT_TRUE(RestoreQuestions[0].endsWith(QStringLiteral(") wiederherstellen?")));

    // The editor holds CRLF line ends here, while the save below writes LF again, so the copy
    // keeps the file's line-break style apart from the editor's text.
    EXPECT_EQ(Window->Editor()->text(),
              QStringLiteral("; Gr\u00FC\u00DFe \u03A9 lade 1\r\nend.\r\n"));
    // Restored text is unsaved work, so the window counts as changed.
    EXPECT_TRUE(Modified());
    EXPECT_EQ(Window->Document().FileName(), file);
    EXPECT_EQ(Caption(), QStringLiteral("Quarnel32 - ") + file);
    // The child's copy is gone; this window keeps one of its own.
    EXPECT_EQ(FilesInFolder().filter(QStringLiteral(".txt")),
              QStringList{QFileInfo(Window->Recovery().CopyPath()).fileName()});

    Trigger("Save");
    // The saved bytes start with the same marker bytes the file began with, then the typed text as
    // UTF-8, then the original lines with LF; the folder is empty afterwards, so the save removed
    // the window's copy too.
    EXPECT_EQ(TempDir::ReadAll(file.toStdString()), "\xEF\xBB\xBF; Gr\xC3\xBC\xC3\x9F"
                                                    "e \xCE\xA9 lade 1\nend.\n");
    EXPECT_EQ(FilesInFolder(), QStringList());
}

// A copy of a text never saved is offered under the name the title bar gave it.
TEST_F(Recovery, AnUntitledCopyIsOfferedAsUnbenannt) {
    QProcess child;
    // An empty file name makes the child skip OpenFile and type into the untitled text of a new
    // window.
    StartChild(child, QString(), QStringLiteral("data 1"), "warten");
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    Window->Recovery().OfferCopies();
    ASSERT_EQ(RestoreQuestions.size(), 1);
    EXPECT_TRUE(RestoreQuestions[0].startsWith(
        QStringLiteral("Ungespeicherte \u00C4nderungen von unbenannt (")))
        << RestoreQuestions[0].toStdString();
}

// An untitled program of an exercise (its test file opened by itself) comes
// back as a program of that exercise: its task shows and Testen takes that
// file without asking for one.
TEST_F(Recovery, AnUntitledExerciseProgramComesBackWithItsExercise) {
    const QString tests = QString::fromStdString(
        Dir.Write("aufgabe.test", "[Aufgabe]\nZaehlen Sie.\n[Fall: eins]\nAusgabe: 1\n"));
    QProcess child;
    StartChild(child, tests, QStringLiteral("end."), "warten");
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    int asked = 0;
    // Counts every request for a test file and returns none; the count must stay at 0 if Testen
    // takes the restored exercise's file.
    TTestControl::ChooseTestFile = [&asked](QWidget*) {
        ++asked;
        return std::optional<QString>();
    };
    Window->Recovery().OfferCopies();
    ASSERT_EQ(RestoreQuestions.size(), 1);
    EXPECT_EQ(Caption(), QStringLiteral("Quarnel32 - unbenannt"));
    EXPECT_EQ(Window->TestPage()->Task()->text(), QStringLiteral("Zaehlen Sie."));
    Trigger("Test");
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(Window->TestPage()->Summary()->text().startsWith(QStringLiteral("aufgabe.test: ")))
        << Window->TestPage()->Summary()->text().toStdString();
    // The hook captures the local asked by reference, so it is replaced before the test ends and
    // the reference goes out of scope.
    TTestControl::ChooseTestFile = [](QWidget*) { return std::optional<QString>(); };
}

TEST_F(Recovery, NothingIsOfferedAfterACleanExit) {
    const QString file = QString::fromStdString(Dir.Write("prog.txt", "end."));
    QProcess child;
    // With "schliessen" the child closes its window; its save question answers No, so the typed
    // text is dropped and the file stays as written.
    StartChild(child, file, QStringLiteral("lade 1 "), "schliessen");
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(FilesInFolder(), QStringList());
    Window->Recovery().OfferCopies();
    EXPECT_TRUE(RestoreQuestions.isEmpty());
    EXPECT_EQ(TempDir::ReadAll(file.toStdString()), "end.");
}

TEST_F(Recovery, SaveNewAndUndoToTheSavedTextRemoveTheCopy) {
    // Each entry names the way for failure messages and holds an action that should leave the text
    // unmodified and the copy deleted.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Save as",
         [this] {
             SavePaths = {Path("gesichert.txt")};
             Trigger("SaveAs");
         }},
        {"New, changes dropped",
         [this] {
             Answers = {QMessageBox::No};
             Trigger("New");
         }},
        {"Undo", [this] { QTest::keyClick(Window->Editor(), Qt::Key_Z, Qt::ControlModifier); }},
    };
    // Read once: the same path is expected to hold the copy in all three rounds.
    const QString copy = Window->Recovery().CopyPath();
    for (const auto& [name, way] : ways) {
        // Each round first makes a change and forces a copy onto disk, so the assertion after the
        // way checks a copy that surely existed.
        Type(QStringLiteral("x"));
        Window->Recovery().WriteCopy();
        ASSERT_TRUE(QFile::exists(copy)) << name;
        // In the undo round the text is "x" and the last saved state (after New) is empty, so
        // Ctrl+Z returns to the saved text.
        way();
        EXPECT_FALSE(Modified()) << name;
        EXPECT_FALSE(QFile::exists(copy)) << name;
    }
    EXPECT_EQ(FilesInFolder(), QStringList());
}

TEST_F(Recovery, DamagedCopiesArePassedOver) {
    // %1 is filled with an encoding name per case; the rest of the sidecar is sound.
    const char* valid = R"({"file": "/x/prog.txt", "written": "2026-01-02T03:04:05",
                           "encoding": "%1", "lineBreak": "lf"})";
    struct Case {
        const char* name;
        QString sidecar;
        // std::nullopt means no .txt copy is written for the case.
        std::optional<std::string> copy;
    };
    // Each case breaks one thing: the sidecar's syntax, a field's presence or type, the encoding
    // name, the existence or bytes of the copy, or its kind.
    const Case cases[] = {
        {"not-json", QStringLiteral("{nicht json"), "lade 1"},
        {"empty", QString(), "lade 1"},
        {"unknown-encoding", QString::fromLatin1(valid).arg(QStringLiteral("ebcdic")), "lade 1"},
        {"no-time", QStringLiteral(R"({"file": "", "encoding": "utf-8", "lineBreak": "lf"})"),
         "lade 1"},
        {"file-not-text", QStringLiteral(R"({"file": 7, "written": "2026-01-02T03:04:05",
                                  "encoding": "utf-8", "lineBreak": "lf"})"),
         "lade 1"},
        {"copy-missing", QString::fromLatin1(valid).arg(QStringLiteral("utf-8")), std::nullopt},
        {"copy-not-utf8", QString::fromLatin1(valid).arg(QStringLiteral("utf-8")), "gr\xFC"},
        {"mark-missing", QString::fromLatin1(valid).arg(QStringLiteral("utf-8-bom")), "lade 1"},
        {"a-folder", QString::fromLatin1(valid).arg(QStringLiteral("utf-8")), std::nullopt},
    };
    const QString folder = TRecovery::Folder();
    ASSERT_TRUE(QDir().mkpath(folder));
    // A failed open ends only this lambda's call, not the loop that uses it.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile out(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    for (const Case& c : cases) {
        const QString id = QString::fromLatin1(c.name);
        // An empty QString gives an empty .json file.
        write(id + QStringLiteral(".json"), c.sidecar.toUtf8());
        if (c.copy) {
            write(id + QStringLiteral(".txt"), QByteArray::fromStdString(*c.copy));
        }
    }
    // A folder stands where the copy file of "a-folder" is expected.
    QDir().mkpath(folder + QStringLiteral("/a-folder.txt"));
    Window->Recovery().OfferCopies();
    EXPECT_TRUE(RestoreQuestions.isEmpty())
        << RestoreQuestions.join(QLatin1Char('\n')).toStdString();
    // Nothing offered also means nothing loaded: the editor stays empty.
    EXPECT_EQ(Window->Editor()->text(), QString());

    // A sound copy among them is still found; No throws it away.
    write(QStringLiteral("heil.json"),
          QString::fromLatin1(valid).arg(QStringLiteral("windows-1252")).toUtf8());
    write(QStringLiteral("heil.txt"), "lade 1\nend.");
    RestoreAnswer = QMessageBox::No;
    Window->Recovery().OfferCopies();
    // The question names the file from the sidecar and shows the written time as day, month, year,
    // hours and minutes, without the seconds.
    EXPECT_EQ(RestoreQuestions,
              QStringList{QStringLiteral("Ungespeicherte \u00C4nderungen von /x/prog.txt "
                                         "(02.01.2026 03:04) wiederherstellen?")});
    EXPECT_EQ(Window->Editor()->text(), QString());
    // Answering No deletes the sound copy, while the damaged pairs stay on disk, as the check on
    // not-json.txt shows.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/heil.txt")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/not-json.txt")));
}

} // namespace
} // namespace quarnel
