#pragma once
// Where the workbench tells the user about an error it could not avoid. Tests
// replace Show to record the text instead of waiting on a modal box.

#include <QString>

#include <functional>

class QWidget;

namespace quarnel {

struct TErrorBox {
    static std::function<void(QWidget* parent, const QString& text)> Show;
};

} // namespace quarnel
