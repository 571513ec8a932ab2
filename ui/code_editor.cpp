/*
 * Sets up the QScintilla widget as the program editor and converts its text to and from
 * Windows-1252 lines. Lines first replaces, one QChar at a time, every character Windows-1252
 * cannot hold, so that the later whole-text conversion cannot fail. SetLines joins with CRLF,
 * which matches the Windows end-of-line mode the constructor sets. ReleaseKeys clears bindings in
 * the editor's standard command set.
 */
#include "code_editor.h"

#include "line_text.h"
#include "qt_text.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QFont>

namespace quarnel {

TCodeEditor::TCodeEditor(QWidget* parent) : QsciScintilla(parent) {
    setObjectName(QStringLiteral("CodeSynE"));
    setAccessibleName(QStringLiteral("Quelltext"));
    setUtf8(true);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    setFont(font);
    setCaretLineVisible(true);
    setCaretLineBackgroundColor(QColor(255, 255, 225));
    // Windows end-of-line mode gives typed line breaks the same CRLF that SetLines joins the lines
    // with.
    setEolMode(QsciScintilla::EolWindows);
    setTabWidth(8);
    setEdgeMode(QsciScintilla::EdgeLine);
    setEdgeColumn(80);
}

TTextLineList TCodeEditor::Lines() const {
    const QString text = this->text();
    QString cleaned = text;
    for (QChar& c : cleaned) {
        if (!ToCp1252(QString(c))) {
            c = QLatin1Char('?');
        }
    }
    TTextLineList lines;
    // After the replacements every character converts, so the optional always holds a value here.
    SplitLines(*ToCp1252(cleaned), lines);
    return lines;
}

void TCodeEditor::SetLines(const TTextLineList& lines) {
    setText(FromCp1252(JoinLines(lines, TLineBreak::CRLF)));
}

void TCodeEditor::ReleaseKeys(const QList<QKeySequence>& keys) {
    for (const QKeySequence& sequence : keys) {
        if (sequence.isEmpty()) {
            continue;
        }
        // Only the first key of a multi-key sequence is looked at; toCombined packs key and
        // modifiers into the int form QsciCommand bindings use.
        const int key = sequence[0].toCombined();
        if (QsciCommand* command = standardCommands()->boundTo(key)) {
            // A command can hold the key as its primary or as its alternate binding; setting 0
            // clears only the one that matched.
            if (command->key() == key) {
                command->setKey(0);
            } else {
                command->setAlternateKey(0);
            }
        }
    }
}

} // namespace quarnel
