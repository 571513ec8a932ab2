// The document side of the main window: new, open, save, the caption, the
// status bar and the jump from a checker message to its line.

#include "code_editor.h"
#include "editor_search_text.h"
#include "file_io.h"
#include "number_syntax.h"
#include "qt_text.h"
#include "quarnel_frm.h"
#include "search_controller.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

namespace quarnel {

namespace {

// The caption name of a document without a file; FileSave1Execute treats a document under this
// name as having none and goes on to Save As.
constexpr const char* kUntitled = "unbenannt";

// Built once on the first call and shared by both dialogs; ";;" separates the two filter entries.
const QString& Filter() {
    static const QString filter = QStringLiteral("Textdateien(*.txt);;Alle Dateien(*.*)");
    return filter;
}

// The dialogs live as long as the program, so they remember the name last
// chosen in them; they are never preset with the document's name.
QFileDialog& FileDialog(QWidget* parent, bool save) {
    // Slot 0 holds the open dialog and slot 1 the save dialog; each is created on first use, with
    // the window of that first call as its parent.
    static QFileDialog* dialogs[2] = {nullptr, nullptr};
    QFileDialog*& dialog = dialogs[save ? 1 : 0];
    if (!dialog) {
        dialog = new QFileDialog(parent, {}, {}, Filter());
        dialog->setObjectName(save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
        dialog->setDefaultSuffix(QStringLiteral("txt"));
        dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // The open dialog also takes the name of a file that does not exist.
        dialog->setFileMode(QFileDialog::AnyFile);
        // Set only on the open dialog, so only the save dialog asks before it overwrites a file.
        dialog->setOption(QFileDialog::DontConfirmOverwrite, !save);
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    }
    return *dialog;
}

std::optional<QString> RunFileDialog(QWidget* parent, bool save) {
    QFileDialog& dialog = FileDialog(parent, save);
    // A dialog accepted with no selected file counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

} // namespace

// The default answer comes from a three-button question box; any other way of closing it is mapped
// to Cancel by AskSaveChanges.
std::function<QMessageBox::StandardButton(QWidget*, const QString&)> TQuarnelFRM::AskQuestion =
    [](QWidget* parent, const QString& text) {
        return QMessageBox::question(parent, QStringLiteral("Quarnel32"), text,
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    };

std::function<std::optional<QString>(TQuarnelFRM&)> TQuarnelFRM::ChooseOpenFile =
    [](TQuarnelFRM& window) { return RunFileDialog(&window, false); };

std::function<std::optional<QString>(TQuarnelFRM&)> TQuarnelFRM::ChooseSaveFile =
    [](TQuarnelFRM& window) { return RunFileDialog(&window, true); };

// Needs the action list, the editor and the error list built first; the search controller is
// created before Find and Replace are bound, because their handlers dereference it.
void TQuarnelFRM::ConnectDocument() {
    auto bind = [this](const char* name, void (TQuarnelFRM::*handler)()) {
        connect((*ActionList)[name], &QAction::triggered, this, handler);
    };
    bind("FileNew1", &TQuarnelFRM::FileNew1Execute);
    bind("FileOpen1", &TQuarnelFRM::FileOpen1Execute);
    bind("FileSave1", &TQuarnelFRM::FileSave1Execute);
    bind("FileSaveAs1", &TQuarnelFRM::FileSaveAs1Execute);
    bind("FileExit", &TQuarnelFRM::FileExitExecute);
    bind("EditRedo1", &TQuarnelFRM::EditRedo1Execute);
    SearchController = new TSearchController(CodeSynE, this);
    bind("SearchFind1", &TQuarnelFRM::SearchFind1Execute);
    bind("SearchReplace1", &TQuarnelFRM::SearchReplace1Execute);
    connect(ErrorsList, &QListWidget::itemDoubleClicked, this, &TQuarnelFRM::ErrorsLBDblClick);
    connect(CodeSynE, &TCodeEditor::statusChanged, this, &TQuarnelFRM::CodeEditorStatusChange);
}

// The status bar is refreshed so that panel 1 shows "geändert" exactly while the editor's flag is
// set.
void TQuarnelFRM::SetModified(bool modified) {
    CodeSynE->setModified(modified);
    UpdateStatusBar();
}

void TQuarnelFRM::SetFileName(const QString& name) {
    DocumentName = name;
    setWindowTitle(QStringLiteral("Quarnel32 - ") + name);
}

// Only panels 0 to 2 are written here; the caret position comes from the editor.
void TQuarnelFRM::UpdateStatusBar() {
    int line = 0, column = 0;
    CodeSynE->CaretLineColumn(&line, &column);
    Panels[0]->setText(QStringLiteral("Zeile: %1  Spalte: %2").arg(line).arg(column));
    Panels[1]->setText(CodeSynE->isModified() ? QStringLiteral("ge\u00E4ndert") : QString());
    Panels[2]->setText(CodeSynE->InsertMode() ? QStringLiteral("Einf\u00FCgen")
                                              : QStringLiteral("\u00DCberschreiben"));
}

// The pale caret-line colour set here also removes the red that ErrorsLBDblClick leaves, at the
// next caret or mode change.
void TQuarnelFRM::CodeEditorStatusChange() {
    UpdateStatusBar();
    CodeSynE->setCaretLineBackgroundColor(QColor(255, 255, 225));
}

// Reduces the answer to three outcomes. Yes always asks for a path, even when the document already
// has a file, and Yes is returned only when the write succeeds; a cancelled dialog or a failed
// write gives Cancel, so the caller keeps the document.
QMessageBox::StandardButton TQuarnelFRM::AskSaveChanges() {
    const auto answer = AskQuestion(
        this, QStringLiteral("Die Datei wurde ge\u00E4ndert. Sollen die ge\u00E4nderten Daten "
                             "gespeichert werden?"));
    if (answer == QMessageBox::Yes) {
        const std::optional<QString> path = ChooseSaveFile(*this);
        // A failed write keeps the document: whatever was to follow stops.
        return path && WriteDocument(*path) ? QMessageBox::Yes : QMessageBox::Cancel;
    }
    return answer == QMessageBox::No ? QMessageBox::No : QMessageBox::Cancel;
}

// Emptying the undo buffer stops undo from bringing back the previous document's text.
void TQuarnelFRM::ClearDocument() {
    CodeSynE->clear();
    CodeSynE->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    CodeSynE->setModified(false);
}

void TQuarnelFRM::ShowCodePage() {
    PageControl1->setCurrentIndex(0);
}

void TQuarnelFRM::FileNew1Execute() {
    // No, or Yes with a successful save, lets the new document replace the old one; the Code page
    // is shown in every case.
    if (!CodeSynE->isModified() || AskSaveChanges() != QMessageBox::Cancel) {
        ClearDocument();
        SetModified(false);
        SetFileName(QString::fromLatin1(kUntitled));
    }
    ShowCodePage();
}

void TQuarnelFRM::FileOpen1Execute() {
    if (CodeSynE->isModified() && AskSaveChanges() == QMessageBox::Cancel) {
        ShowCodePage();
        return;
    }
    // The editor is cleared before the dialog opens, so cancelling the dialog leaves an empty,
    // unmodified document under the untitled name.
    ClearDocument();
    SetModified(false);
    SetFileName(QString::fromLatin1(kUntitled));
    if (const std::optional<QString> path = ChooseOpenFile(*this)) {
        if (!ReadDocument(*path)) {
            // This early return also skips ShowCodePage.
            return; // the editor stays empty under "unbenannt"
        }
        SetFileName(*path);
        SetModified(false);
    }
    ShowCodePage();
}

// Writes in place only when the name points to a file that exists now; a file deleted since it was
// opened goes through Save As instead.
void TQuarnelFRM::FileSave1Execute() {
    if (!DocumentName.isEmpty() && DocumentName != QLatin1String(kUntitled) &&
        QFileInfo::exists(DocumentName)) {
        if (WriteDocument(DocumentName)) {
            SetModified(false);
        }
        return;
    }
    FileSaveAs1Execute();
}

void TQuarnelFRM::FileSaveAs1Execute() {
    const std::optional<QString> path = ChooseSaveFile(*this);
    // The caption and the modified flag change only on a successful write; a cancelled dialog
    // changes nothing.
    if (path && WriteDocument(*path)) {
        SetModified(false);
        SetFileName(*path);
    }
}

void TQuarnelFRM::FileExitExecute() {
    close();
}

void TQuarnelFRM::SearchFind1Execute() {
    SearchController->ShowFind();
}

void TQuarnelFRM::SearchReplace1Execute() {
    SearchController->ShowReplace();
}

void TQuarnelFRM::EditRedo1Execute() {
    CodeSynE->redo();
    UpdateEditActions();
}

// When ReadProgramFile throws, the editor is left as it was. On success, the undo buffer is
// emptied so the loaded text is the furthest undo can go, and the file's line break is kept for
// later writes.
bool TQuarnelFRM::ReadDocument(const QString& path) {
    try {
        TProgramFile file = ReadProgramFile(path.toStdString());
        CodeSynE->SetLines(file.Lines);
        CodeSynE->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        FileLineBreak = file.LineBreak;
        return true;
    } catch (const std::exception& e) {
        ShowError(this, FromCp1252(e.what()));
        return false;
    }
}

bool TQuarnelFRM::WriteDocument(const QString& path) {
    const QString text = CodeSynE->FullText();
    qsizetype bad = 0;
    // On failure, bad receives the index of the first UTF-16 unit that has no Windows-1252 byte.
    const std::optional<std::string> bytes = ToCp1252(text, &bad);
    if (!bytes) {
        // Nothing is written rather than a replacement character.
        const QString before = text.left(bad);
        // Line and column are zero-based. For "ab\ncX" with bad = 4, before is "ab\nc", so line =
        // 1, the last '\n' is at 2, and column = 4 - 3 = 1. Without a newline, lastIndexOf gives
        // -1, so column = bad.
        const qsizetype line = before.count(QLatin1Char('\n'));
        const qsizetype column = bad - (before.lastIndexOf(QLatin1Char('\n')) + 1);
        ShowError(this, QStringLiteral("Die Datei \"%1\" wurde nicht gespeichert: Das Zeichen "
                                       "\"%2\" in Zeile %3, Spalte %4 gibt es in Windows-1252 "
                                       "nicht.")
                            .arg(path, text.mid(bad, text[bad].isHighSurrogate() ? 2 : 1))
                            .arg(line)
                            .arg(column));
        return false;
    }
    try {
        TTextLineList lines;
        // Writes with the line break taken from the file that was read, or CRLF for a document
        // never read from a file.
        SplitLines(*bytes, lines);
        WriteProgramFile(path.toStdString(), lines, FileLineBreak);
        return true;
    } catch (const std::exception& e) {
        ShowError(this, FromCp1252(e.what()));
        return false;
    }
}

// Takes the text between "[Zeile: " (8 characters) and the first ']'. For "x [Zeile: 12]", marker
// = 2, start = 10, close = 12, so the number is "12", used directly as the zero-based editor line.
void TQuarnelFRM::ErrorsLBDblClick() {
    const QListWidgetItem* item = ErrorsList->currentItem();
    if (!item) {
        return;
    }
    const QString s = item->text();
    const qsizetype marker = s.indexOf(QStringLiteral("[Zeile: "));
    if (marker < 0) {
        return;
    }
    const qsizetype start = marker + 8;
    const qsizetype close = s.indexOf(QLatin1Char(']'));
    // A ']' before the number gives an empty string, which fails to parse and leads to the last
    // line.
    const QString number = close < start ? QString() : s.mid(start, close - start);
    const std::optional<std::string> bytes = ToCp1252(number);
    const std::optional<std::int32_t> parsed = bytes ? ParseNumber(*bytes) : std::nullopt;
    // Never below 0, even for an empty editor, so the clamp range stays valid.
    const int last = std::max(CodeSynE->lines() - 1, 0);
    // Numbers outside the text are clamped: -3 becomes 0, and 500 in a 10-line text becomes 9.
    const int line = parsed ? std::clamp(*parsed, 0, last) : last;

    const long lineStart = CodeSynE->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                   static_cast<unsigned long>(line));
    // Checked before the caret moves, because moving it can scroll the line into view.
    const bool centre = LineOffScreen(*CodeSynE, lineStart);
    CodeSynE->setCursorPosition(line, 0);
    // Collapses any selection onto the caret at the start of the line.
    CodeSynE->setSelection(line, 0, line, 0);
    if (centre) {
        CentreLine(*CodeSynE, lineStart);
    }
    // Set after the caret moved: the red stays until the next status change.
    CodeSynE->setCaretLineBackgroundColor(QColor(255, 0, 0));
    CodeSynE->setFocus();
}

} // namespace quarnel
