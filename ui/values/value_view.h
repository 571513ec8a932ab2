#pragma once
// The value list on screen: the model's grid with fixed names, read-only
// values and columns that follow the font.

#include "values/value_model.h"

#include <QTableView>

#include <cstdint>

namespace quarnel {

// The grid itself: names fixed, values read-only, columns resizable.
class TValueView : public QTableView {
    Q_OBJECT
public:
    explicit TValueView(TValueModel* model, QWidget* parent = nullptr);

    // Every column and the scroll bar without a horizontal scroll bar.
    int FittingWidth() const;

protected:
    // Rows and columns follow the font, so a zoom keeps every value whole.
    void changeEvent(QEvent* event) override;

public:
    // The model's rows for cells 0 .. count-1, added while the view is
    // detached from it: the header takes rows that are already there in one
    // step, but inserts a million new ones one by one, which cost the
    // largest stack most of its start-up time.
    void AddStackRows(std::int32_t count);

private:
    void FitToFont();
    int Margin() const;
};

} // namespace quarnel
