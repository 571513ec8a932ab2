#pragma once
// The program text as a document: its file name, the line breaks it is saved
// with, its modified state, and the New, Open, Save and Save as flows with the
// question before unsaved changes are dropped. The editor holds the text.

#include "line_text.h"

#include <QMessageBox>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace quarnel {

class TCodeEditor;

class TDocument : public QObject {
    Q_OBJECT
public:
    // The save question, answering Yes, No or Cancel; tests replace it.
    static std::function<QMessageBox::StandardButton(QWidget* parent, const QString& text)>
        AskQuestion;
    // The file dialogs: the chosen path, or nothing when cancelled. Tests
    // replace them.
    static std::function<std::optional<QString>(QWidget* parent)> ChooseOpenFile;
    static std::function<std::optional<QString>(QWidget* parent)> ChooseSaveFile;

    // window: parent of the dialogs and boxes.
    TDocument(TCodeEditor* editor, QWidget* window);

    const QString& FileName() const { return FFileName; }
    // Not read from nor saved to a file yet: FileName() is only the name the
    // title shows ("unbenannt").
    bool Untitled() const;
    // The test file of the exercise an untitled program belongs to, empty
    // for none: kept with the copy of unsaved work, so that a recovered
    // program is still a program of its exercise.
    const QString& Exercise() const { return FExercise; }
    void SetExercise(const QString& testFile) { FExercise = testFile; }
    TLineBreak LineBreak() const { return FLineBreak; }
    TFileEncoding Encoding() const { return FEncoding; }
    bool Modified() const;
    void SetModified(bool modified);

    void New();
    // Open and OpenFile take a test file (".test") for its exercise: the
    // program of the same name beside it opens, or else the editor stays
    // empty and untitled for a program of the exercise (exerciseOpened).
    void Open();
    // Opens the named file without a dialog (a command-line argument, a
    // dropped file, a recent file), after the save question; false when the
    // user cancelled or the file could not be read (the reason was shown).
    bool OpenFile(const QString& path);
    void Save();
    void SaveAs();
    // The bytes Save would write, in the document's encoding and line
    // breaks; nothing when a Windows-1252 document holds a character the
    // code page lacks (bad: its index in the editor's text).
    std::optional<std::string> FileBytes(qsizetype* bad = nullptr) const;
    // Puts back text that was never saved: lines in the given encoding, under
    // the name it had, modified, with the exercise it had. Undo takes it out
    // again.
    void Recover(const QString& fileName, const TProgramFile& text, const QString& exercise = {});
    // Asks whether to save unsaved changes: Yes only once they are saved,
    // Cancel also when saving failed, No to drop them.
    QMessageBox::StandardButton AskSaveChanges();

signals:
    void fileNameChanged(const QString& name);
    void modifiedChanged();
    // New and Open end with the code in front.
    void codeWanted();
    // A file was read into the editor.
    void opened(const QString& path);
    // A test file was opened without a program beside it: the empty,
    // untitled text is a program of that exercise.
    void exerciseOpened(const QString& testFile);
    // The text was written to a file chosen in the save dialog (Save as,
    // or saving at the save question).
    void savedUnder(const QString& path);
    // Text that was never saved is back, under the name it had (empty for
    // an untitled one).
    void recovered(const QString& fileName);
    // New or Open emptied the editor for another text.
    void cleared();

private:
    void SetFileName(const QString& name);
    void Clear();
    bool Read(const QString& path);
    // Reads the file and makes it the document's.
    bool Load(const QString& path);
    // Writes the editor's text; false (after telling why) when it cannot.
    bool Write(const QString& path);
    void SetEncoding(TFileEncoding encoding);

    TCodeEditor* FEditor;
    QWidget* FWindow;
    QString FFileName;
    QString FExercise;
    TLineBreak FLineBreak = TLineBreak::CRLF;
    // Like the line breaks, the encoding of the file read last.
    TFileEncoding FEncoding = TFileEncoding::Windows1252;
};

} // namespace quarnel
