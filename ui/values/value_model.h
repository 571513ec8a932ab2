#pragma once
// The "Speicher"/"Wert" grid beside the console: six fixed rows for the
// registers and flags, then one row per stack cell. The interpreter's events
// only record values; Flush() writes the register rows whose text changed and
// reports the stack cells that may have changed, so a fast run costs one
// update per repaint instead of one per event.

#include "quarnel_stack.h"
#include "values/number_format.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace quarnel {

class TValueModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kAccumulatorRow = 0;
    static constexpr int kInstructionPointerRow = 1;
    static constexpr int kZeroFlagRow = 3;
    static constexpr int kSignFlagRow = 4;
    static constexpr int kFirstCellRow = 6;

    explicit TValueModel(QObject* parent = nullptr);

    // Appends rows with the value "0", named by their cell index, until
    // there is one for each of cells 0 .. count-1.
    void AddStackRows(std::int32_t count);

    void SetAccumulator(std::int32_t value);
    void SetInstructionPointer(std::int32_t value);
    void SetZeroFlag(bool value);
    void SetSignFlag(bool value);
    // Remembers the stack and which of its cells may have changed; nothing
    // is read until a view asks for a cell.
    void SetCells(const TQuarnelStack& stack, TStackChange change);
    // For a stack about to go: its cells show 0 from then on.
    void ForgetStack() { Stack = nullptr; }

    // Brings the shown texts up to date.
    void Flush();

    // Remembers every value as it is now and hides the highlight: what
    // changes from here on is what the next ShowChanges shows.
    void BeginChanges();
    // Highlights the rows whose value differs from the one BeginChanges saw.
    void ShowChanges();
    bool Changed(int row) const;

    void SetNumberFormat(TNumberFormat format);
    TNumberFormat NumberFormat() const { return Format; }

    QString Name(int row) const;
    // column: 1 for the value, 2 for the hexadecimal one beside it.
    QString Value(int row, int column = 1) const;
    // What a screen reader reads for a cell of the row.
    QString SpokenRow(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // A value is kept as the event gave it and turned into text on Flush.
    enum class TKind { Number, Flag, Text };
    struct TRow {
        QString Name;
        QString Shown;
        TKind Kind = TKind::Text;
        std::int64_t Pending = 0;
        bool Dirty = false;
        // What Shown says, to skip the text when nothing changed; flags start
        // with the designed "false", which no update writes.
        std::int64_t ShownValue = 0;
        bool ShownIsValue = false;
    };

    void Record(int row, std::int64_t value);
    std::int64_t Current(int row) const;
    QString Text(const TRow& row, int column) const;
    // How column 1 (the value) or 2 (the hexadecimal beside it) writes numbers.
    TNumberFormat ColumnFormat(int column) const;
    // Every row's background or texts are to be painted again.
    void AllChanged(const QList<int>& roles);

    // The register and flag rows; the cell rows follow them.
    std::vector<TRow> Rows;
    int CellRows = 0;
    // A cell row shows the stack's cell as it is when the view paints it: a
    // push moves every cell, and reading back only the rows on screen keeps
    // that cheap at a million cells. Before the first stack event every cell
    // is 0, as in a fresh stack.
    const TQuarnelStack* Stack = nullptr;
    int FirstDirtyCell = -1;
    int LastDirtyCell = -1;
    int FirstDirty = -1;
    int LastDirty = -1;

    TNumberFormat Format = TNumberFormat::Decimal;
    // What BeginChanges saw, and which cells may have changed since.
    bool ShowingChanges = false;
    std::array<std::int64_t, kFirstCellRow> BaselineRows{};
    std::vector<std::int32_t> BaselineCells;
    int FirstChangedCell = -1;
    int LastChangedCell = -1;
};

} // namespace quarnel
