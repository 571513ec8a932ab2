/*
 * Shows the value model as a read-only table whose row height and column widths are measured from
 * the current font. They are measured again on font changes and when the hexadecimal column
 * appears. Stack rows are added with the model detached.
 */
#include "values/value_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace quarnel {

TValueView::TValueView(TValueModel* model, QWidget* parent) : QTableView(parent) {
    setModel(model);
    setObjectName(QStringLiteral("ValueView"));
    setAccessibleName(QStringLiteral("Speicher"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(true);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    FitToFont();
    // A newly inserted column 2 needs its width set.
    connect(model, &QAbstractItemModel::columnsInserted, this, &TValueView::FitToFont);
}

void TValueView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        FitToFont();
    }
}

void TValueView::FitToFont() {
    // Rows are four pixels taller than a line of the font.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // Wide enough for the longest name and the longest number in the fonts
    // this machine has; measured, not counted over a million rows.
    setColumnWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("InstructionPointer (EIP)")) +
                          Margin());
    // A hexadecimal number of the widest digit: in most fonts "0" is wider
    // than "F".
    int hexDigit = 0;
    for (const QChar digit : QStringLiteral("0123456789ABCDEF")) {
        hexDigit = std::max(hexDigit, fontMetrics().horizontalAdvance(digit));
    }
    // Eight digits after "$", as FormatNumber writes them.
    const int hex = fontMetrics().horizontalAdvance(QLatin1Char('$')) + 8 * hexDigit;
    // The value column fits both the longest 32-bit decimal and a hex number, since Hexadecimal
    // mode writes hex there.
    const int decimal = fontMetrics().horizontalAdvance(QStringLiteral("-2147483648"));
    setColumnWidth(1, std::max(decimal, hex) + Margin());
    if (model() && model()->columnCount() > 2) {
        setColumnWidth(2, hex + Margin());
    }
}

int TValueView::Margin() const {
    return 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
}

void TValueView::AddStackRows(std::int32_t count) {
    auto* values = static_cast<TValueModel*>(model());
    std::vector<int> widths;
    for (int column = 0; column < values->columnCount(); ++column) {
        widths.push_back(columnWidth(column));
    }
    // setModel() leaves the old selection model to its caller.
    QItemSelectionModel* selection = selectionModel();
    // Each setModel call installs a new selection model, so the one it replaces is deleted after
    // each call.
    setModel(nullptr);
    delete selection;
    values->AddStackRows(count);
    selection = selectionModel();
    setModel(values);
    delete selection;
    // The widths saved before detaching are put back once the model is attached again.
    for (int column = 0; column < static_cast<int>(widths.size()); ++column) {
        setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
    }
}

int TValueView::FittingWidth() const {
    // Room for the vertical scroll bar and the frame on both sides, plus every column.
    int width = verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    for (int column = 0; column < model()->columnCount(); ++column) {
        width += columnWidth(column);
    }
    return width;
}

} // namespace quarnel
