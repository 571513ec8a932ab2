// Program files in UTF-8 beside Windows-1252 in the window: what the editor
// shows, the bytes written back, and which characters a document takes.

#include "document_fixture.h"
#include "editor/search_controller.h"
#include "editor/search_dialogs.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace quarnel {
namespace {

using test::Documents;
using test::TempDir;

// The editor holds every line break as CRLF whatever the file used, yet Save writes back exactly
// the bytes that were read, the leading mark included.
TEST_F(Documents, Utf8AndWindows1252FilesShowTheirTextAndSaveTheSameBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* shown; // UTF-8
    };
    const Case cases[] = {
        {"utf8-lf.txt",
         "print Gr\xC3\xBC\xC3\x9F"
         "e \xCE\xA9\nend.\n",
         "print Gr\u00FC\u00DFe \u03A9\r\nend.\r\n"},
        {"utf8-mark-crlf.txt", "\xEF\xBB\xBFprint \xE2\x82\xAC\r\nend.", "print \u20AC\r\nend."},
        {"ascii-with-mark.txt", "\xEF\xBB\xBFlade 1\rend.\r", "lade 1\r\nend.\r\n"},
        {"cp1252.txt",
         "print Gr\xFC\xDF"
         "e \x80\r\nend.",
         "print Gr\u00FC\u00DFe \u20AC\r\nend."},
        // Looks like UTF-8 until a byte breaks it: every byte is Windows-1252.
        {"not-utf8.txt", "print \xC3\xBC \xFC\n", "print \u00C3\u00BC \u00FC\r\n"},
    };
    for (const auto& c : cases) {
        const QString file = QString::fromStdString(Dir.Write(c.name, c.bytes));
        OpenPaths = {file};
        Trigger("Open");
        ASSERT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
        // Compared as UTF-8 bytes, because the shown texts are written as UTF-8 literals.
        EXPECT_EQ(Window->Editor()->text().toStdString(), c.shown) << c.name;
        Trigger("Save");
        EXPECT_EQ(TempDir::ReadAll(file.toStdString()), c.bytes) << c.name;
    }
}

// Pastes, types and replaces in the same character for each file. The UTF-8 document takes all
// three: two go in at the start and the Replace turns the semicolon into a third. The Windows-1252
// document refuses them all, stays unmodified and is saved unchanged.
TEST_F(Documents, AUtf8DocumentTakesEveryCharacterAWindows1252OneRefusesThem) {
    const QString omega = QStringLiteral("\u03A9");
    const QString utf8 = QString::fromStdString(Dir.Write("utf8.txt", "\xEF\xBB\xBF; \xC3\xA4\n"));
    const QString cp1252 = QString::fromStdString(Dir.Write("cp1252.txt", "; \xE4\n"));
    TReplaceDialog* replace = Window->Search()->ReplaceDialog();
    replace->findChild<QLineEdit*>(QStringLiteral("FindField"))->setText(QStringLiteral(";"));
    replace->findChild<QLineEdit*>(QStringLiteral("ReplaceField"))->setText(omega);

    struct Case {
        QString file;
        bool takesAll;
        std::string saved;
    };
    const Case cases[] = {
        {utf8, true, "\xEF\xBB\xBF\xCE\xA9\xCE\xA9\xCE\xA9 \xC3\xA4\n"},
        {cp1252, false, "; \xE4\n"},
    };
    for (const auto& c : cases) {
        Answers = {QMessageBox::No};
        OpenPaths = {c.file};
        Trigger("Open");
        Window->Editor()->setCursorPosition(0, 0);
        QApplication::clipboard()->setText(omega);
        Window->Editor()->setFocus();
        QTest::keyClick(Window->Editor(), Qt::Key_V, Qt::ControlModifier);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, omega);
        QApplication::sendEvent(Window->Editor(), &press);
        // The caret goes back to the start so Replace finds the semicolon from there.
        Window->Editor()->setCursorPosition(0, 0);
        replace->findChild<QPushButton*>(QStringLiteral("ReplaceButton"))->click();
        EXPECT_EQ(Modified(), c.takesAll) << c.file.toStdString();
        Trigger("Save");
        EXPECT_EQ(TempDir::ReadAll(c.file.toStdString()), c.saved) << c.file.toStdString();
    }
}

} // namespace
} // namespace quarnel
