#pragma once
// A program file dragged onto the workbench is for the window to open; the
// editor and the console leave such drags alone.

#include <QString>

class QMimeData;

namespace quarnel {

// The first local file a drag carries, or empty.
QString DroppedFile(const QMimeData* data);

} // namespace quarnel
