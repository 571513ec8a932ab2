#pragma once
// The "Speicher"/"Wert" grid beside the console: six fixed rows for the
// registers and flags, then one row per stack cell. The interpreter's events
// only record values; Flush() writes the rows whose text changed, so a fast
// run costs one update per repaint instead of one per event.

#include <QAbstractTableModel>
#include <QString>
#include <QTableView>

#include "quarnel_stack.h"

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
    void SetCells(const TQuarnelStack& stack);

    // Brings the shown texts up to date.
    void Flush();

    QString Name(int row) const { return Rows[static_cast<std::size_t>(row)].Name; }
    QString Value(int row) const { return Rows[static_cast<std::size_t>(row)].Shown; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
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

    std::vector<TRow> Rows;
    // The stack lives as long as the interpreter, so a stack event only
    // remembers it; Flush reads the cells back.
    const TQuarnelStack* Cells = nullptr;
    bool CellsDirty = false;
    int FirstDirty = -1;
    int LastDirty = -1;
};

// The grid itself: names fixed, values read-only, columns resizable.
class TValueView : public QTableView {
    Q_OBJECT
public:
    explicit TValueView(TValueModel* model, QWidget* parent = nullptr);
};

} // namespace quarnel
