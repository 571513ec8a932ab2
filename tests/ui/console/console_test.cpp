// The console's input: what a read returns for what is typed, how the earlier
// output is protected, and how a pending read ends.

#include "console_fixture.h"

namespace quarnel {
namespace {

using namespace test;

// Chooses which of the console's two reads a case drives: ReadNumber or ReadText.
enum class TRead { Number, Text };

// One typed sequence and what it must produce; Keys uses the brace names that Type understands,
// such as "{Enter}" or "{ShiftLeft}".
struct TReadCase {
    TRead Read;
    const char* Name;
    const char* Keys;
    // The number in decimal, or the text as Windows-1252 bytes.
    const char* Result;
    // What stands behind the prompt afterwards, as UTF-8.
    const char* Shown;
};

// GoogleTest prints a failing parameter with this, so a failure shows the typed keys instead of
// the struct's raw bytes.
void PrintTo(const TReadCase& c, std::ostream* os) {
    *os << c.Keys;
}

constexpr TRead kNumber = TRead::Number;
constexpr TRead kText = TRead::Text;

// Every case ends with a key that completes the read, and Shown is compared against kOutput
// followed by it. For example, "BeyondRange" types one more than the largest int32 value, so the
// read returns 0 while all ten digits stay on screen.
const TReadCase kReadCases[] = {
    {kNumber, "MinusAlone", "-{Enter}", "0", "-"},
    {kNumber, "Negative", "-12{Enter}", "-12", "-12"},
    {kNumber, "LeadingZeros", "007{Enter}", "7", "007"},
    {kNumber, "Largest", "2147483647{Enter}", "2147483647", "2147483647"},
    {kNumber, "Smallest", "-2147483648{Enter}", "-2147483648", "-2147483648"},
    {kNumber, "BeyondRange", "2147483648{Enter}", "0", "2147483648"},
    {kNumber, "LettersAndBlanksRefused", "1a 2Z$3{Enter}", "123", "123"},
    {kNumber, "MinusAfterDigitsRefused", "12-{Enter}", "12", "12"},
    {kNumber, "MinusAtInputStart", "12{Left}{Left}-{Enter}", "-12", "-12"},
    {kNumber, "BackspaceDeletesDigits", "123{BS}{Enter}", "12", "12"},
    {kNumber, "BackspaceStopsAtInputStart", "12{BS}{BS}{BS}{BS}7{Enter}", "7", "7"},
    {kNumber, "BackspaceOnSelectionFromInputStart", "12{ShiftLeft}{ShiftLeft}{BS}{Enter}", "12",
     "12"},
    // Typed before the input start, any character is let through and lands at
    // the input start: "x10" is hexadecimal.
    {kNumber, "LeftAtInputStartThenTyping", "{Left}x10{Enter}", "16", "x10"},
    {kNumber, "EnterBeforeInputStartInserted", "5{Home}{Enter}", "5", "\n5"},
    {kNumber, "NothingTyped", "{Enter}", "0", ""},
    {kNumber, "WordDeletionWithinInput", "12{WordBS}3{Enter}", "3", "3"},
    // The clipboard holds "42".
    {kNumber, "PasteShortcutLandsInInput", "1{SelectAll}{Paste}{End}{Enter}", "421", "421"},
    {kNumber, "CutShortcutKeepsOutput", "12{SelectAll}{Cut}{Enter}", "12", "12"},
    // In text mode Enter is inserted where the caret stands.
    {kText, "Words", "Hallo Welt{Enter}", "Hallo Welt", "Hallo Welt\n"},
    {kText, "BlanksTrimmed", "  ab  {Enter}", "ab", "  ab  \n"},
    {kText, "InnerLineBreakKept", "ab{Left}{Enter}", "a\nb", "a\nb"},
    {kText, "LineBreakAtStartTrimmed", "ab{Left}{Left}{Enter}", "ab", "\nab"},
    {kText, "MinusAnywhere", "a-1{Left}{Left}-{End}{Enter}", "a--1", "a--1\n"},
    {kText, "BackspaceStopsAtInputStart", "ab{BS}{BS}{BS}c{Enter}", "c", "c\n"},
    {kText, "NothingTyped", "{Enter}", "", "\n"},
    {kText, "OnlyWindows1252",
     "a\xC5\x82"
     "b\xE2\x82\xAC{Enter}",
     "ab\x80", "ab\xE2\x82\xAC\n"},
};

class ConsoleInput : public ConsoleTest, public testing::WithParamInterface<TReadCase> {};

// The clipboard is set before every case, because the Paste case relies on "42" and earlier tests
// may have left other text there.
TEST_P(ConsoleInput, ReturnsWhatWasTyped) {
    QGuiApplication::clipboard()->setText(QStringLiteral("42"));
    const TReadCase& c = GetParam();
    const QString keys = QString::fromUtf8(c.Keys);
    // The number is turned into its decimal string so that both kinds of read are compared with
    // the same Result field. For example, -12 becomes "-12".
    const std::string result =
        c.Read == kNumber ? std::to_string(ReadNumberTyping(keys)) : ReadTextTyping(keys);
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(Shown(Console), kOutput + c.Shown);
    // Every case here ends with Enter, so the probe must have seen it.
    // TypingOutsideAReadChangesNothing checks the opposite case.
    EXPECT_TRUE(TConsoleProbe::EnterPressed(Console));
    ExpectReadOver();
}

// Names join the read kind and the case name, such as "NumberMinusAlone". The kind is needed
// because both kinds have a "NothingTyped" case.
INSTANTIATE_TEST_SUITE_P(Typing, ConsoleInput, testing::ValuesIn(kReadCases), [](const auto& info) {
    return (info.param.Read == kNumber ? "Number" : "Text") + std::string(info.param.Name);
});

// Position 3 lies inside "Ausgabe 1". The click must put the caret back at the input start with no
// selection, so the following "3" goes in front of "12" and the read gives 312.
TEST_F(ConsoleTest, ClickIntoEarlierOutputPutsTheCaretBack) {
    const std::int32_t value = ReadNumberWhile([this] {
        Type(&Console, QStringLiteral("12"));
        QTextCursor inOutput(Console.document());
        inOutput.setPosition(3);
        QTest::mouseClick(Console.viewport(), Qt::LeftButton, {},
                          Console.cursorRect(inOutput).center());
        EXPECT_EQ(Console.textCursor().position(), Console.InputStart());
        EXPECT_FALSE(Console.textCursor().hasSelection());
        Type(&Console, QStringLiteral("3{End}{Enter}"));
    });
    EXPECT_EQ(value, 312);
    EXPECT_EQ(Shown(Console), kOutput + "312");
}

// There is no blank after "Wert", so the word before the caret, "Wert12", begins in the prompt.
// The expected 12 shows that the deletion then removes nothing at all.
TEST_F(ConsoleTest, WordDeletionStopsBeforeTheInputStart) {
    // Without a blank after the prompt, the word before the caret begins in
    // the prompt.
    Console.Lines().Add("Wert");
    const std::int32_t value = WhileReading(
        Console, [this] { Type(&Console, QStringLiteral("12{WordBS}{Enter}")); },
        [this] { return Console.ReadNumber(); });
    EXPECT_EQ(value, 12);
    EXPECT_EQ(Shown(Console), "Wert12");
}

// After SelectAll the selection reaches into the output, so cut, paste and delete must be
// disabled. Each one is triggered anyway, and the text must stay as it was. CancelInput then ends
// the read with the 12 that was typed.
TEST_F(ConsoleTest, PopupMenuRefusesEditsReachingIntoTheOutput) {
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    const std::int32_t value = ReadNumberWhile([this] {
        Type(&Console, QStringLiteral("12{SelectAll}"));
        QMenu* menu = OpenContextMenu(Console);
        ASSERT_NE(menu, nullptr);
        for (const char* name : {"edit-cut", "edit-paste", "edit-delete"}) {
            if (QAction* action = MenuAction(menu, name)) {
                EXPECT_FALSE(action->isEnabled()) << name;
                action->trigger();
            }
        }
        menu->close();
        EXPECT_EQ(Shown(Console), kOutput + "12");
        Console.CancelInput();
    });
    EXPECT_EQ(value, 12);
}

// Here ShiftLeft selects only the "3" inside the input, so cut is enabled. The clipboard receives
// "3" and the read returns 12.
TEST_F(ConsoleTest, PopupMenuCutsWithinTheInput) {
    const std::int32_t value = ReadNumberWhile([this] {
        Type(&Console, QStringLiteral("123{ShiftLeft}"));
        QMenu* menu = OpenContextMenu(Console);
        ASSERT_NE(menu, nullptr);
        if (QAction* cut = MenuAction(menu, "edit-cut")) {
            EXPECT_TRUE(cut->isEnabled());
            cut->trigger();
        }
        menu->close();
        Type(&Console, QStringLiteral("{Enter}"));
    });
    EXPECT_EQ(value, 12);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("3"));
}

// Home puts the caret at the start of the prompt's line, which is before the input start. The
// paste must be dropped there, and End moves the caret back before Enter.
TEST_F(ConsoleTest, PasteBeforeTheInputStartIsRefused) {
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    const std::int32_t value = ReadNumberWhile([this] {
        Type(&Console, QStringLiteral("12{Home}"));
        Console.paste();
        Type(&Console, QStringLiteral("{End}{Enter}"));
    });
    EXPECT_EQ(value, 12);
    EXPECT_EQ(Shown(Console), kOutput + "12");
}

// The clipboard holds a character that Windows-1252 lacks. The whole paste is refused, not just
// that character, so only "x" is read.
TEST_F(ConsoleTest, PasteOfTextWindows1252CannotHoldIsRefused) {
    QGuiApplication::clipboard()->setText(QStringLiteral("a\u0142b"));
    const std::string text = ReadTextTyping(QStringLiteral("x{Paste}{Enter}"));
    EXPECT_EQ(text, "x");
}

// No read is pending, so every key, including paste and Enter, must leave the flushed output as it
// is.
TEST_F(ConsoleTest, TypingOutsideAReadChangesNothing) {
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    WritePrompt();
    Console.FlushLines();
    Type(&Console, QStringLiteral("12a-{BS}{WordBS}{Paste}{Enter}"));
    EXPECT_EQ(Shown(Console), kOutput);
    EXPECT_FALSE(TConsoleProbe::EnterPressed(Console));
}

// The input start is recorded before the clear. It equals the length of kOutput, which is the two
// prompt lines joined by one line break.
TEST_F(ConsoleTest, ClearingDuringAReadKeepsTheInputStart) {
    std::int32_t start = -1;
    const std::int32_t value = ReadNumberWhile([this, &start] {
        start = Console.InputStart();
        Console.ClearLines();
        Type(&Console, QStringLiteral("12{Enter}"));
    });
    EXPECT_EQ(start, static_cast<std::int32_t>(kOutput.size()));
    EXPECT_EQ(Console.InputStart(), start);
    // All that was typed now lies before the input start.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Shown(Console), "12\n");
}

} // namespace
} // namespace quarnel
