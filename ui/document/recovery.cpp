#include "document/recovery.h"

#include "document/document.h"
#include "editor/code_editor.h"
#include "file_io.h"
#include "text1252.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QUuid>

#include <array>
#include <optional>
#include <utility>

namespace quarnel {

namespace {

constexpr const char* kCopy = ".txt";
constexpr const char* kSidecar = ".json";
constexpr const char* kLock = ".lock";

// How the description names encodings and line breaks; anything else marks
// it as damaged.
constexpr std::array<std::pair<TFileEncoding, const char*>, 3> kEncodings = {{
    {TFileEncoding::Windows1252, "windows-1252"},
    {TFileEncoding::Utf8, "utf-8"},
    {TFileEncoding::Utf8WithMark, "utf-8-bom"},
}};
constexpr std::array<std::pair<TLineBreak, const char*>, 3> kLineBreaks = {{
    {TLineBreak::CRLF, "crlf"},
    {TLineBreak::LF, "lf"},
    {TLineBreak::CR, "cr"},
}};

template <typename T, std::size_t N>
QString NameOf(const std::array<std::pair<T, const char*>, N>& names, T value) {
    for (const auto& [known, name] : names) {
        if (known == value) {
            return QString::fromLatin1(name);
        }
    }
    return {};
}

template <typename T, std::size_t N>
std::optional<T> ValueOf(const std::array<std::pair<T, const char*>, N>& names,
                         const QJsonValue& value) {
    for (const auto& [known, name] : names) {
        if (value.toString() == QLatin1String(name)) {
            return known;
        }
    }
    return std::nullopt;
}

bool SaveAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

struct TCopy {
    QString FileName;
    QString Exercise; // the test file of an untitled program's exercise
    QDateTime Written;
    TProgramFile Text;
};

// The copy and its description, or nothing when either is missing or does
// not hold what it should.
std::optional<TCopy> ReadCopy(const QString& copyPath, const QString& sidecarPath) {
    QFile sidecar(sidecarPath);
    if (!sidecar.open(QIODevice::ReadOnly) || sidecar.size() > 64 * 1024) {
        return std::nullopt;
    }
    const QJsonObject about = QJsonDocument::fromJson(sidecar.readAll()).object();
    TCopy copy;
    copy.FileName = about.value(QStringLiteral("file")).toString();
    copy.Exercise = about.value(QStringLiteral("exercise")).toString();
    copy.Written =
        QDateTime::fromString(about.value(QStringLiteral("written")).toString(), Qt::ISODate);
    const auto encoding = ValueOf(kEncodings, about.value(QStringLiteral("encoding")));
    const auto lineBreak = ValueOf(kLineBreaks, about.value(QStringLiteral("lineBreak")));
    if (!about.value(QStringLiteral("file")).isString() || !copy.Written.isValid() || !encoding ||
        !lineBreak) {
        return std::nullopt;
    }
    std::string bytes;
    try {
        bytes = ReadFileBytes(QFile::encodeName(copyPath).toStdString());
    } catch (const TFileError&) {
        return std::nullopt;
    }
    const std::string_view mark = LeadingMark(*encoding);
    if (!std::string_view(bytes).starts_with(mark) ||
        (*encoding != TFileEncoding::Windows1252 && !IsValidUtf8(bytes))) {
        return std::nullopt;
    }
    SplitLines(std::string_view(bytes).substr(mark.size()), copy.Text.Lines);
    copy.Text.Encoding = *encoding;
    copy.Text.LineBreak = *lineBreak;
    return copy;
}

} // namespace

std::function<QMessageBox::StandardButton(QWidget*, const QString&)> TRecovery::AskRestore =
    [](QWidget* parent, const QString& text) {
        return QMessageBox::question(parent, QStringLiteral("Quarnel32"), text,
                                     QMessageBox::Yes | QMessageBox::No);
    };

QString TRecovery::Folder() {
    // Qt 6.4 has no location for state yet; this is where XDG puts it.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return base + QStringLiteral("/quarnel32/recovery");
}

TRecovery::TRecovery(TDocument& document, TCodeEditor* editor, QWidget* window)
    : QObject(window), FDocument(document), FEditor(editor), FWindow(window),
      FId(QStringLiteral("%1-%2")
              .arg(QCoreApplication::applicationPid())
              .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))) {
    FTimer.setSingleShot(true);
    FTimer.setInterval(kDelayMs);
    connect(&FTimer, &QTimer::timeout, this, &TRecovery::WriteCopy);
    // Every change starts the wait anew: the copy follows a pause in typing.
    connect(FEditor, &QsciScintilla::textChanged, this, [this] {
        if (FDocument.Modified()) {
            FTimer.start();
        }
    });
    // Saved, or cleared by New and Open, or undone back to the saved text.
    connect(FEditor, &QsciScintilla::modificationChanged, this, [this](bool modified) {
        if (!modified) {
            FTimer.stop();
            RemoveCopy();
        }
    });
}

TRecovery::~TRecovery() {
    RemoveCopy();
}

QString TRecovery::PathFor(const QString& id, const char* suffix) const {
    return Folder() + QLatin1Char('/') + id + QLatin1String(suffix);
}

QString TRecovery::CopyPath() const {
    return PathFor(FId, kCopy);
}

void TRecovery::WriteCopy() {
    FTimer.stop();
    if (!FDocument.Modified()) {
        RemoveCopy();
        return;
    }
    TFileEncoding encoding = FDocument.Encoding();
    std::optional<std::string> bytes = FDocument.FileBytes();
    if (!bytes) {
        // Text the document's code page cannot hold is kept in UTF-8 rather
        // than lost; restored, the document is UTF-8.
        encoding = TFileEncoding::Utf8;
        TTextLineList lines;
        SplitLines(FEditor->FullUtf8(), lines);
        bytes = ProgramFileBytes(lines, FDocument.LineBreak(), encoding);
    }
    if (!FLock) {
        // A copy that cannot be kept (no home, a full disk) must not disturb
        // the work it is meant to protect: the window goes on without one.
        if (!QDir().mkpath(Folder())) {
            return;
        }
        auto lock = std::make_unique<QLockFile>(PathFor(FId, kLock));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            return;
        }
        FLock = std::move(lock);
    }
    QJsonObject about;
    about.insert(QStringLiteral("file"), FDocument.FileName());
    if (!FDocument.Exercise().isEmpty()) {
        about.insert(QStringLiteral("exercise"), FDocument.Exercise());
    }
    about.insert(QStringLiteral("written"),
                 QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
    about.insert(QStringLiteral("encoding"), NameOf(kEncodings, encoding));
    about.insert(QStringLiteral("lineBreak"), NameOf(kLineBreaks, FDocument.LineBreak()));
    // The copy first: a description always belongs to a complete copy.
    if (SaveAtomically(CopyPath(), QByteArray::fromStdString(*bytes))) {
        SaveAtomically(PathFor(FId, kSidecar), QJsonDocument(about).toJson());
    }
}

void TRecovery::RemoveCopy() {
    if (!FLock) {
        return;
    }
    QFile::remove(PathFor(FId, kSidecar));
    QFile::remove(CopyPath());
    FLock.reset(); // unlocks and removes the lock file
}

void TRecovery::OfferCopies() {
    const QDir folder(Folder());
    const QStringList sidecars =
        folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QString& sidecar : sidecars) {
        const QString id = QFileInfo(sidecar).completeBaseName();
        if (id != FId && Offer(id)) {
            return;
        }
    }
}

bool TRecovery::Offer(const QString& id) {
    // Held by a window that is still open (here or in another instance):
    // not ours to offer.
    QLockFile owner(PathFor(id, kLock));
    owner.setStaleLockTime(0);
    if (!owner.tryLock(0)) {
        return false;
    }
    const std::optional<TCopy> copy = ReadCopy(PathFor(id, kCopy), PathFor(id, kSidecar));
    if (!copy) {
        return false; // left as it is: perhaps someone can still read it
    }
    const QString name = copy->FileName.isEmpty() ? QStringLiteral("unbenannt")
                                                  : QDir::toNativeSeparators(copy->FileName);
    const QString question =
        QStringLiteral("Ungespeicherte \u00C4nderungen von %1 (%2) wiederherstellen?")
            .arg(name, copy->Written.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    const bool restore = AskRestore(FWindow, question) == QMessageBox::Yes;
    // The box came before the window ever had the keys; without this, a
    // desktop that does not hand them back leaves menus and function keys
    // dead until the user clicks into the window.
    FWindow->activateWindow();
    if (restore) {
        FDocument.Recover(copy->FileName, copy->Text, copy->Exercise);
        // Kept under this window's name before the old copy goes.
        WriteCopy();
    }
    QFile::remove(PathFor(id, kSidecar));
    QFile::remove(PathFor(id, kCopy));
    return restore;
}

} // namespace quarnel
