#pragma once
// Small helpers the parts of the code editor share.

#include <Qsci/qsciscintillabase.h>

#include <QFont>

namespace quarnel::editor_detail {

// One Scintilla call with plain integer arguments, so no overload of
// SendScintilla is picked by accident.
inline long Sci(const QsciScintillaBase* editor, unsigned int message, unsigned long wParam = 0,
                long lParam = 0) {
    return editor->SendScintilla(message, wParam, lParam);
}

inline QFont FixedFont(int points) {
    QFont font(QStringLiteral("Courier New"), points);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

} // namespace quarnel::editor_detail
