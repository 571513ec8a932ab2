/*
 * Holds the registers, flags and stack cells for a table view and keeps updates cheap. The setters
 * and SetCells only record values or cell ranges, and Flush turns them into one dataChanged per
 * group. Register rows cache their text, while cell rows read the remembered stack whenever the
 * view asks. A second pair of cell bounds, together with the baselines BeginChanges saves, lets
 * Changed tell which rows ShowChanges highlights.
 */
#include "values/value_model.h"

#include "common/colour_scheme.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace quarnel {

// The order must match the row constants: accumulator, EIP, spacer, ZF, SF, spacer, six rows as
// kFirstCellRow expects. Number rows start with ShownIsValue and value 0, matching their "0";
// flags do not, so their first Flush writes "False" over "false".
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
    // Rows are only ever added; a smaller or equal count leaves them as they are.
    if (count <= CellRows) {
        return;
    }
    // Example: with 0 cell rows and count 3, rows 6 to 8 are inserted.
    beginInsertRows({}, kFirstCellRow + CellRows, kFirstCellRow + count - 1);
    CellRows = count;
    endInsertRows();
}

void TValueModel::Record(int row, std::int64_t value) {
    TRow& target = Rows[static_cast<std::size_t>(row)];
    target.Pending = value;
    // Only the first Record after a Flush widens the dirty range; later ones just replace Pending.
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
    // Two ranges grow here. The changed range serves the highlight and lasts until BeginChanges;
    // the dirty range serves repainting and lasts until Flush.
    FirstChangedCell =
        FirstChangedCell < 0 ? change.First : std::min(FirstChangedCell, change.First);
    LastChangedCell = std::max(LastChangedCell, change.Last);
    FirstDirtyCell = FirstDirtyCell < 0 ? change.First : std::min(FirstDirtyCell, change.First);
    LastDirtyCell = std::max(LastDirtyCell, change.Last);
}

void TValueModel::Flush() {
    if (FirstDirtyCell >= 0) {
        // A stack has as many cells as rows were added for it; should it
        // ever have more, the extra cells get rows named by their index.
        AddStackRows(Stack->Count());
        const int first = kFirstCellRow + FirstDirtyCell;
        // The clamp drops cells past the last row; if even the first is past it, first exceeds
        // last and no signal is sent.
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
        // A row recorded again with the value already shown needs no new text.
        if (target.ShownIsValue && target.ShownValue == target.Pending) {
            continue;
        }
        target.ShownValue = target.Pending;
        target.ShownIsValue = true;
        const QString text = Text(target, 1);
        // Only rows whose text differs widen the range, which also covers the rows between them:
        // changes in rows 0 and 4 report rows 0 to 4.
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

QString TValueModel::Text(const TRow& row, int column) const {
    // Flags have text only in column 1, so the hexadecimal column stays empty for them.
    if (row.Kind == TKind::Flag) {
        return column == 1 ? (row.ShownValue ? QStringLiteral("True") : QStringLiteral("False"))
                           : QString();
    }
    return FormatNumber(row.ShownValue, ColumnFormat(column));
}

TNumberFormat TValueModel::ColumnFormat(int column) const {
    if (column == 2) {
        return TNumberFormat::Hexadecimal;
    }
    // In Both, column 1 is decimal and column 2 carries the hexadecimal.
    return Format == TNumberFormat::Both ? TNumberFormat::Decimal : Format;
}

std::int64_t TValueModel::Current(int row) const {
    const TRow& target = Rows[static_cast<std::size_t>(row)];
    // An unflushed value counts as current, so the baseline and the highlight see the latest
    // Record.
    return target.Dirty ? target.Pending : target.ShownValue;
}

void TValueModel::BeginChanges() {
    for (int row = 0; row < kFirstCellRow; ++row) {
        BaselineRows[static_cast<std::size_t>(row)] = Current(row);
    }
    if (Stack) {
        Stack->CopyTo(BaselineCells);
    } else {
        BaselineCells.clear(); // a fresh stack: every cell 0
    }
    FirstChangedCell = LastChangedCell = -1;
    if (ShowingChanges) {
        ShowingChanges = false;
        // Colours are repainted only if a highlight was on.
        AllChanged({Qt::BackgroundRole, Qt::ForegroundRole});
    }
}

void TValueModel::ShowChanges() {
    ShowingChanges = true;
    AllChanged({Qt::BackgroundRole, Qt::ForegroundRole});
}

bool TValueModel::Changed(int row) const {
    if (!ShowingChanges || row < 0) {
        return false;
    }
    if (row < kFirstCellRow) {
        return Rows[static_cast<std::size_t>(row)].Kind != TKind::Text &&
               Current(row) != BaselineRows[static_cast<std::size_t>(row)];
    }
    const int cell = row - kFirstCellRow;
    // A cell outside the changed range, or past the stack's end, is never highlighted.
    if (!Stack || cell < FirstChangedCell || cell > LastChangedCell || cell >= Stack->Count()) {
        return false;
    }
    const auto slot = static_cast<std::size_t>(cell);
    // Cells beyond the saved baseline, which after a cleared baseline means every cell, are
    // compared with 0.
    const std::int32_t before = slot < BaselineCells.size() ? BaselineCells[slot] : 0;
    return Stack->GetItem(cell) != before;
}

void TValueModel::SetNumberFormat(TNumberFormat format) {
    if (format == Format) {
        return;
    }
    const bool hadHex = Format == TNumberFormat::Both;
    const bool hasHex = format == TNumberFormat::Both;
    // Column 2 exists only in Both. The begin call therefore comes while Format still gives the
    // old column count, and the end call after it gives the new one. Going from Decimal to
    // Hexadecimal moves no column.
    if (hadHex && !hasHex) {
        beginRemoveColumns({}, 2, 2);
    } else if (!hadHex && hasHex) {
        beginInsertColumns({}, 2, 2);
    }
    Format = format;
    if (hadHex != hasHex) {
        hasHex ? endInsertColumns() : endRemoveColumns();
    }
    // Flag rows keep their True or False, and rows never flushed get their text on the next Flush.
    for (TRow& row : Rows) {
        if (row.Kind == TKind::Number && row.ShownIsValue) {
            row.Shown = Text(row, 1);
        }
    }
    AllChanged({Qt::DisplayRole});
}

void TValueModel::AllChanged(const QList<int>& roles) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), roles);
}

QString TValueModel::Name(int row) const {
    return row < kFirstCellRow ? Rows[static_cast<std::size_t>(row)].Name
                               : QString::number(row - kFirstCellRow);
}

QString TValueModel::Value(int row, int column) const {
    if (row < kFirstCellRow) {
        const TRow& target = Rows[static_cast<std::size_t>(row)];
        // Column 2 is written from the cached value, so it is empty for spacers and for rows with
        // no value shown yet.
        return column == 1 ? target.Shown : target.ShownIsValue ? Text(target, 2) : QString();
    }
    const int cell = row - kFirstCellRow;
    // With no stack, or past its end, a cell shows 0.
    const std::int32_t value = Stack && cell < Stack->Count() ? Stack->GetItem(cell) : 0;
    return FormatNumber(value, ColumnFormat(column));
}

int TValueModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFirstCellRow + CellRows;
}

int TValueModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : (Format == TNumberFormat::Both ? 3 : 2);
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
    // The highlight colour takes precedence over the fixed-column colour of the names.
    if (index.isValid() && role == Qt::BackgroundRole) {
        if (Changed(index.row())) {
            return QBrush(ColoursFor(QGuiApplication::palette()).ChangedValue);
        }
        if (index.column() == 0) {
            // the fixed-column colour
            return QGuiApplication::palette().brush(QPalette::Button);
        }
        return {};
    }
    if (index.isValid() && role == Qt::ForegroundRole) {
        if (Changed(index.row())) {
            return QBrush(ColoursFor(QGuiApplication::palette()).ChangedValueText);
        }
        return {};
    }
    if (index.isValid() && role == Qt::AccessibleTextRole) {
        return SpokenRow(index.row(), index.column());
    }
    if (!index.isValid() || role != Qt::DisplayRole) {
        return {};
    }
    return index.column() == 0 ? Name(index.row()) : Value(index.row(), index.column());
}

// A screen reader moving through the list hears a row whole, whichever of
// its cells it stands on: the name, the value, and whether the last step
// changed it.
QString TValueModel::SpokenRow(int row, int column) const {
    if (row < kFirstCellRow && Rows[static_cast<std::size_t>(row)].Kind == TKind::Text) {
        return {}; // a spacer row
    }
    const QString name =
        row < kFirstCellRow ? Name(row) : QStringLiteral("Zelle %1").arg(row - kFirstCellRow);
    // On the name column the value read is column 1's; on the hexadecimal column it is that
    // column's own.
    QString spoken = name + QLatin1Char(' ') + Value(row, column == 2 ? 2 : 1);
    if (Changed(row)) {
        spoken += QStringLiteral(", ge\u00E4ndert");
    }
    return spoken;
}

QVariant TValueModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    return section == 0   ? QStringLiteral("Speicher")
           : section == 1 ? QStringLiteral("Wert")
                          : QStringLiteral("Hex");
}

} // namespace quarnel
