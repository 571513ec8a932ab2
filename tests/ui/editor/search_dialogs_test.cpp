// Find and replace in a real editor, driven through the dialogs the way a
// user drives them: typing into the fields and clicking the buttons.

#include "editor/search_controller.h"
#include "editor/search_dialogs.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quarnel {
namespace {

// The same marker as in the finder tests: a text given to SetText holds one "|", which is removed
// before the editor gets the text and tells where the caret goes.
constexpr QChar kCaretMark = QLatin1Char('|');
using TRange = std::pair<int, int>;

// Looks a child up by its object name, so these tests rely on the dialogs naming their controls
// "FindField", "ReplaceAllButton" and so on; a missing name is reported as a failure that names
// it.
template <typename T> T* Child(const QWidget* parent, const char* name) {
    T* child = parent->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << "no " << name;
    return child;
}

// A real left click on the centre of the push button, so the button's own clicked handling runs,
// as it would for a user.
void Click(const QWidget* dialog, const char* button) {
    QTest::mouseClick(Child<QPushButton>(dialog, button), Qt::LeftButton);
}

// Clicks the box itself: a click on the empty part of a stretched check box
// does nothing, for a user as for a test.
void Tick(const QWidget* dialog, const char* name) {
    QCheckBox* box = Child<QCheckBox>(dialog, name);
    QStyleOptionButton option;
    option.initFrom(box);
    // The indicator rectangle comes from the box's own style, so the click lands on the square
    // whatever the platform style draws there.
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

void Type(const QWidget* dialog, const char* field, const QString& text) {
    QLineEdit* edit = Child<QLineEdit>(dialog, field);
    // Select all and Delete clear whatever an earlier show left in the field, so the typed text
    // replaces it; an empty text just leaves the field empty, which the failure tests rely on.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // QTest maps only ASCII characters to keys; anything else arrives as the
    // text of a key the keyboard does not name, as from a compose sequence.
    for (const QChar c : text) {
        // For example "a" goes as a key click, while "ä" or "€" goes as a Key_unknown event
        // carrying the character as its text.
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Each test gets a fresh editor and controller; the controller's Beep and ShowMessage hooks are
// swapped so that failures are counted and collected instead of sounding or opening a box.
class SearchDialogs : public testing::Test {
protected:
    void SetUp() override {
        // In UTF-8 mode the editor's positions count UTF-8 bytes, which BytesBefore and IndexOf
        // translate to and from QString indices.
        Editor.setUtf8(true);
        Controller = std::make_unique<TSearchController>(&Editor);
        Controller->Beep = [this] { ++Beeps; };
        Controller->ShowMessage = [this](const QString& text) { Messages << text; };
    }

    // The editor counts in UTF-8 bytes; these helpers convert on their own,
    // through QString's UTF-8 codec, so a wrong conversion in the product
    // does not cancel out.
    static long BytesBefore(const QString& text, int index) {
        // For "ä€x" and index 2 this gives 2 + 3 = 5 bytes.
        return static_cast<long>(text.left(index).toUtf8().size());
    }
    int IndexOf(long position) const {
        // Decodes the first position bytes of the editor's text and counts the UTF-16 units:
        // position 5 in "ä€x" gives index 2.
        return static_cast<int>(QString::fromUtf8(Editor.text().toUtf8().left(position)).size());
    }

    // "|" marks the caret.
    void SetText(const QString& marked) {
        QString text = marked;
        const int caret = static_cast<int>(text.indexOf(kCaretMark));
        text.remove(caret, 1);
        Editor.setText(text);
        // Moves the caret to the byte position and leaves no selection, so every case starts from
        // a bare caret.
        Editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                             static_cast<unsigned long>(BytesBefore(text, caret)));
    }
    int Caret() const {
        return IndexOf(Editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    }
    // Start never lies after end, whichever end holds the caret; Caret tells which end that is.
    TRange Selection() const {
        return {IndexOf(Editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)),
                IndexOf(Editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND))};
    }
    // Puts "|" back at the caret, the inverse of SetText, so an expected text reads like an input
    // text.
    QString Marked() const { return Editor.text().insert(Caret(), kCaretMark); }

    QsciScintilla Editor;
    std::unique_ptr<TSearchController> Controller;
    int Beeps = 0;
    QStringList Messages;
};

// ---- Find next --------------------------------------------------------------

// Characters of two, three and four UTF-8 bytes stand before each occurrence,
// so any slip between the editor's byte positions and character indices
// selects the wrong range.
TEST_F(SearchDialogs, FindNextWalksTheOccurrencesThenReportsTheEnd) {
    struct TCase {
        const char* Name;
        const char* DirectionButton;
        QString Text;
        std::vector<TRange> Hits;
    };
    // In QString indices the first "ab" starts at 5 (ä, €, two units for 😀, blank), but in the
    // editor at byte 2 + 3 + 4 + 1 = 10; the second starts at index 11, behind \r\n, € and a
    // blank.
    const std::vector<TCase> cases = {
        {"down", "DownButton", "|ä€😀 ab\r\n€ ab", {{5, 7}, {11, 13}}},
        {"up", "UpButton", "ä€😀 ab\r\n€ ab|", {{11, 13}, {5, 7}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The fixture is shared by both passes, so counters are reset here; the find dialog keeps
        // its state, which is why the direction button is clicked again each pass.
        Beeps = 0;
        Messages.clear();
        SetText(c.Text);
        Controller->ShowFind();
        TFindDialog* dialog = Controller->FindDialog();
        Type(dialog, "FindField", "ab");
        QTest::mouseClick(Child<QRadioButton>(dialog, c.DirectionButton), Qt::LeftButton);
        // The direction is read back from the dialog, so the caret check follows what the radio
        // button actually set.
        const bool up = dialog->Options().Backwards;
        for (const TRange& hit : c.Hits) {
            Click(dialog, "FindNextButton");
            EXPECT_EQ(Selection(), hit);
            EXPECT_EQ(Caret(), up ? hit.first : hit.second);
            EXPECT_EQ(Editor.selectedText(), "ab");
        }
        EXPECT_EQ(Beeps, 0);
        EXPECT_TRUE(Messages.isEmpty());

        // One search past the last hit beeps once, names the find text in the message and keeps
        // the last selection instead of wrapping round.
        Click(dialog, "FindNextButton");
        EXPECT_EQ(Beeps, 1);
        EXPECT_EQ(Messages, QStringList{"\"ab\" kann nicht gefunden werden!"});
        EXPECT_EQ(Selection(), c.Hits.back());
    }
}

TEST_F(SearchDialogs, EnterInTheFindTextSearches) {
    SetText("|€ x ab");
    Controller->ShowFind();
    Type(Controller->FindDialog(), "FindField", "ab");
    // Return in the find field searches; the hit at 4–6 lies behind "€ x ", where € takes three
    // bytes.
    QTest::keyClick(Controller->FindDialog()->FindField(), Qt::Key_Return);
    EXPECT_EQ(Selection(), TRange(4, 6));
    EXPECT_EQ(Beeps, 0);
}

// The replace dialog has no direction; whatever the find dialog is set to,
// its find-next goes down.
TEST_F(SearchDialogs, FindNextInTheReplaceDialogAlwaysSearchesDown) {
    // The caret stands inside the second "ab", so a downward search skips it and selects the third
    // at 6–8.
    SetText("ab ä|b ab");
    Controller->ShowFind();
    // Up is chosen in the find dialog only; the replace dialog opened next must not take it over.
    QTest::mouseClick(Child<QRadioButton>(Controller->FindDialog(), "UpButton"), Qt::LeftButton);
    Controller->ShowReplace();
    Type(Controller->ReplaceDialog(), "FindField", "ab");
    Click(Controller->ReplaceDialog(), "FindNextButton");
    EXPECT_EQ(Selection(), TRange(6, 8));
}

// ---- Reporting failures -------------------------------------------------------

TEST_F(SearchDialogs, FailuresBeepAndNameTheFindTextExceptAnEmptyOne) {
    struct TCase {
        const char* Name;
        bool FromReplaceDialog;
        const char* Button;
        QString FindText;
        QStringList Messages;
    };
    // An empty find text beeps without a message; any other names the text verbatim, and the "%1"
    // case shows it is not expanded as a placeholder.
    const std::vector<TCase> cases = {
        {"find, empty", false, "FindNextButton", "", {}},
        {"find next in replace, empty", true, "FindNextButton", "", {}},
        {"replace, empty", true, "ReplaceButton", "", {}},
        {"replace all, empty", true, "ReplaceAllButton", "", {}},
        {"find, missing", false, "FindNextButton", "zz", {"\"zz\" kann nicht gefunden werden!"}},
        {"find next in replace, missing",
         true,
         "FindNextButton",
         "zz",
         {"\"zz\" kann nicht gefunden werden!"}},
        {"replace, missing", true, "ReplaceButton", "zz", {"\"zz\" konnte nicht ersetzt werden!"}},
        {"replace all, missing",
         true,
         "ReplaceAllButton",
         "zz",
         {"\"zz\" konnte nicht ersetzt werden!"}},
        {"a find text with a placeholder",
         false,
         "FindNextButton",
         "%1 \"q\"",
         {"\"%1 \"q\"\" kann nicht gefunden werden!"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Beeps = 0;
        Messages.clear();
        SetText("ab |ab");
        // Both dialogs are driven through their common TSearchDialog base; Present shows whichever
        // one was picked.
        TSearchDialog* dialog = c.FromReplaceDialog
                                    ? static_cast<TSearchDialog*>(Controller->ReplaceDialog())
                                    : static_cast<TSearchDialog*>(Controller->FindDialog());
        dialog->Present();
        Type(dialog, "FindField", c.FindText);
        Click(dialog, c.Button);
        EXPECT_EQ(Beeps, 1);
        EXPECT_EQ(Messages, c.Messages);
        // No failure may touch the text or the caret, not even a failed replace.
        EXPECT_EQ(Marked(), "ab |ab");
    }
}

// ---- Replace -----------------------------------------------------------------

TEST_F(SearchDialogs, ReplaceRefusesTextWindows1252CannotHold) {
    // The spy lasts across both buttons; takeFirst empties it each pass, so its count is 1 again
    // for the second button.
    QSignalSpy refusals(Controller.get(), &TSearchController::textRefused);
    for (const char* button : {"ReplaceButton", "ReplaceAllButton"}) {
        SCOPED_TRACE(button);
        Beeps = 0;
        SetText("|komm komm");
        Controller->ShowReplace();
        TReplaceDialog* dialog = Controller->ReplaceDialog();
        Type(dialog, "FindField", "komm");
        // A replacement the test expects to be refused: the text stays, one beep sounds and
        // textRefused fires once.
        Type(dialog, "ReplaceField", "\u03BA\u03BF\u03BC\u03BC");
        Click(dialog, button);
        EXPECT_EQ(Marked(), "|komm komm");
        EXPECT_EQ(Beeps, 1);
        ASSERT_EQ(refusals.count(), 1);
        // The refusal names the first character that cannot be held, quoted, with its code point.
        EXPECT_TRUE(refusals.takeFirst().at(0).toString().contains(
            QStringLiteral("\u201E\u03BA\u201C (U+03BA)")));
    }
}

TEST_F(SearchDialogs, ReplaceGoesOnBehindTheFoundOccurrenceAndReplaceAllIsOneUndoStep) {
    SetText("|€ ab ab\r\nab");
    Controller->ShowReplace();
    TReplaceDialog* dialog = Controller->ReplaceDialog();
    Type(dialog, "FindField", "ab");
    Type(dialog, "ReplaceField", "xü");

    // FindNext selects the first "ab" (2–4) and leaves the caret at 4; Replace starts at the
    // caret, so the next "ab" at 5–7 becomes "xü", with the caret behind it.
    Click(dialog, "FindNextButton");
    EXPECT_EQ(Selection(), TRange(2, 4));
    Click(dialog, "ReplaceButton");
    EXPECT_EQ(Marked(), "€ ab xü|\r\nab");

    // With the caret at 0, FindNext again stops at 4, so Replace All meets only the "ab" on the
    // second line.
    Editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
    Click(dialog, "FindNextButton");
    Click(dialog, "ReplaceAllButton");
    EXPECT_EQ(Marked(), "€ ab xü\r\nxü|") << "only the ones after the caret";
    EXPECT_EQ(Beeps, 0);
    EXPECT_TRUE(Messages.isEmpty());

    // One undo brings back the text from before Replace All and keeps the earlier single Replace,
    // so Replace All was one step.
    Editor.undo();
    EXPECT_EQ(Editor.text(), "€ ab xü\r\nab");
}

TEST_F(SearchDialogs, ReplaceAllHonoursMatchCaseAndWholeWord) {
    SetText("|Lade lade ladeX; LADE");
    Controller->ShowReplace();
    TReplaceDialog* dialog = Controller->ReplaceDialog();
    Type(dialog, "FindField", "lade");
    Type(dialog, "ReplaceField", "add");
    Tick(dialog, "WholeWordBox");
    // Whole word with case ignored: "Lade", "lade" and "LADE" change, "ladeX" is part of a word
    // and stays.
    Click(dialog, "ReplaceAllButton");
    EXPECT_EQ(Editor.text(), "add add ladeX; add");

    SetText("|Lade lade");
    // Whole word is still ticked, since the dialog keeps its options, so now only the lower-case
    // "lade" matches.
    Tick(dialog, "MatchCaseBox");
    Click(dialog, "ReplaceAllButton");
    EXPECT_EQ(Editor.text(), "Lade add");
}

// ---- The dialogs -------------------------------------------------------------

TEST_F(SearchDialogs, DialogsAreModelessAndKeepTextAndOptionsBetweenShows) {
    Controller->ShowFind();
    TFindDialog* find = Controller->FindDialog();
    EXPECT_EQ(find->objectName(), "FindDialog");
    EXPECT_EQ(find->windowTitle(), "Suchen");
    EXPECT_TRUE(find->isVisible());
    EXPECT_FALSE(find->isModal());
    // Modeless: no modal widget is active while the find dialog shows.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Child<QRadioButton>(find, "DownButton")->isChecked());
    const TSearchOptions initial = find->Options();
    EXPECT_FALSE(initial.MatchCase || initial.WholeWord || initial.Backwards);

    Type(find, "FindField", "lade");
    Tick(find, "WholeWordBox");
    Tick(find, "MatchCaseBox");
    QTest::mouseClick(Child<QRadioButton>(find, "UpButton"), Qt::LeftButton);
    // Cancel hides the dialog; the checks below show it is the same object with its text and
    // options kept.
    Click(find, "CancelButton");
    EXPECT_FALSE(find->isVisible());

    Controller->ShowFind();
    EXPECT_EQ(Controller->FindDialog(), find);
    EXPECT_TRUE(find->isVisible());
    EXPECT_EQ(find->FindText(), "lade");
    // The kept text comes back selected, so typing replaces it.
    EXPECT_EQ(find->FindField()->selectedText(), "lade") << "ready to be typed over";
    const TSearchOptions kept = find->Options();
    EXPECT_TRUE(kept.MatchCase && kept.WholeWord && kept.Backwards);

    Controller->ShowReplace();
    TReplaceDialog* replace = Controller->ReplaceDialog();
    EXPECT_EQ(replace->objectName(), "ReplaceDialog");
    EXPECT_EQ(replace->windowTitle(), "Ersetzen");
    EXPECT_FALSE(replace->isModal());
    Type(replace, "FindField", "x");
    Type(replace, "ReplaceField", "y");
    Tick(replace, "MatchCaseBox");
    // Escape hides the replace dialog just as Cancel hides the find dialog.
    QTest::keyClick(replace, Qt::Key_Escape);
    EXPECT_FALSE(replace->isVisible());

    Controller->ShowReplace();
    EXPECT_TRUE(replace->isVisible());
    EXPECT_EQ(replace->FindText(), "x");
    EXPECT_EQ(replace->ReplaceText(), "y");
    EXPECT_TRUE(replace->Options().MatchCase);
    EXPECT_FALSE(replace->Options().WholeWord);
}

TEST_F(SearchDialogs, EveryControlHasAnAccessibleName) {
    // The dialogs are fetched without being shown first.
    const std::vector<QWidget*> dialogs = {Controller->FindDialog(), Controller->ReplaceDialog()};
    for (const QWidget* dialog : dialogs) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        QList<QWidget*> controls;
        for (QWidget* edit : dialog->findChildren<QLineEdit*>()) {
            controls << edit;
        }
        for (QWidget* button : dialog->findChildren<QAbstractButton*>()) {
            controls << button;
        }
        // Line edits and every QAbstractButton, check boxes and radio buttons included, are
        // counted together.
        EXPECT_GE(controls.size(), 6);
        for (const QWidget* control : controls) {
            EXPECT_FALSE(control->accessibleName().isEmpty())
                << control->objectName().toStdString();
        }
    }
}

// A hit off screen is centred; a hit already on screen does not move the
// view.
TEST_F(SearchDialogs, AHitOffScreenIsCentred) {
    QStringList lines;
    for (int i = 0; i < 300; ++i) {
        lines << QStringLiteral("zeile %1").arg(i);
    }
    // Two hits three lines apart: the first lies far below the first screen, the second near the
    // centre once the first is centred.
    lines[250] = QStringLiteral("ziel");
    lines[253] = QStringLiteral("ziel");
    Editor.resize(400, 240);
    Editor.show();
    // Only once the window is exposed does SCI_LINESONSCREEN give the real height, which the
    // centring check needs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Editor));
    SetText(QLatin1Char('|') + lines.join(QStringLiteral("\r\n")));
    const long onScreen = Editor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    ASSERT_GT(onScreen, 6);
    ASSERT_LT(onScreen, 100);

    Controller->ShowFind();
    Type(Controller->FindDialog(), "FindField", "ziel");
    Click(Controller->FindDialog(), "FindNextButton");
    const int first = Editor.firstVisibleLine();
    // Centred means the first visible line plus half a screen lands within one line of 250.
    EXPECT_LE(std::abs(first + onScreen / 2 - 250), 1) << "first visible line " << first;

    Click(Controller->FindDialog(), "FindNextButton");
    EXPECT_EQ(Editor.firstVisibleLine(), first);
    int line = 0;
    int index = 0;
    Editor.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 253);
}

} // namespace
} // namespace quarnel
