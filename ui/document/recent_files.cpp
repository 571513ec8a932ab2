#include "document/recent_files.h"

#include "common/error_box.h"
#include "common/workbench_settings.h"
#include "document/document.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

namespace quarnel {

namespace {

// The last `depth` folders above a file, or all of them from the root.
QString Folders(const QStringList& folders, int depth) {
    if (depth >= folders.size()) {
        return QLatin1Char('/') + folders.join(QLatin1Char('/'));
    }
    return folders.mid(folders.size() - depth).join(QLatin1Char('/'));
}

} // namespace

QStringList RecentFileLabels(const QStringList& paths) {
    QStringList labels;
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).fileName();
        QList<QStringList> namesakes; // the folders above each file of this name
        for (const QString& other : paths) {
            if (QFileInfo(other).fileName() == name) {
                namesakes << QFileInfo(other).absolutePath().split(QLatin1Char('/'),
                                                                   Qt::SkipEmptyParts);
            }
        }
        if (namesakes.size() == 1) {
            labels << name;
            continue;
        }
        const QStringList own =
            QFileInfo(path).absolutePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        int depth = 1;
        for (bool apart = false; !apart; ++depth) {
            // Told apart by the folders' names alone: "/gruppe" beside
            // "gruppe" (for /b/gruppe) would not tell a reader which is which.
            QStringList shown;
            for (const QStringList& folders : namesakes) {
                shown << folders.mid(std::max<qsizetype>(0, folders.size() - depth))
                             .join(QLatin1Char('/'));
            }
            shown.removeDuplicates();
            apart = shown.size() == namesakes.size() ||
                    std::all_of(namesakes.begin(), namesakes.end(),
                                [depth](const QStringList& f) { return depth >= f.size(); });
            if (apart) {
                labels << name + QStringLiteral(" \u2014 ") +
                              QDir::toNativeSeparators(Folders(own, depth));
            }
        }
    }
    return labels;
}

TRecentFiles::TRecentFiles(TDocument& document, QMenu* menu, QObject* parent)
    : QObject(parent), FDocument(document), FMenu(menu) {
    menu->setToolTipsVisible(true);
    connect(menu, &QMenu::aboutToShow, this, &TRecentFiles::Fill);
    connect(&document, &TDocument::opened, this, &TRecentFiles::Add);
    // An exercise without its program is found again by its test file.
    connect(&document, &TDocument::exerciseOpened, this, &TRecentFiles::Add);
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
    const QStringList labels = RecentFileLabels(files);
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        // "&1 summe.txt": a digit to choose it by key, the whole path in the tip.
        QAction* entry = FMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            QString(labels[i]).replace(QLatin1Char('&'), QStringLiteral("&&"))));
        entry->setToolTip(QDir::toNativeSeparators(file));
        entry->setData(file);
        connect(entry, &QAction::triggered, this, [this, file] { Choose(file); });
    }
    FMenu->setEnabled(!files.isEmpty());
}

void TRecentFiles::Choose(const QString& path) {
    if (!QFileInfo::exists(path)) {
        Remove(path);
        TErrorBox::Show(
            FMenu->window(),
            QStringLiteral("Die Datei \u201E%1\u201C gibt es nicht mehr. Sie wird aus der "
                           "Liste der zuletzt ge\u00F6ffneten Dateien entfernt.")
                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    FDocument.OpenFile(path);
}

} // namespace quarnel
