/*
 * Provides the default error display: a modal critical message box titled "Quarnel32".
 */
#include "common/error_box.h"

#include <QMessageBox>

namespace quarnel {

// A static std::function, so assigning another one changes how every later error is reported.
std::function<void(QWidget*, const QString&)> TErrorBox::Show = [](QWidget* parent,
                                                                   const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("Quarnel32"), text);
};

} // namespace quarnel
