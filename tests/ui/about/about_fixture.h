#pragma once
// The Info dialog opened and closed as a user would, and small readers of
// what it shows.

#include "about/about_dialog.h"
#include "syntax.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include "default_mnemonic_list.h"
#include "default_syntax.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace quarnel::test {

// Returned by the safety timer; no button of the dialog gives it.
constexpr int kHung = 4711;

inline TSyntax Defaults() {
    return test::DefaultSyntax();
}

inline QStringList Lines(const QPlainTextEdit* memo) {
    return memo->toPlainText().split(QLatin1Char('\n'));
}

template <typename T> T* Child(const QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << "no " << name;
    return child;
}

// Opens the dialog modally, runs inspect while it is showing, then presses
// the close button. A dialog that does not close is shut by a safety timer, so a broken
// dialog fails the test instead of hanging it.
inline int OpenAndClose(TAboutDialog& dialog, const TSyntax* syntax,
                        const std::function<void()>& inspect = {}) {
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, &dialog, [&dialog] { dialog.done(kHung); });
    safety.start(5000);
    QTimer::singleShot(0, &dialog, [&dialog, &inspect] {
        EXPECT_TRUE(dialog.isVisible());
        if (inspect) {
            inspect();
        }
        dialog.CloseButton()->click();
    });
    const int result = dialog.ShowSyntax(syntax);
    EXPECT_NE(result, kHung) << "the dialog stayed open";
    return result;
}

inline QStringList ShownList(const TSyntax* syntax) {
    TAboutDialog dialog;
    QStringList shown;
    OpenAndClose(dialog, syntax, [&] { shown = Lines(dialog.Mnemonics()); });
    return shown;
}

} // namespace quarnel::test
