#include "editor/line_jump.h"

#include "common/qt_text.h"
#include "editor/code_editor.h"
#include "editor/editor_search_text.h"
#include "number_syntax.h"

#include <algorithm>

namespace quarnel {

bool JumpToMessageLine(TCodeEditor& editor, const QString& message) {
    const qsizetype marker = message.indexOf(QStringLiteral("[Zeile: "));
    if (marker < 0) {
        return false;
    }
    const qsizetype start = marker + 8;
    const qsizetype close = message.indexOf(QLatin1Char(']'));
    const QString number = close < start ? QString() : message.mid(start, close - start);
    const std::optional<std::string> bytes = ToCp1252(number);
    const std::optional<std::int32_t> parsed = bytes ? ParseNumber(*bytes) : std::nullopt;
    const int last = std::max(editor.lines() - 1, 0);
    const int line = parsed ? std::clamp(*parsed, 0, last) : last;

    const long lineStart = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                static_cast<unsigned long>(line));
    const bool centre = LineOffScreen(editor, lineStart);
    editor.setCursorPosition(line, 0);
    editor.setSelection(line, 0, line, 0);
    if (centre) {
        CentreLine(editor, lineStart);
    }
    // Set after the caret moved and the view scrolled: the red stays until
    // the next status change.
    editor.SettleStatus();
    editor.ShowErrorLine();
    return true;
}

} // namespace quarnel
