// The code editor's gutter: 0-based line numbers on the lines on screen and
// a gradient background.

#include "editor/code_editor.h"

#include "common/qt_text.h"
#include "editor/quarnel_highlighter.h"
#include "line_text.h"
#include "text1252.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "editor/scintilla_call.h"

namespace quarnel {

using editor_detail::FixedFont;
using editor_detail::Sci;

// --- Gutter -----------------------------------------------------------------
//
// Scintilla numbers its lines from 1, the workbench from 0, so the gutter is a
// right-aligned text margin. Only the lines on screen get their number, and
// only when it is missing or stale: after an insertion the lines below carry
// their old numbers until they are scrolled into view. Numbering every line
// on each change would make typing in a long program crawl.

void TCodeEditor::ApplyGutterStyle() {
    const QColor window = FColours.GutterPaper;
    const QColor button = FColours.GutterEnd;
    // The gradient is multiplied onto a white gutter after Scintilla has
    // drawn it, which only keeps dark numbers readable on light colours.
    GutterGradient = window.lightness() >= 160 && button.lightness() >= 160;
    const QColor flat = GutterGradient ? QColor(Qt::white)
                                       : QColor((window.red() + button.red()) / 2,
                                                (window.green() + button.green()) / 2,
                                                (window.blue() + button.blue()) / 2);
    setMarginsFont(FixedFont(8));
    setMarginsForegroundColor(FColours.GutterText);
    setMarginsBackgroundColor(flat);
    GutterDigits = 0;
    FitGutter();
    viewport()->update();
}

void TCodeEditor::FitGutter() {
    const long lastLine = std::max(0L, Sci(this, SCI_GETLINECOUNT) - 1);
    int digits = 1;
    for (long rest = lastLine; rest >= 10; rest /= 10) {
        ++digits;
    }
    digits = std::max(digits, 4);
    if (digits == GutterDigits) {
        return;
    }
    GutterDigits = digits;
    const QByteArray widest(digits, '9');
    const long textWidth =
        SendScintilla(SCI_TEXTWIDTH, static_cast<uintptr_t>(STYLE_LINENUMBER), widest.constData());
    // Scintilla keeps 3 pixels on the right of right-aligned margin text.
    setMarginWidth(0, static_cast<int>(std::max(30L, textWidth + 6)));
}

void TCodeEditor::NumberVisibleLines() {
    const long lineCount = Sci(this, SCI_GETLINECOUNT);
    const long first = Sci(this, SCI_DOCLINEFROMVISIBLE, Sci(this, SCI_GETFIRSTVISIBLELINE));
    const long last = std::min(lineCount, first + Sci(this, SCI_LINESONSCREEN) + 1);
    char wanted[24];
    char shown[24];
    for (long line = first; line < last; ++line) {
        const auto [end, error] = std::to_chars(wanted, wanted + sizeof wanted - 1, line);
        *end = '\0';
        const auto length = static_cast<std::size_t>(end - wanted);
        const long shownLength =
            SendScintilla(SCI_MARGINGETTEXT, line, static_cast<void*>(nullptr));
        if (shownLength == static_cast<long>(length)) {
            SendScintilla(SCI_MARGINGETTEXT, line, static_cast<void*>(shown));
            if (std::memcmp(shown, wanted, length) == 0) {
                continue;
            }
        }
        SendScintilla(SCI_MARGINSETTEXT, static_cast<uintptr_t>(line),
                      static_cast<const char*>(wanted));
        Sci(this, SCI_MARGINSETSTYLE, line, STYLE_LINENUMBER);
    }
}

void TCodeEditor::PaintGutterGradient(const QRegion& region) {
    if (!GutterGradient) {
        return;
    }
    const QRect gutter(0, 0, static_cast<int>(Sci(this, SCI_GETMARGINWIDTHN, 0)),
                       viewport()->height());
    const QRegion area = region.intersected(gutter);
    if (area.isEmpty()) {
        return;
    }
    QLinearGradient gradient(gutter.topLeft(), gutter.topRight());
    gradient.setColorAt(0, FColours.GutterPaper);
    gradient.setColorAt(1, FColours.GutterEnd);
    QPainter painter(viewport());
    painter.setClipRegion(area);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(gutter, gradient);
}

void TCodeEditor::paintEvent(QPaintEvent* e) {
    // Catches what the signals could not: a program set before the first
    // show, when the editor did not yet know how many lines it shows.
    NumberVisibleLines();
    QsciScintilla::paintEvent(e);
    PaintGutterGradient(e->region());
}

void TCodeEditor::changeEvent(QEvent* e) {
    QsciScintilla::changeEvent(e);
    if (e->type() == QEvent::PaletteChange) {
        setLexer(lexer());
        emit coloursChanged();
    }
}

void TCodeEditor::resizeEvent(QResizeEvent* e) {
    QsciScintilla::resizeEvent(e);
    NumberVisibleLines();
}

} // namespace quarnel
