#pragma once
// The open and save dialogs of program files.

#include <QString>

#include <optional>

class QWidget;

namespace quarnel {

// The chosen path, or nothing when the dialog was cancelled.
std::optional<QString> RunFileDialog(QWidget* parent, bool save);

} // namespace quarnel
