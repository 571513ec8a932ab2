/*
 * Links the three number-format actions to the value model. The choice starts from the model's
 * current format, and each pick is handed to SetNumberFormat.
 */
#include "values/number_format_choice.h"

#include "values/value_model.h"

namespace quarnel {

TNumberFormatChoice::TNumberFormatChoice(QObject* parent, const TActionList& actions,
                                         TValueModel* model)
    : QObject(parent), FChoice(actions, this, "Zahlenformat",
                               {{TActionId::DecimalNumbers, TNumberFormat::Decimal},
                                {TActionId::HexNumbers, TNumberFormat::Hexadecimal},
                                {TActionId::BothNumbers, TNumberFormat::Both}},
                               model->NumberFormat(),
                               [model](TNumberFormat format) { model->SetNumberFormat(format); }) {}

} // namespace quarnel
