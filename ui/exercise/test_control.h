#pragma once
// The Testen command: finds the test file that belongs to the open program,
// grades the editor's text against it after the syntax test, shows the
// results on the Tests page, and replays a failed case in the window.

#include "test_file.h"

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

private:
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
};

} // namespace quarnel
