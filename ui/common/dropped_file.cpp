/*
 * Picks a local file path out of drag-and-drop data.
 */
#include "common/dropped_file.h"

#include <QMimeData>
#include <QUrl>

namespace quarnel {

QString DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) {
        return {};
    }
    // Non-local URLs are skipped; the first local one wins and any later ones are ignored.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return {};
}

} // namespace quarnel
