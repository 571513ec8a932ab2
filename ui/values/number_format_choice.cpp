#include "values/number_format_choice.h"

#include "values/value_model.h"

namespace quarnel {

TNumberFormatChoice::TNumberFormatChoice(QWidget* window, TValueModel* model)
    : QObject(window), FChoice(window, this, "Zahlenformat",
                               {{"DecimalNumbers", TNumberFormat::Decimal},
                                {"HexNumbers", TNumberFormat::Hexadecimal},
                                {"BothNumbers", TNumberFormat::Both}},
                               model->NumberFormat(),
                               [model](TNumberFormat format) { model->SetNumberFormat(format); }) {}

} // namespace quarnel
