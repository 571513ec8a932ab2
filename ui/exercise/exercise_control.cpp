/*
 * Follows the program or exercise open in the document and runs the Testen command. When a test
 * file names its own mnemonic set, that set replaces the window's set in FSyntax, and the window's
 * set is kept in FOwnSyntax until LeaveExercise puts it back. A change of program that arrives
 * while a run is in progress is stored in FPending and carried out once the run state leaves
 * progress. Test reads the test file, applies its set, requires a passing syntax test and then
 * grades the editor's lines, keeping the test file in FTests for Replay. Settings remember the
 * test file chosen for a named program, while an untitled program keeps it as the document's
 * exercise until it is saved under a name.
 */
#include "exercise/exercise_control.h"

#include "common/qt_text.h"
#include "common/vector_state.h"
#include "common/workbench_settings.h"
#include "document/document.h"
#include "editor/code_editor.h"
#include "exercise/exercise_page.h"
#include "exercise_syntax.h"
#include "file_io.h"
#include "run/run_control.h"
#include "submission.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace quarnel {

// The default chooser is a non-native open dialog filtered to the test file extension. A cancelled
// dialog returns an empty path, which becomes nullopt.
std::function<std::optional<QString>(QWidget*)> TTestControl::ChooseTestFile =
    [](QWidget* parent) -> std::optional<QString> {
    const QString path =
        QFileDialog::getOpenFileName(parent, QStringLiteral("Testdatei wählen"), {},
                                     QStringLiteral("Testdateien (*%1);;Alle Dateien (*)")
                                         .arg(QLatin1String(kTestFileExtension)),
                                     nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
};

TTestControl::TTestControl(TSyntax& syntax, TDocument& document, TCodeEditor* editor,
                           TRunControl& run, TTestPage* page, std::function<void()> showPage,
                           QWidget* window)
    : QObject(window), FSyntax(syntax), FDocument(document), FEditor(editor), FRun(run),
      FPage(page), FShowPage(std::move(showPage)), FWindow(window) {
    // A failed case double-clicked on the page comes back here to be run again in the window.
    connect(page, &TTestPage::replayRequested, this, &TTestControl::Replay);
    // The interpreter reads the mnemonics while it runs.
    connect(&run, &TRunControl::stateChanged, this, [this](TRunState state) {
        // The stored request is copied and cleared before Follow runs, because Follow may store a
        // new request if a run is in progress again.
        if (!InProgress(state) && FPending) {
            const TFollow pending = *FPending;
            FPending.reset();
            Follow(pending.Program, pending.TestFile);
        }
    });
    connect(&document, &TDocument::exerciseOpened, this, &TTestControl::FollowExercise);
    // A recovered untitled program comes back with its exercise.
    connect(&document, &TDocument::recovered, this, [this](const QString& program) {
        // An untitled document has no program path, so only the exercise that was recovered with
        // it decides.
        Follow(FDocument.Untitled() ? QString() : program, FDocument.Exercise());
    });
    // Saving the untitled program under a name moves its exercise into the settings for that name.
    connect(&document, &TDocument::savedUnder, this, &TTestControl::RememberExercise);
}

void TTestControl::FollowProgram(const QString& program) {
    Follow(program, {});
}

void TTestControl::FollowExercise(const QString& testFile) {
    Follow({}, testFile);
}

void TTestControl::Follow(const QString& program, const QString& testFile) {
    // During a run, only the latest request is kept, because each call overwrites FPending.
    if (InProgress(FRun.State())) {
        FPending = TFollow{program, testFile};
        return;
    }
    // The window's own set comes back first. The exercise is then set to testFile, and an empty
    // testFile clears it. For example, FollowProgram("a.q") clears the exercise and looks up
    // TestFileFor("a.q").
    LeaveExercise();
    FDocument.SetExercise(testFile);
    const QString path = testFile.isEmpty() ? TestFileFor(program) : testFile;
    if (!path.isEmpty()) {
        EnterExercise(path);
    }
}

void TTestControl::RememberExercise(const QString& program) {
    // Only an exercise attached to the untitled program is remembered. A named program finds its
    // file again through the settings.
    if (FDocument.Exercise().isEmpty()) {
        return;
    }
    // Found again when the program is opened later, unless a test file of
    // its own name lies beside it.
    TWorkbenchSettings().SetTestFile(program, QFileInfo(FDocument.Exercise()).absoluteFilePath());
    FDocument.SetExercise({});
}

QString TTestControl::TestFileFor(const QString& program) {
    // An empty program, such as an untitled one, has no test file to look up.
    if (program.isEmpty()) {
        return {};
    }
    const QFileInfo info(program);
    // Example: for /x/ab.q the file looked for is /x/ab followed by kTestFileExtension.
    // completeBaseName strips only the last suffix, so a.b.q gives a.b.
    const QString beside =
        info.dir().filePath(info.completeBaseName() + QLatin1String(kTestFileExtension));
    if (QFileInfo::exists(beside)) {
        return beside;
    }
    const QString chosen = TWorkbenchSettings().TestFile(program);
    // A remembered path whose file no longer exists gives nothing.
    return !chosen.isEmpty() && QFileInfo::exists(chosen) ? chosen : QString();
}

std::optional<QString> TTestControl::UseExerciseSyntax(const QString& testFile,
                                                       const TTestFile& tests) {
    // The set is loaded into a separate TSyntax, so a failure leaves FSyntax untouched and only
    // the German reason is returned.
    TSyntax loaded;
    std::optional<std::string> source;
    try {
        source = LoadExerciseSyntax(loaded, QFile::encodeName(testFile).toStdString(), tests);
    } catch (const std::exception& e) {
        return QString::fromUtf8("Der Befehlssatz der Aufgabe ist nicht verwendbar: %1\n\n"
                                 "Es gilt weiter der bisherige Befehlssatz.")
            .arg(ErrorText(e));
    }
    // No source means the test file names no set, so the window's own set comes back.
    if (!source) {
        LeaveExercise();
        return std::nullopt;
    }
    // Only the first set replaced is saved as the window's own. Moving from one exercise to
    // another therefore never saves an exercise's set in its place.
    if (!FOwnSyntax) {
        FOwnSyntax = FSyntax;
    }
    FSyntax = loaded;
    emit syntaxChanged(QFile::decodeName(source->c_str()));
    return std::nullopt;
}

void TTestControl::LeaveExercise() {
    // Nothing to do when no exercise set is in effect.
    if (!FOwnSyntax) {
        return;
    }
    FSyntax = *FOwnSyntax;
    FOwnSyntax.reset();
    emit syntaxChanged({});
}

void TTestControl::EnterExercise(const QString& testFile) {
    TTestFile tests;
    try {
        tests = ReadTestFile(testFile.toStdString());
    } catch (const std::exception&) {
        return; // Testen tells what is wrong with it
    }
    // The task is the student's to read even when the set cannot be used.
    const std::optional<QString> problem = UseExerciseSyntax(testFile, tests);
    // The page is changed only when there is a reason or a task to show, and it is not brought to
    // the front.
    if (problem || !tests.Task.empty()) {
        FPage->ShowTask(tests, problem.value_or(QString()));
    }
}

QString TTestControl::ChooseAndRemember(const QString& program) {
    const std::optional<QString> chosen = ChooseTestFile(FWindow);
    // A cancelled or empty choice remembers nothing and makes Test stop.
    if (!chosen || chosen->isEmpty()) {
        return {};
    }
    if (!program.isEmpty()) {
        TWorkbenchSettings().SetTestFile(program, QFileInfo(*chosen).absoluteFilePath());
    } else {
        // An untitled program keeps it as its exercise: its next Testen
        // asks no more, and saving it under a name remembers the file.
        FDocument.SetExercise(*chosen);
    }
    return *chosen;
}

void TTestControl::Test() {
    // Test does nothing unless the current run state allows it.
    if (!RunActionsFor(FRun.State()).Test) {
        return;
    }
    const QString program = FDocument.Untitled() ? QString() : FDocument.FileName();
    // An exercise attached to the document takes precedence over a lookup by program name.
    QString path = FDocument.Exercise().isEmpty() ? TestFileFor(program) : FDocument.Exercise();
    if (path.isEmpty()) {
        path = ChooseAndRemember(program);
        if (path.isEmpty()) {
            return;
        }
    }
    try {
        // The file read is kept in FTests so Replay can use its cases later.
        FTests = ReadTestFile(path.toStdString());
    } catch (const std::exception& e) {
        // TTestFileError and TFileError: the teacher's file is at fault,
        // and nothing runs.
        FTests = {};
        FPage->ShowMessage(FromCp1252(e.what()));
        FShowPage();
        return;
    }
    if (const std::optional<QString> problem = UseExerciseSyntax(path, FTests)) {
        FPage->ShowTask(FTests, *problem);
        // FTests is cleared when the set cannot be used, so no case can be replayed against it.
        FTests = {};
        FShowPage();
        return;
    }
    // After the syntax test, as a run; its messages go to the error list.
    if (!FRun.CheckSyntax()) {
        FPage->ShowMessage(QString::fromUtf8("Der Syntaxtest ist nicht bestanden; die Fehlerliste "
                                             "nennt die Fehler. Getestet wird erst danach."));
        return;
    }
    ClearUpperVectorState();
    // Grading uses the editor's current lines and the set now in effect, which may be the
    // exercise's.
    const TSubmissionResult result = GradeProgram(FEditor->Lines(), FSyntax, FTests);
    FPage->ShowResults(QFileInfo(path).fileName(), FTests, result);
    FShowPage();
}

void TTestControl::Replay(int caseIndex) {
    // Only a visible case within range is replayed, and only while the run state allows Run.
    if (caseIndex < 0 || caseIndex >= static_cast<int>(FTests.Cases.size()) ||
        !FTests.Cases[caseIndex].Visible || !RunActionsFor(FRun.State()).Run) {
        return;
    }
    const TTestCase& testCase = FTests.Cases[caseIndex];
    // The label line written before the replay names the case in the console.
    FRun.Replay(testCase.Inputs, "--- Test: Fall \x84" + testCase.Name + "\x93 ---");
}

} // namespace quarnel
