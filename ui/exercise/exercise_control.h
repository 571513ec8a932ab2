#pragma once
// The Testen command: finds the test file that belongs to the open program,
// grades the editor's text against it after the syntax test, shows the
// results on the Tests page, and replays a failed case in the window. An
// exercise that names its own mnemonic set puts it in effect while its
// program is open.

#include "exercise_file.h"
#include "syntax.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quarnel {

class TCodeEditor;
class TDocument;
class TRunControl;
class TSyntax;
class TTestPage;

class TTestControl : public QObject {
    Q_OBJECT
public:
    // The dialog for a test file when none lies beside the program: the
    // chosen path, or nothing when cancelled. Tests replace it.
    static std::function<std::optional<QString>(QWidget* parent)> ChooseTestFile;

    TTestControl(TSyntax& syntax, TDocument& document, TCodeEditor* editor, TRunControl& run,
                 TTestPage* page, std::function<void()> showPage, QWidget* window);

    void Test();
    // Runs the failed case in the window with its numbers typed in.
    void Replay(int caseIndex);

    // The test file for a program: the one of the same name beside it, else
    // the one chosen for it before, else nothing.
    static QString TestFileFor(const QString& program);

    // Another program in the editor (empty: New, or none opened): the
    // window's own mnemonic set again, then the task and the set of the
    // program's exercise, without bringing the Tests page to the front (a
    // fault in its test file shows when testing, an unusable set on the
    // page beside the task). A step sequence keeps its set until it ends.
    void FollowProgram(const QString& program);
    // The same for the untitled program of an exercise opened by its test
    // file: Testen uses that file, and saving the program remembers it.
    void FollowExercise(const QString& testFile);

signals:
    // Another mnemonic set is in effect: the exercise's file, or empty for
    // the window's own.
    void syntaxChanged(const QString& exerciseFile);

private:
    void Follow(const QString& program, const QString& testFile);
    void EnterExercise(const QString& testFile);
    // The untitled program of an exercise was saved under a name.
    void RememberExercise(const QString& program);
    void LeaveExercise();
    // Puts the mnemonic set the test file names in effect (or the window's
    // own when it names none); the German reason when the named one cannot
    // be used, and then the set in effect stays.
    std::optional<QString> UseExerciseSyntax(const QString& testFile, const TTestFile& tests);
    // Asks for a test file and remembers it for the program.
    QString ChooseAndRemember(const QString& program);

    TSyntax& FSyntax;
    TDocument& FDocument;
    TCodeEditor* FEditor;
    TRunControl& FRun;
    TTestPage* FPage;
    std::function<void()> FShowPage;
    QWidget* FWindow;
    TTestFile FTests; // of the last Test, for a replay
    // The window's own set while an exercise's is in effect.
    std::optional<TSyntax> FOwnSyntax;
    // The program (or exercise) to follow once the run in progress is over.
    struct TFollow {
        QString Program;
        QString TestFile;
    };
    std::optional<TFollow> FPending;
};

} // namespace quarnel
