#pragma once
// The Tests page beside Code and Console: one row per case of the test file
// with its mark, and for the chosen case the expected and the actual lines
// side by side.

#include "exercise_file.h"
#include "submission.h"

#include <QWidget>

class QLabel;
class QTableWidget;

namespace quarnel {

class TTestPage : public QWidget {
    Q_OBJECT
public:
    explicit TTestPage(QWidget* parent = nullptr);

    // testFile: the name shown above the rows.
    void ShowResults(const QString& testFile, const TTestFile& tests,
                     const TSubmissionResult& result);
    // A test file that could not be read, or a program that failed its
    // syntax test: the message instead of any rows.
    void ShowMessage(const QString& message);
    // The task of an exercise just opened, before any test: no rows yet;
    // message instead of the summary (why its mnemonic set cannot be used).
    void ShowTask(const TTestFile& tests, const QString& message = {});

    QTableWidget* Cases() const { return FCases; }
    QTableWidget* Comparison() const { return FComparison; }
    QLabel* Summary() const { return FSummary; }
    // The exercise's task, hidden when the test file has none.
    QLabel* Task() const { return FTask; }
    QLabel* Difference() const { return FDifference; }

signals:
    // A failed case was double-clicked.
    void replayRequested(int caseIndex);

private:
    void ShowCase(int row);
    void SetTask(const TTestFile& tests);

    QLabel* FTask;
    QLabel* FSummary;
    QTableWidget* FCases;
    QLabel* FDifference;
    QTableWidget* FComparison;
    TTestFile FTests;
    TSubmissionResult FResult;
};

} // namespace quarnel
