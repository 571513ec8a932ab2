#include "values/value_view.h"

#include <QHeaderView>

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
    const std::size_t have = Rows.size() - kFirstCellRow;
    if (count <= 0 || static_cast<std::size_t>(count) <= have) {
        return;
    }
    const int first = static_cast<int>(Rows.size());
    beginInsertRows({}, first, kFirstCellRow + count - 1);
    Rows.reserve(kFirstCellRow + static_cast<std::size_t>(count));
    for (std::size_t i = have; i < static_cast<std::size_t>(count); ++i) {
        Rows.push_back({QString::number(i), QStringLiteral("0"), TKind::Number, 0, false, 0, true});
    }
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

void TValueModel::SetCells(const TQuarnelStack& stack) {
    Cells = &stack;
    CellsDirty = true;
}

void TValueModel::Flush() {
    if (CellsDirty) {
        CellsDirty = false;
        // A stack has as many cells as rows were added for it; should it
        // ever have more, the extra cells get rows named by their index.
        AddStackRows(Cells->Count());
        for (std::int32_t i = 0; i < Cells->Count(); ++i) {
            Record(kFirstCellRow + i, Cells->GetItem(i));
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

int TValueModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Rows.size());
}

int TValueModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant TValueModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
        return {};
    }
    const TRow& row = Rows[static_cast<std::size_t>(index.row())];
    return index.column() == 0 ? row.Name : row.Shown;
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
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setColumnWidth(0, 118);
    setColumnWidth(1, 59);
}

} // namespace quarnel
