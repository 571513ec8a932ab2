#pragma once
// What the workbench remembers between starts, in the user's config folder
// (QSettings under "Quarnel32"). Every getter checks what it reads, so a
// damaged, foreign or unreadable settings file gives the defaults and never
// a crash; a setting that cannot be written is simply not remembered. The
// choices of the Ansicht menu and the zoom keep theirs in their own rooms,
// through choice/saved_choice.h.

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace quarnel {

// The one place that names the settings file.
QSettings WorkbenchSettings();

class TWorkbenchSettings {
public:
    // Qt's own encodings of the window's place and its bars; Qt checks them
    // when they are restored.
    QByteArray WindowGeometry() const;
    void SetWindowGeometry(const QByteArray& geometry);
    QByteArray WindowState() const;
    void SetWindowState(const QByteArray& state);
    // A splitter's sizes, by its object name.
    QByteArray SplitterState(const QString& splitter) const;
    void SetSplitterState(const QString& splitter, const QByteArray& state);

    // The folder the file dialogs showed last; empty when none is stored or
    // it is gone.
    QString LastFolder() const;
    void SetLastFolder(const QString& folder);

    QStringList RecentFiles() const;
    void SetRecentFiles(const QStringList& files);

    // The test file last chosen for a program, by the program's path.
    QString TestFile(const QString& program) const;
    void SetTestFile(const QString& program, const QString& testFile);

private:
    QByteArray Bytes(const QString& key) const;
    void Set(const QString& key, const QVariant& value);
};

} // namespace quarnel
