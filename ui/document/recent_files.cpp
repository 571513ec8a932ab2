#include "document/recent_files.h"

#include "common/error_box.h"
#include "common/workbench_settings.h"
#include "document/document.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace quarnel {

TRecentFiles::TRecentFiles(TDocument& document, QMenu* menu, QObject* parent)
    : QObject(parent), FDocument(document), FMenu(menu) {
    connect(menu, &QMenu::aboutToShow, this, &TRecentFiles::Fill);
    connect(&document, &TDocument::opened, this, &TRecentFiles::Add);
    Fill();
}

QStringList TRecentFiles::Files() const {
    // Whatever a damaged settings file holds, only names come out of it.
    QStringList files;
    for (const QString& file : TWorkbenchSettings().RecentFiles()) {
        if (!file.isEmpty() && !files.contains(file) && files.size() < kMaxFiles) {
            files << file;
        }
    }
    return files;
}

void TRecentFiles::Store(const QStringList& files) {
    TWorkbenchSettings().SetRecentFiles(files);
}

void TRecentFiles::Add(const QString& path) {
    QStringList files = Files();
    const QString full = QFileInfo(path).absoluteFilePath();
    files.removeAll(full);
    files.prepend(full);
    Store(files.mid(0, kMaxFiles));
    // A disabled submenu never opens, so it must not wait for aboutToShow.
    Fill();
}

void TRecentFiles::Remove(const QString& path) {
    QStringList files = Files();
    files.removeAll(path);
    Store(files);
    Fill();
}

void TRecentFiles::Fill() {
    FMenu->clear();
    const QStringList files = Files();
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        // "&1 summe.txt": a digit to choose it by key, the folder in the tip.
        QAction* entry = FMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            QFileInfo(file).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"))));
        entry->setToolTip(QDir::toNativeSeparators(file));
        entry->setData(file);
        connect(entry, &QAction::triggered, this, [this, file] { Choose(file); });
    }
    FMenu->setEnabled(!files.isEmpty());
}

void TRecentFiles::Choose(const QString& path) {
    if (!QFileInfo::exists(path)) {
        Remove(path);
        TErrorBox::Show(FMenu->window(),
                        QStringLiteral("Die Datei \"%1\" gibt es nicht mehr. Sie wird aus der "
                                       "Liste der zuletzt ge\u00F6ffneten Dateien entfernt.")
                            .arg(QDir::toNativeSeparators(path)));
        return;
    }
    FDocument.OpenFile(path);
}

} // namespace quarnel
