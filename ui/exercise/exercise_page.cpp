/*
 * Builds the Tests page and fills it from grading results. It holds a task label, a summary label,
 * and a vertical splitter with the case table above and a difference label and two-column
 * comparison table below. ShowResults stores copies of the test file and the result, writes one
 * row per case result and selects the first failure. Every change of the current row calls
 * ShowCase, which fills the comparison from those stored copies. ShowMessage and ShowTask clear
 * the stored copies and the rows, so neither a selection nor a double-click can act on stale
 * results. Hidden cases never show their lines or their message.
 */
#include "exercise/exercise_page.h"

#include "common/colour_scheme.h"
#include "common/qt_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quarnel {

namespace {

// Tables are read-only and select one whole row at a time. They have no row numbers, and their
// last column takes the remaining width.
QTableWidget* NewTable(const QString& name, const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QTableWidgetItem* Cell(const QString& text) {
    return new QTableWidgetItem(text);
}

// Trace lines hold TABs; the table shows them as the comparison sees them.
QString Shown(const std::string& line) {
    // Decodes the line from CP1252 and turns each tab into a single space.
    return FromCp1252(line).replace(QLatin1Char('\t'), QLatin1Char(' '));
}

} // namespace

TTestPage::TTestPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TestPage"));
    FTask = new QLabel;
    FTask->setObjectName(QStringLiteral("TestTask"));
    FTask->setWordWrap(true);
    FTask->setTextFormat(Qt::PlainText);
    FTask->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FTask->hide();
    FSummary = new QLabel;
    FSummary->setObjectName(QStringLiteral("TestSummary"));
    FSummary->setWordWrap(true);
    FSummary->setText(QString::fromUtf8("Testen (Umschalt+F9) wendet die Testfälle der Aufgabe auf "
                                        "das Programm an."));
    FCases = NewTable(QStringLiteral("TestCases"),
                      {QString(), QStringLiteral("Fall"), QStringLiteral("Ergebnis")});
    // The unnamed first column is only as wide as its pass or fail mark.
    FCases->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    FDifference = new QLabel;
    FDifference->setObjectName(QStringLiteral("TestDifference"));
    FDifference->setWordWrap(true);
    FComparison = NewTable(QStringLiteral("TestComparison"),
                           {QStringLiteral("Erwartet"), QStringLiteral("Erhalten")});
    FComparison->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto* lower = new QWidget;
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(FDifference);
    lowerLayout->addWidget(FComparison);
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(FCases);
    splitter->addWidget(lower);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(FTask);
    layout->addWidget(FSummary);
    layout->addWidget(splitter, 1);

    // The new row arrives as the first argument. A cleared table gives -1, which ShowCase treats
    // as no case.
    connect(FCases, &QTableWidget::currentCellChanged, this, [this](int row) { ShowCase(row); });
    connect(FCases, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        // A replay of a hidden case would type its inputs and show its output.
        if (row >= 0 && row < static_cast<int>(FResult.Cases.size()) &&
            !FResult.Cases[row].Passed && FTests.Cases[row].Visible) {
            emit replayRequested(row);
        }
    });
}

void TTestPage::ShowResults(const QString& testFile, const TTestFile& tests,
                            const TSubmissionResult& result) {
    // Copies are kept for ShowCase and for the double-click check.
    FTests = tests;
    FResult = result;
    SetTask(tests);
    FSummary->setText(QString::fromUtf8("%1: %2 von %3 Fällen bestanden. Doppelklick auf einen "
                                        "nicht bestandenen Fall führt ihn im Fenster aus.")
                          .arg(testFile)
                          .arg(result.PassedCount())
                          .arg(result.Cases.size()));
    // Clearing to zero rows first drops the previous items before the new count is set.
    FCases->setRowCount(0);
    FCases->setRowCount(static_cast<int>(result.Cases.size()));
    int firstFailed = -1;
    for (int row = 0; row < FCases->rowCount(); ++row) {
        const TCaseResult& c = result.Cases[row];
        auto* mark = Cell(c.Passed ? QString::fromUtf8("✔") : QString::fromUtf8("✘"));
        // The colours come from the current palette, so the marks follow a light or dark scheme.
        const TColourScheme colours = ColoursFor(palette());
        mark->setForeground(c.Passed ? colours.Passed : colours.Failed);
        mark->setToolTip(c.Passed ? QStringLiteral("bestanden")
                                  : QStringLiteral("nicht bestanden"));
        FCases->setItem(row, 0, mark);
        FCases->setItem(row, 1, Cell(FromCp1252(tests.Cases[row].Name)));
        FCases->setItem(
            row, 2,
            Cell(c.Passed ? QStringLiteral("bestanden") : QStringLiteral("nicht bestanden")));
        // Example: with results pass, fail, fail, firstFailed becomes 1 and stays there.
        if (!c.Passed && firstFailed < 0) {
            firstFailed = row;
        }
    }
    // The first failure is what the student wants to see.
    FCases->setCurrentCell(firstFailed >= 0 ? firstFailed : 0, 1);
    ShowCase(FCases->currentRow());
}

void TTestPage::SetTask(const TTestFile& tests) {
    QStringList task;
    for (const std::string& line : tests.Task) {
        task << FromCp1252(line);
    }
    // Task lines are decoded from CP1252 and joined with line breaks.
    FTask->setText(task.join(QLatin1Char('\n')));
    // A test file without a task hides the label.
    FTask->setVisible(!task.isEmpty());
}

void TTestPage::ShowTask(const TTestFile& tests, const QString& message) {
    // ShowMessage hides the task label, so SetTask must come after it to show the task again.
    ShowMessage(message);
    SetTask(tests);
}

void TTestPage::ShowMessage(const QString& message) {
    // Clears the stored copies, so a later double-click or selection finds no case.
    FTests = {};
    FResult = {};
    FSummary->setText(message);
    FTask->hide();
    FCases->setRowCount(0);
    ShowCase(-1);
}

void TTestPage::ShowCase(int row) {
    // The comparison is emptied first, so every path out of ShowCase leaves no old lines behind.
    FComparison->setRowCount(0);
    if (row < 0 || row >= static_cast<int>(FResult.Cases.size())) {
        FDifference->clear();
        return;
    }
    const TCaseResult& result = FResult.Cases[row];
    const TTestCase& testCase = FTests.Cases[row];
    // A hidden case shows only whether it passed.
    if (!testCase.Visible) {
        // The teacher keeps this case's lines; the difference would tell them.
        FDifference->setText(result.Passed
                                 ? QStringLiteral("bestanden")
                                 : QString::fromUtf8("nicht bestanden (verborgener Fall)"));
        return;
    }
    // A failed case shows the message from its result.
    FDifference->setText(result.Passed ? QStringLiteral("bestanden") : FromCp1252(result.Message));
    const auto& expected = testCase.Expected;
    const auto& actual = result.Actual;
    // Example: 3 expected lines and 5 actual lines give 5 rows, with the expected cells of rows 3
    // and 4 left empty.
    const std::size_t rows = std::max(expected.size(), actual.size());
    FComparison->setRowCount(static_cast<int>(rows));
    for (std::size_t i = 0; i < rows; ++i) {
        const int r = static_cast<int>(i);
        FComparison->setItem(r, 0, Cell(i < expected.size() ? Shown(expected[i]) : QString()));
        FComparison->setItem(r, 1, Cell(i < actual.size() ? Shown(actual[i]) : QString()));
        // A case without expected lines shows the output only for reference.
        if (RowDiffers(testCase, actual, i)) {
            FComparison->item(r, 1)->setBackground(ColoursFor(palette()).Mismatch);
        }
    }
}

} // namespace quarnel
