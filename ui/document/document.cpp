/*
 * Binds the editor's text to a file. New, Open and OpenFile run AskSaveChanges before they drop
 * modified text, then clear the editor and read through Load and Read, and Save and SaveAs write
 * through Write, with signals announcing each step. The question and the file dialogs are static
 * function objects, so they can be swapped without touching the flows. The line breaks and
 * encoding of the file read last stay in FLineBreak and FEncoding, and FileBytes writes the text
 * back in that same form. The modified state itself lives in the editor.
 */
#include "document/document.h"

#include "common/error_box.h"
#include "common/qt_text.h"
#include "document/file_dialogs.h"
#include "editor/code_editor.h"
#include "exercise_file.h"
#include "file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace quarnel {

namespace {

constexpr const char* kUntitled = "unbenannt";
// What the file dialogs give a name typed without an extension.
constexpr const char* kProgramExtension = ".txt";

} // namespace

std::function<QMessageBox::StandardButton(QWidget*, const QString&)> TDocument::AskQuestion =
    [](QWidget* parent, const QString& text) {
        return QMessageBox::question(parent, QStringLiteral("Quarnel32"), text,
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    };

std::function<std::optional<QString>(QWidget*)> TDocument::ChooseOpenFile = [](QWidget* parent) {
    return RunFileDialog(parent, false);
};

std::function<std::optional<QString>(QWidget*)> TDocument::ChooseSaveFile = [](QWidget* parent) {
    return RunFileDialog(parent, true);
};

TDocument::TDocument(TCodeEditor* editor, QWidget* window)
    : QObject(window), FEditor(editor), FWindow(window) {}

bool TDocument::Modified() const {
    return FEditor->isModified();
}

void TDocument::SetModified(bool modified) {
    FEditor->setModified(modified);
    emit modifiedChanged();
}

void TDocument::SetFileName(const QString& name) {
    FFileName = name;
    emit fileNameChanged(name);
}

QMessageBox::StandardButton TDocument::AskSaveChanges() {
    const auto answer = AskQuestion(
        FWindow, QStringLiteral("Die Datei wurde ge\u00E4ndert. Sollen die ge\u00E4nderten Daten "
                                "gespeichert werden?"));
    // Yes always goes through the save dialog, even when the document already has a file name.
    if (answer == QMessageBox::Yes) {
        const std::optional<QString> path = ChooseSaveFile(FWindow);
        // A failed write keeps the document: whatever was to follow stops.
        if (!path || !Write(*path)) {
            return QMessageBox::Cancel;
        }
        emit savedUnder(*path);
        return QMessageBox::Yes;
    }
    // Any answer but Yes or No, such as closing the box, counts as Cancel.
    return answer == QMessageBox::No ? QMessageBox::No : QMessageBox::Cancel;
}

void TDocument::Clear() {
    FExercise.clear();
    FEditor->clear();
    // Emptying the undo buffer keeps Undo from bringing the old text back into the new document.
    FEditor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    FEditor->setModified(false);
    emit cleared();
}

void TDocument::New() {
    // Cancel at the question leaves the text as it is; codeWanted is emitted either way.
    if (!Modified() || AskSaveChanges() != QMessageBox::Cancel) {
        Clear();
        SetModified(false);
        SetFileName(QString::fromLatin1(kUntitled));
    }
    emit codeWanted();
}

void TDocument::Open() {
    if (Modified() && AskSaveChanges() == QMessageBox::Cancel) {
        emit codeWanted();
        return;
    }
    // The editor is emptied before the open dialog, so cancelling that dialog leaves an empty,
    // untitled document.
    Clear();
    SetModified(false);
    SetFileName(QString::fromLatin1(kUntitled));
    if (const std::optional<QString> path = ChooseOpenFile(FWindow)) {
        if (!Load(*path)) {
            return; // the editor stays empty under "unbenannt"
        }
    }
    emit codeWanted();
}

bool TDocument::OpenFile(const QString& path) {
    if (Modified() && AskSaveChanges() == QMessageBox::Cancel) {
        return false;
    }
    Clear();
    SetModified(false);
    SetFileName(QString::fromLatin1(kUntitled));
    if (!Load(path)) {
        return false;
    }
    emit codeWanted();
    return true;
}

bool TDocument::Load(const QString& path) {
    const QFileInfo info(path);
    // kTestFileExtension + 1 skips the extension's leading dot, as suffix() returns none.
    if (info.suffix().compare(QLatin1String(kTestFileExtension + 1), Qt::CaseInsensitive) == 0 &&
        info.isFile()) {
        // A teacher's exercise is opened to work on it, not to edit its
        // cases as a program.
        const QString program =
            info.dir().filePath(info.completeBaseName() + QLatin1String(kProgramExtension));
        if (QFileInfo(program).isFile()) {
            // "summe.test" opens "summe.txt" beside it; a ".txt" path never matches the test
            // extension, so this recursion stops after one step.
            return Load(program);
        }
        // The document stays cleared and untitled, and this still counts as success.
        emit exerciseOpened(path);
        return true;
    }
    if (!Read(path)) {
        return false;
    }
    SetFileName(path);
    SetModified(false);
    emit opened(path);
    return true;
}

bool TDocument::Untitled() const {
    return FFileName.isEmpty() || FFileName == QLatin1String(kUntitled);
}

void TDocument::Save() {
    // Writing in place needs a real name whose file still exists; otherwise the save dialog asks
    // for one. Unlike SaveAs, this emits no savedUnder.
    if (!Untitled() && QFileInfo::exists(FFileName)) {
        if (Write(FFileName)) {
            SetModified(false);
        }
        return;
    }
    SaveAs();
}

void TDocument::SaveAs() {
    const std::optional<QString> path = ChooseSaveFile(FWindow);
    if (path && Write(*path)) {
        SetModified(false);
        SetFileName(*path);
        emit savedUnder(*path);
    }
}

bool TDocument::Read(const QString& path) {
    try {
        // Any exception from reading is shown in an error box and leaves the document as Clear
        // left it.
        const TProgramFile file = ReadProgramText(QFile::encodeName(path).toStdString());
        FEditor->SetLines(file.Lines, file.Encoding);
        FLineBreak = file.LineBreak;
        SetEncoding(file.Encoding);
        return true;
    } catch (const std::exception& e) {
        TErrorBox::Show(FWindow, ErrorText(e));
        return false;
    }
}

void TDocument::SetEncoding(TFileEncoding encoding) {
    FEncoding = encoding;
    // Only a Windows-1252 document has characters the editor is told it cannot hold.
    FEditor->SetHoldsAnyCharacter(encoding != TFileEncoding::Windows1252);
}

void TDocument::Recover(const QString& fileName, const TProgramFile& text,
                        const QString& exercise) {
    FEditor->SetLines(text.Lines, text.Encoding, true);
    FLineBreak = text.LineBreak;
    SetEncoding(text.Encoding);
    SetFileName(fileName.isEmpty() ? QString::fromLatin1(kUntitled) : fileName);
    // The exercise is kept only for an untitled program; one with a file name gets none.
    FExercise = Untitled() ? exercise : QString();
    emit modifiedChanged();
    emit recovered(fileName);
    emit codeWanted();
}

std::optional<std::string> TDocument::FileBytes(qsizetype* bad) const {
    std::optional<std::string> text;
    if (FEncoding == TFileEncoding::Windows1252) {
        text = ToCp1252(FEditor->FullText(), bad);
    } else {
        text = FEditor->FullUtf8();
    }
    if (!text) {
        return std::nullopt;
    }
    TTextLineList lines;
    // The text is split into lines again so that ProgramFileBytes can join them with the
    // document's own line breaks.
    SplitLines(*text, lines);
    return ProgramFileBytes(lines, FLineBreak, FEncoding);
}

bool TDocument::Write(const QString& path) {
    qsizetype bad = 0;
    const std::optional<std::string> bytes = FileBytes(&bad);
    if (!bytes) {
        // Nothing is written rather than a replacement character.
        const QString text = FEditor->FullText();
        const QString before = text.left(bad);
        const qsizetype line = before.count(QLatin1Char('\n'));
        // Line and column count from 0: in "ab\nc€" with bad 4, line is 1 and column is 4 - 3 = 1.
        const qsizetype column = bad - (before.lastIndexOf(QLatin1Char('\n')) + 1);
        TErrorBox::Show(
            FWindow, QStringLiteral("Die Datei \u201E%1\u201C wurde nicht gespeichert: Das Zeichen "
                                    "\u201E%2\u201C in Zeile %3, Spalte %4 gibt es in "
                                    "Windows-1252 nicht.")
                         .arg(path, text.mid(bad, text[bad].isHighSurrogate() ? 2 : 1))
                         .arg(line)
                         .arg(column));
        return false;
    }
    const std::string& data = *bytes;
    // QSaveFile refuses a write-protected file instead of renaming a new one
    // over it, writes a symbolic link's target, keeps the permissions, and
    // with the fallback saves a writable file in a folder that takes no
    // temporary file.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    // Cleared so that a nonzero errno after a failure comes from this attempt.
    errno = 0;
    if (file.open(QIODevice::WriteOnly) &&
        file.write(data.data(), static_cast<qint64>(data.size())) ==
            static_cast<qint64>(data.size()) &&
        file.commit()) {
        return true;
    }
    // The system call that failed left its cause; Qt's own texts are
    // English and name a write-protected file a second time.
    const int failed = errno;
    // Where the cause is plain from the file system, it is named for sure.
    const QFileInfo existing(path);
    const QFileInfo folder(existing.absolutePath());
    int cause = failed;
    // The checks run in this order: a folder in the file's place, a read-only file, a missing
    // folder, then a folder that cannot be written to. The first that holds replaces errno.
    if (existing.isDir()) {
        cause = EISDIR;
    } else if (existing.exists() && !existing.isWritable()) {
        cause = EACCES;
    } else if (!existing.exists() && !folder.isDir()) {
        cause = ENOENT;
    } else if (!existing.exists() && !folder.isWritable()) {
        cause = EACCES;
    }
    // Without any cause, a fixed German text stands in for the system's reason.
    const QString reason = cause != 0 ? FromCp1252(SystemReason(cause))
                                      : QStringLiteral("Unbekannter Fehler beim Schreiben.");
    TErrorBox::Show(
        FWindow, ErrorText(TFileError(QFile::encodeName(path).toStdString(), true, {})) + reason);
    return false;
}

} // namespace quarnel
