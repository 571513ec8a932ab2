/*
 * Stores and reads the workbench's remembered values (window and splitter layouts, view choices,
 * zoom, last folder, recent files and a test file per program) in one QSettings store. Each
 * accessor opens the store through WorkbenchSettings() and reads or writes a single key, with keys
 * grouped by a prefix such as "Fenster/" or "Ansicht/". Getters check the stored value's type or
 * content and fall back to an empty value, 0 or System. Setters write through the private Set, so
 * every write goes through one QSettings call.
 */
#include "common/workbench_settings.h"

#include <QDir>
#include <QFileInfo>

namespace quarnel {

namespace {

// Keyed by the program's full path; base64 keeps the slashes of the path
// from turning into settings groups.
QString TestFileKey(const QString& program) {
    // The URL-safe alphabet encodes with '-' and '_' instead of '/' and '+', so the key gets no
    // extra groups. Because the path is made absolute first, a relative and an absolute path to
    // the same program share one entry.
    return QStringLiteral("Testdateien/") +
           QString::fromLatin1(QFileInfo(program).absoluteFilePath().toUtf8().toBase64(
               QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The stored texts of the colour choices.
struct TChoiceName {
    TColourChoice Choice;
    const char* Name;
};
constexpr TChoiceName kChoiceNames[] = {{TColourChoice::Light, "Hell"},
                                        {TColourChoice::Dark, "Dunkel"},
                                        {TColourChoice::Contrast, "Kontrast"},
                                        {TColourChoice::System, "System"}};

} // namespace

// Each call makes a new QSettings on the same organisation and application names; such objects in
// one process share their values, so a write is seen by the next read.
QSettings WorkbenchSettings() {
    return QSettings(QStringLiteral("Quarnel32"), QStringLiteral("Quarnel32"));
}

QByteArray TWorkbenchSettings::Bytes(const QString& key) const {
    const QVariant value = WorkbenchSettings().value(key);
    // A stored value that cannot become bytes reads as an empty array.
    return value.canConvert<QByteArray>() ? value.toByteArray() : QByteArray();
}

QString TWorkbenchSettings::Choice(const QString& key) const {
    const QVariant value = WorkbenchSettings().value(QStringLiteral("Ansicht/") + key);
    // Only a value stored as a string counts; a number under the same key gives an empty string,
    // not its text.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

void TWorkbenchSettings::SetChoice(const QString& key, const QString& action) {
    Set(QStringLiteral("Ansicht/") + key, action);
}

void TWorkbenchSettings::Set(const QString& key, const QVariant& value) {
    WorkbenchSettings().setValue(key, value);
}

QByteArray TWorkbenchSettings::WindowGeometry() const {
    return Bytes(QStringLiteral("Fenster/Geometrie"));
}

void TWorkbenchSettings::SetWindowGeometry(const QByteArray& geometry) {
    Set(QStringLiteral("Fenster/Geometrie"), geometry);
}

QByteArray TWorkbenchSettings::WindowState() const {
    return Bytes(QStringLiteral("Fenster/Leisten"));
}

void TWorkbenchSettings::SetWindowState(const QByteArray& state) {
    Set(QStringLiteral("Fenster/Leisten"), state);
}

QByteArray TWorkbenchSettings::SplitterState(const QString& splitter) const {
    return Bytes(QStringLiteral("Teiler/") + splitter);
}

void TWorkbenchSettings::SetSplitterState(const QString& splitter, const QByteArray& state) {
    Set(QStringLiteral("Teiler/") + splitter, state);
}

int TWorkbenchSettings::Zoom() const {
    bool ok = false;
    const int steps = WorkbenchSettings().value(QStringLiteral("Ansicht/Zoom")).toInt(&ok);
    // A stored value that is not a number reads as 0, the same as a stored 0.
    return ok ? steps : 0;
}

void TWorkbenchSettings::SetZoom(int steps) {
    Set(QStringLiteral("Ansicht/Zoom"), steps);
}

TColourChoice TWorkbenchSettings::ColourChoice() const {
    const QString stored = WorkbenchSettings().value(QStringLiteral("Ansicht/Farben")).toString();
    // A stored text that matches no entry, for example one written by hand, gives System.
    for (const TChoiceName& entry : kChoiceNames) {
        if (stored == QLatin1String(entry.Name)) {
            return entry.Choice;
        }
    }
    return TColourChoice::System;
}

void TWorkbenchSettings::SetColourChoice(TColourChoice choice) {
    // Each choice appears once in the table, so this writes at most once; a choice missing from
    // the table writes nothing.
    for (const TChoiceName& entry : kChoiceNames) {
        if (entry.Choice == choice) {
            Set(QStringLiteral("Ansicht/Farben"), QString::fromLatin1(entry.Name));
        }
    }
}

QString TWorkbenchSettings::LastFolder() const {
    const QString folder = WorkbenchSettings().value(QStringLiteral("Dateien/Ordner")).toString();
    // A stored folder that is no longer a directory reads as empty.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void TWorkbenchSettings::SetLastFolder(const QString& folder) {
    Set(QStringLiteral("Dateien/Ordner"), folder);
}

QStringList TWorkbenchSettings::RecentFiles() const {
    return WorkbenchSettings().value(QStringLiteral("RecentFiles")).toStringList();
}

void TWorkbenchSettings::SetRecentFiles(const QStringList& files) {
    Set(QStringLiteral("RecentFiles"), files);
}

QString TWorkbenchSettings::TestFile(const QString& program) const {
    return WorkbenchSettings().value(TestFileKey(program)).toString();
}

void TWorkbenchSettings::SetTestFile(const QString& program, const QString& testFile) {
    Set(TestFileKey(program), testFile);
}

} // namespace quarnel
