#include "values/value_view.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace quarnel {

TValueModel::TValueModel(QObject* parent) : QAbstractTableModel(parent) {
    const auto number = TKind::Number;
    const auto flag = TKind::Flag;
    Rows = {
        {QStringLiteral("Akkumulator (EAX)"), QStringLiteral("0"), number, 0, false, 0, true},
        {QStringLiteral("InstructionPointer (EIP)"), QStringLiteral("0"), number, 0, false, 0,
         true},
        {QStringLiteral(" "), QString(), TKind::Text},
        {QStringLiteral("ZeroFlag (ZF)"), QStringLiteral("false"), flag},
        {QStringLiteral("SignFlag (SF)"), QStringLiteral("false"), flag},
        {QStringLiteral(" "), QString(), TKind::Text},
    };
}

void TValueModel::AddStackRows(std::int32_t count) {
    if (count <= CellRows) {
        return;
    }
    beginInsertRows({}, kFirstCellRow + CellRows, kFirstCellRow + count - 1);
    CellRows = count;
    endInsertRows();
}

void TValueModel::Record(int row, std::int64_t value) {
    TRow& target = Rows[static_cast<std::size_t>(row)];
    target.Pending = value;
    if (!target.Dirty) {
        target.Dirty = true;
        FirstDirty = FirstDirty < 0 ? row : std::min(FirstDirty, row);
        LastDirty = std::max(LastDirty, row);
    }
}

void TValueModel::SetAccumulator(std::int32_t value) {
    Record(kAccumulatorRow, value);
}

void TValueModel::SetInstructionPointer(std::int32_t value) {
    Record(kInstructionPointerRow, value);
}

void TValueModel::SetZeroFlag(bool value) {
    Record(kZeroFlagRow, value);
}

void TValueModel::SetSignFlag(bool value) {
    Record(kSignFlagRow, value);
}

void TValueModel::SetCells(const TQuarnelStack& stack, TStackChange change) {
    Stack = &stack;
    if (change.First > change.Last) {
        return;
    }
    FirstDirtyCell = FirstDirtyCell < 0 ? change.First : std::min(FirstDirtyCell, change.First);
    LastDirtyCell = std::max(LastDirtyCell, change.Last);
}

void TValueModel::Flush() {
    if (FirstDirtyCell >= 0) {
        // A stack has as many cells as rows were added for it; should it
        // ever have more, the extra cells get rows named by their index.
        AddStackRows(Stack->Count());
        const int first = kFirstCellRow + FirstDirtyCell;
        const int last = kFirstCellRow + std::min(LastDirtyCell, CellRows - 1);
        FirstDirtyCell = LastDirtyCell = -1;
        // One signal for the whole range: the view repaints the rows it
        // shows and reads back only their cells.
        if (first <= last) {
            emit dataChanged(index(first, 1), index(last, 1), {Qt::DisplayRole});
        }
    }
    if (FirstDirty < 0) {
        return;
    }
    int firstChanged = -1, lastChanged = -1;
    for (int row = FirstDirty; row <= LastDirty; ++row) {
        TRow& target = Rows[static_cast<std::size_t>(row)];
        if (!target.Dirty) {
            continue;
        }
        target.Dirty = false;
        if (target.ShownIsValue && target.ShownValue == target.Pending) {
            continue;
        }
        target.ShownValue = target.Pending;
        target.ShownIsValue = true;
        const QString text = target.Kind == TKind::Flag ? (target.Pending ? QStringLiteral("True")
                                                                          : QStringLiteral("False"))
                                                        : QString::number(target.Pending);
        if (text != target.Shown) {
            target.Shown = text;
            firstChanged = firstChanged < 0 ? row : firstChanged;
            lastChanged = row;
        }
    }
    FirstDirty = LastDirty = -1;
    if (firstChanged >= 0) {
        emit dataChanged(index(firstChanged, 1), index(lastChanged, 1), {Qt::DisplayRole});
    }
}

QString TValueModel::Name(int row) const {
    return row < kFirstCellRow ? Rows[static_cast<std::size_t>(row)].Name
                               : QString::number(row - kFirstCellRow);
}

QString TValueModel::Value(int row) const {
    if (row < kFirstCellRow) {
        return Rows[static_cast<std::size_t>(row)].Shown;
    }
    const int cell = row - kFirstCellRow;
    return Stack && cell < Stack->Count() ? QString::number(Stack->GetItem(cell))
                                          : QStringLiteral("0");
}

int TValueModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFirstCellRow + CellRows;
}

int TValueModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

Qt::ItemFlags TValueModel::flags(const QModelIndex& index) const {
    // The names are a fixed column: they label the values and cannot be
    // selected on their own.
    if (index.isValid() && index.column() == 0) {
        return Qt::ItemIsEnabled;
    }
    return QAbstractTableModel::flags(index);
}

QVariant TValueModel::data(const QModelIndex& index, int role) const {
    if (index.isValid() && index.column() == 0 && role == Qt::BackgroundRole) {
        return QGuiApplication::palette().brush(QPalette::Button); // the fixed-column colour
    }
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
        return {};
    }
    return index.column() == 0 ? Name(index.row()) : Value(index.row());
}

QVariant TValueModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    return section == 0 ? QStringLiteral("Speicher") : QStringLiteral("Wert");
}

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
}

void TValueView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        FitToFont();
    }
}

void TValueView::FitToFont() {
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // Wide enough for the longest name and the longest number in the fonts
    // this machine has; measured, not counted over a million rows.
    const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
    setColumnWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("InstructionPointer (EIP)")) +
                          margin);
    setColumnWidth(1, fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")) + margin);
}

void TValueView::AddStackRows(std::int32_t count) {
    auto* values = static_cast<TValueModel*>(model());
    const int nameWidth = columnWidth(0);
    const int valueWidth = columnWidth(1);
    // setModel() leaves the old selection model to its caller.
    QItemSelectionModel* selection = selectionModel();
    setModel(nullptr);
    delete selection;
    values->AddStackRows(count);
    selection = selectionModel();
    setModel(values);
    delete selection;
    setColumnWidth(0, nameWidth);
    setColumnWidth(1, valueWidth);
}

int TValueView::FittingWidth() const {
    return columnWidth(0) + columnWidth(1) + verticalScrollBar()->sizeHint().width() +
           2 * frameWidth();
}

} // namespace quarnel
