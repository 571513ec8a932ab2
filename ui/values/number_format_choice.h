#pragma once
// The number format of the value list as the Ansicht menu offers it,
// remembered between starts.

#include "choice/saved_choice.h"
#include "values/number_format.h"

#include <QObject>

namespace quarnel {

class TValueModel;

class TNumberFormatChoice : public QObject {
public:
    TNumberFormatChoice(QObject* parent, const TActionList& actions, TValueModel* model);

    void Restore() { FChoice.Restore(); }

private:
    TMenuChoice<TNumberFormat> FChoice;
};

} // namespace quarnel
