#pragma once
// "Zuletzt geöffnet": the last program files opened, newest first, kept in
// the user's settings and shown as a submenu of the Datei menu.

#include <QObject>
#include <QStringList>

class QMenu;

namespace quarnel {

class TDocument;

// What the menu shows of each path: the file's name, and where names repeat,
// as many of the folders above it as tell those files apart
// ("summe.txt — klasse7a").
QStringList RecentFileLabels(const QStringList& paths);

class TRecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxFiles = 8;

    // Fills menu each time it opens; choosing an entry opens it in document.
    TRecentFiles(TDocument& document, QMenu* menu, QObject* parent = nullptr);

    QStringList Files() const;
    void Add(const QString& path);
    void Remove(const QString& path);

private:
    void Fill();
    void Choose(const QString& path);
    void Store(const QStringList& files);

    TDocument& FDocument;
    QMenu* FMenu;
};

} // namespace quarnel
