// The editor as a screen reader sees it: QScintilla's accessible text
// interface. Readers ask it for ranges of every kind, empty ones included,
// whatever the editor holds; none of them may bring the program down.

#include "../window/workbench_fixture.h"

#include <QAccessible>
#include <QAccessibleTextInterface>

namespace quarnel {
namespace {

using test::Workbench;

// Every query of the interface with an empty range or at the text's edges.
void AskEmptyRanges(QAccessibleTextInterface* text) {
    const int count = text->characterCount();
    for (const int offset : {0, count, count > 0 ? count - 1 : 0}) {
        EXPECT_EQ(text->text(offset, offset), QString()) << offset;
        for (const auto boundary :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
              QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary}) {
            int start = -1, end = -1;
            text->textAtOffset(offset, boundary, &start, &end);
            text->textBeforeOffset(offset, boundary, &start, &end);
            text->textAfterOffset(offset, boundary, &start, &end);
        }
        int start = -1, end = -1;
        text->attributes(offset, &start, &end);
        text->characterRect(offset);
    }
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    text->selection(1, &start, &end);
    text->offsetAtPoint(QPoint(0, 0));
    text->scrollToSubstring(0, 0);
    text->cursorPosition();
}

// As a screen reader connects: the editor then has QScintilla's own text
// interface, not the plain one it has before.
struct ToolConnected {
    ToolConnected() { QAccessible::setActive(true); }
    ~ToolConnected() { QAccessible::setActive(false); }
};

TEST_F(Workbench, EditorTextInterfaceSurvivesEmptyRanges) {
    Open();
    const ToolConnected tool;
    struct Case {
        const char* Name;
        QString Text;
        int SelectFrom, SelectTo; // the same: no selection
    };
    const Case cases[] = {
        {"empty editor", QString(), 0, 0},
        {"text, caret at its start", QStringLiteral("data 5\nend."), 0, 0},
        {"text, caret at its end", QStringLiteral("data 5\nend."), 11, 11},
        {"empty lines only", QStringLiteral("\n\n\n"), 1, 1},
        {"text with an empty selection made", QStringLiteral("data 5\nend."), 4, 4},
    };
    TCodeEditor* editor = Window->Editor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        editor->setText(c.Text);
        editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, c.SelectFrom, c.SelectTo);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(editor);
        ASSERT_NE(accessible, nullptr);
        QAccessibleTextInterface* text = accessible->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->characterCount(), c.Text.size());
        AskEmptyRanges(text);
        // And what was asked did not change the text.
        EXPECT_EQ(editor->text(), c.Text);
    }
}

} // namespace
} // namespace quarnel
