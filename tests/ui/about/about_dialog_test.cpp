// The Info dialog with real widgets: the command reference it builds on each
// opening, its layout, its icon and how it closes.

#include "about_fixture.h"

namespace quarnel {
namespace {

using namespace test;

// The list for the default syntax must match the shared reference exactly. Each reference line is
// converted from UTF-8, so umlauts compare as characters and not as bytes.
TEST(AboutMnemonics, DefaultSyntaxShowsTheFortyFourLines) {
    const TSyntax syntax = Defaults();
    QStringList expected;
    for (const std::string& line : test::DefaultMnemonicListUtf8()) {
        expected << QString::fromStdString(line);
    }
    EXPECT_EQ(ShownList(&syntax), expected);
}

// One row of the parameterised list test. It says whether the dialog gets a syntax at all, gives
// an optional change to the defaults and the expected line count, and names a few lines to check
// by zero-based index.
struct TListCase {
    const char* Name;
    bool WithSyntax;
    std::function<void(TSyntax&)> Change;
    qsizetype Count;
    std::vector<std::pair<qsizetype, QString>> Lines; // index, expected text
};

// GoogleTest prints a parameter through this operator, so a failing case is shown by its name and
// not as a byte dump.
std::ostream& operator<<(std::ostream& out, const TListCase& c) {
    return out << c.Name;
}

class AboutMnemonicsCase : public testing::TestWithParam<TListCase> {};

// The count is asserted first, with the whole list joined into the message, so that indexing into
// shown below never goes out of range.
TEST_P(AboutMnemonicsCase, ShowsTheExpectedLines) {
    const TListCase& c = GetParam();
    TSyntax syntax = Defaults();
    if (c.Change) {
        c.Change(syntax);
    }
    // When WithSyntax is false the dialog gets a null syntax, and the NoSyntax case expects only
    // the four header lines, one empty line and an error line.
    const QStringList shown = ShownList(c.WithSyntax ? &syntax : nullptr);
    ASSERT_EQ(shown.size(), c.Count) << shown.join(QLatin1Char('\n')).toStdString();
    for (const auto& [index, text] : c.Lines) {
        EXPECT_EQ(shown[index], text) << "line " << index + 1;
    }
}

// In each case with a syntax, emptying one command drops only that command's row, so 44 lines
// become 43. The blank line that followed the row stays, which is why two empty lines stand
// together at the drop. The last lambda names each test after its case's Name field, so those
// names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Lists, AboutMnemonicsCase,
    testing::Values(
        TListCase{"NoSyntax",
                  false,
                  {},
                  6,
                  {{0, "Mnemonics"},
                   {1, "---------"},
                   {2, ""},
                   {3, "(Kommentare beginnen mit einem Semikolon.)"},
                   {4, ""},
                   {5, "Kann Syntax-Informationen nicht lesen. Syntax nicht gesetzt."}}},
        // The read row's empty line stays, then the empty line of the dropped
        // row follows before the load row.
        TListCase{"EmptyWriteInt",
                  true,
                  [](TSyntax& s) { s.WriteInt.clear(); },
                  43,
                  {{6, "read N --> Zahl von Console lesen und in Stack an Position N schreiben."},
                   {7, ""},
                   {8, ""},
                   {9, "lade N --> Inhalt des Stack an Position Nin Akku laden"}}},
        TListCase{"EmptyPrint",
                  true,
                  [](TSyntax& s) { s.Print.clear(); },
                  43,
                  {{39, "ret --> an vorher auf Stack gepushte Position zurückspringen."},
                   {40, ""},
                   {41, "data N --> N in akku laden."},
                   {42, ""}}},
        // Without a label marker the jumps name a bare "Label".
        TListCase{
            "EmptyLabel",
            true,
            [](TSyntax& s) { s.Label.clear(); },
            43,
            {{20, "div/ N --> Akku durch Inhalt des Stacks an Position N dividieren."},
             {21, ""},
             {22, ""},
             {23, "goto Label --> zu Label springen."},
             {25, "go.0 Label --> zu Label springen, wenn das Zero-Flag gesetzt ist."},
             {27, "go.p Label --> zu Label springen, wenn das Sign-Flag nicht gesetzt ist."}}}),
    [](const testing::TestParamInfo<TListCase>& info) { return std::string(info.param.Name); });

// The list is built from the syntax at each opening. The first opening shows the changed read
// keyword. After ParseCommand the test expects the read row in lower case again, while the label
// and end rows keep the values set above.
TEST(AboutMnemonics, EachOpeningShowsTheSyntaxAsItIsThen) {
    TSyntax syntax = Defaults();
    syntax.CaseSensitive = false;
    syntax.ReadInt = "READ";
    syntax.Label = ":M";
    syntax.End = "ENDE";

    const QStringList before = ShownList(&syntax);
    ASSERT_EQ(before.size(), 44);
    EXPECT_EQ(before[6], "READ N --> Zahl von Console lesen und in Stack an Position N schreiben.");

    // The parse has to succeed, because the second opening's expectations assume that this call
    // has run.
    ASSERT_TRUE(syntax.ParseCommand("READ", "1").has_value());

    const QStringList after = ShownList(&syntax);
    ASSERT_EQ(after.size(), 44);
    EXPECT_EQ(after[6], "read N --> Zahl von Console lesen und in Stack an Position N schreiben.");
    // The label marker is put in front of the word Label. With ":M" set, this gives ":MLabel",
    // just as the default marker gives ":Label" in the reference.
    EXPECT_EQ(after[22], ":MLabel --> Label definieren.");
    EXPECT_EQ(after[24], "goto :MLabel --> zu Label springen.");
    EXPECT_EQ(after[30], "ENDE --> Ende des Programms.");
}

// Opening must replace the memo's text, not add to it. Two openings and a direct RefreshMnemonics
// call must each give the same 44 lines, and never 88.
TEST(AboutMnemonics, OpeningTwiceDoesNotDoubleTheList) {
    const TSyntax syntax = Defaults();
    TAboutDialog dialog;
    QStringList first;
    QStringList second;
    OpenAndClose(dialog, &syntax, [&] { first = Lines(dialog.Mnemonics()); });
    OpenAndClose(dialog, &syntax, [&] { second = Lines(dialog.Mnemonics()); });
    EXPECT_EQ(first.size(), 44);
    EXPECT_EQ(second, first);

    dialog.RefreshMnemonics();
    EXPECT_EQ(Lines(dialog.Mnemonics()), first);
}

// Before any opening the dialog holds no syntax. The test compares addresses, so after ShowSyntax
// the dialog holds the very pointer it was given.
TEST(AboutMnemonics, ShowSyntaxKeepsTheReference) {
    const TSyntax syntax = Defaults();
    TAboutDialog dialog;
    EXPECT_EQ(dialog.Syntax(), nullptr);
    OpenAndClose(dialog, &syntax);
    EXPECT_EQ(dialog.Syntax(), &syntax);
}

// ---- Pages and memos ------------------------------------------------------

TEST(AboutPages, PagesStandInOrderAndTheFirstShowsOnEveryOpening) {
    const TSyntax syntax = Defaults();
    TAboutDialog dialog;
    QTabWidget* pages = dialog.Pages();
    // Object names and captions must match tab by tab. The count check comes first, so names[i]
    // and captions[i] stay in range.
    const QStringList names = {"MnemonicsPage", "LicensePage", "ChangeLogPage", "CreditsPage"};
    const QStringList captions = {"Mnemonics", "Lizenz", "ChangeLog", "Credits"};
    ASSERT_EQ(pages->count(), names.size());
    for (int i = 0; i < pages->count(); ++i) {
        EXPECT_EQ(pages->widget(i)->objectName(), names[i]);
        EXPECT_EQ(pages->tabText(i), captions[i]);
    }

    // The user leaves the dialog on the fourth page and then on the second. The chosen index
    // survives the close, as checked after each opening, and only the next opening resets it to
    // the first page.
    for (int last : {3, 1}) {
        OpenAndClose(dialog, &syntax, [&] {
            EXPECT_EQ(pages->currentIndex(), 0);
            pages->setCurrentIndex(last);
        });
        EXPECT_EQ(pages->currentIndex(), last);
    }
    OpenAndClose(dialog, &syntax, [&] { EXPECT_EQ(pages->currentIndex(), 0); });
}

TEST(AboutPages, EveryMemoFillsItsPageReadOnlyWithAVerticalScrollBar) {
    const TSyntax syntax = Defaults();
    TAboutDialog dialog;
    const std::vector<std::pair<const char*, const char*>> memos = {
        {"MnemonicsPage", "MnemonicsText"},
        {"LicensePage", "LicenseText"},
        {"ChangeLogPage", "ChangeLogText"},
        {"CreditsPage", "CreditsText"}};
    OpenAndClose(dialog, &syntax, [&] {
        // The accessible names are gathered into a set. This shows that each memo has a non-empty
        // name and that no two memos share one.
        QSet<QString> accessibleNames;
        for (const auto& [pageName, memoName] : memos) {
            SCOPED_TRACE(memoName);
            auto* page = Child<QWidget>(dialog, pageName);
            auto* memo = Child<QPlainTextEdit>(dialog, memoName);
            ASSERT_TRUE(page && memo);
            EXPECT_EQ(memo->parentWidget(), page);
            // The page is made current before the geometry check, so the memo is compared with the
            // page as it is shown.
            dialog.Pages()->setCurrentWidget(page);
            EXPECT_EQ(memo->geometry(), page->rect());
            EXPECT_TRUE(memo->isReadOnly());
            EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            accessibleNames.insert(memo->accessibleName());
        }
        EXPECT_FALSE(accessibleNames.contains(QString()));
        EXPECT_EQ(accessibleNames.size(), static_cast<qsizetype>(memos.size()));
    });
}

// Only the command list uses the fixed-pitch family, at the same 8-point size as the form. The
// other three memos must carry the form's font unchanged.
TEST(AboutPages, TheListUsesAFixedPitchFontAndTheOtherMemosTheFormFont) {
    TAboutDialog dialog;
    EXPECT_EQ(dialog.font().family(), "Tahoma");
    EXPECT_EQ(dialog.font().pointSize(), 8);
    EXPECT_EQ(dialog.Mnemonics()->font().family(), "Courier New");
    EXPECT_EQ(dialog.Mnemonics()->font().pointSize(), 8);
    for (const char* name : {"LicenseText", "ChangeLogText", "CreditsText"}) {
        auto* memo = Child<QPlainTextEdit>(dialog, name);
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->font(), dialog.font()) << name;
    }
}

// ---- Fixed texts ----------------------------------------------------------

// ---- Form, header and button ------------------------------------------------

TEST(AboutForm, FixedSizeCaptionAndOnlyACloseBox) {
    TAboutDialog dialog;
    EXPECT_EQ(dialog.objectName(), "AboutDialog");
    EXPECT_EQ(dialog.windowTitle(), "Info...");
    EXPECT_EQ(dialog.size(), QSize(399, 408));
    EXPECT_EQ(dialog.minimumSize(), QSize(399, 408));
    EXPECT_EQ(dialog.maximumSize(), QSize(399, 408));
    // The window must have a close button but no minimise or maximise button. CustomizeWindowHint
    // is what lets Qt leave the other title-bar buttons off.
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST(AboutForm, ComponentsStandWhereTheFormPutsThem) {
    TAboutDialog dialog;
    // Geometries are in each widget's parent coordinates. The three panels stack to the form's
    // height, since 49 + 324 + 35 = 408. The button and the picture are placed inside their
    // panels.
    const std::vector<std::pair<const char*, QRect>> places = {
        {"HeaderPanel", QRect(0, 0, 399, 49)},   {"Pages", QRect(0, 49, 399, 324)},
        {"ButtonPanel", QRect(0, 373, 399, 35)}, {"CloseButton", QRect(162, 6, 75, 25)},
        {"Picture", QRect(12, 9, 34, 31)},
    };
    for (const auto& [name, rect] : places) {
        // A missing widget has already failed inside Child, so the loop skips it instead of using
        // a null pointer.
        if (auto* widget = Child<QWidget>(dialog, name)) {
            EXPECT_EQ(widget->geometry(), rect) << name;
        }
    }
    auto* label1 = Child<QLabel>(dialog, "TitleLabel");
    auto* label2 = Child<QLabel>(dialog, "VersionLabel");
    ASSERT_TRUE(label1 && label2);
    EXPECT_EQ(label1->pos(), QPoint(72, 9));
    EXPECT_EQ(label1->text(), "Quarnel32");
    EXPECT_TRUE(label1->font().bold());
    EXPECT_EQ(label2->pos(), QPoint(72, 28));
    EXPECT_EQ(label2->text(), "Version: 0.3");
    EXPECT_FALSE(label2->font().bold());
    // Auto-sized labels must show their whole caption.
    EXPECT_GE(label1->width(), label1->fontMetrics().horizontalAdvance(label1->text()));
    // The title label belongs to the header panel and the close button to the button panel, so the
    // rectangles above are relative to those panels.
    EXPECT_EQ(label1->parentWidget(), Child<QWidget>(dialog, "HeaderPanel"));
    EXPECT_EQ(dialog.CloseButton()->parentWidget(), Child<QWidget>(dialog, "ButtonPanel"));
}

TEST(AboutForm, TabGoesFromThePagesToTheCloseButton) {
    TAboutDialog dialog;
    QTabWidget* pages = dialog.Pages();
    QWidget* next = &dialog;
    bool inPages = false;
    QWidget* afterPages = nullptr;
    // This walks the focus chain from the dialog and skips widgets that take no Tab focus. The
    // first Tab stop must lie in the pages, and the first stop outside them must be the close
    // button. The guard caps the walk at 1000 steps in case the chain never comes back to the
    // dialog.
    for (int guard = 0; guard < 1000 && !afterPages; ++guard) {
        next = next->nextInFocusChain();
        if (next == &dialog) {
            break;
        }
        if (!(next->focusPolicy() & Qt::TabFocus)) {
            continue;
        }
        const bool inside = next == pages || pages->isAncestorOf(next);
        if (!inPages) {
            ASSERT_TRUE(inside) << "the first stop is " << next->objectName().toStdString();
            inPages = true;
        } else if (!inside) {
            afterPages = next;
        }
    }
    EXPECT_EQ(afterPages, dialog.CloseButton());
}

TEST(AboutForm, CloseButtonClosesWithOk) {
    const TSyntax syntax = Defaults();
    TAboutDialog dialog;
    EXPECT_EQ(dialog.CloseButton()->text(), "Schlie&ßen");
    EXPECT_FALSE(dialog.CloseButton()->accessibleName().isEmpty());
    // The close button must end the modal loop with Accepted, and the dialog is hidden afterwards.
    EXPECT_EQ(OpenAndClose(dialog, &syntax), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(AboutForm, OpensCentredOverItsParent) {
    QWidget mainWindow;
    mainWindow.setGeometry(150, 120, 700, 560);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    TAboutDialog dialog(&mainWindow);
    QPoint offset;
    OpenAndClose(dialog, nullptr, [&] {
        offset = dialog.frameGeometry().center() - mainWindow.frameGeometry().center();
    });
    // A total offset of up to 2 pixels is allowed, because centring a 399-wide frame inside an
    // even width cannot line up exactly.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

// The main window opens the dialog without an owner; it still appears over
// the window the user is working in.
TEST(AboutForm, WithoutParentOpensCentredOverTheActiveWindow) {
    QWidget mainWindow;
    mainWindow.setGeometry(40, 60, 800, 600);
    mainWindow.show();
    // The window must really be active before the dialog opens, since the active window is the
    // only reference this dialog without a parent has.
    mainWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    TAboutDialog dialog;
    QPoint offset;
    OpenAndClose(dialog, nullptr, [&] {
        offset = dialog.frameGeometry().center() - mainWindow.frameGeometry().center();
    });
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

// ---- Icon ---------------------------------------------------------------

TEST(AboutIcon, ResourceIsAnSvgPicture) {
    // The icon must be a well-formed XML document whose root element is svg. The reader goes on to
    // the end, so an error anywhere in the file is caught, not only at the start.
    ApplicationIcon(); // makes sure the resources are registered
    QFile file(":/icons/quarnel.svg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QLatin1String("svg"));
    while (!xml.atEnd()) {
        xml.readNext();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

TEST(AboutIcon, HeaderShowsTheIconInItsFrame) {
    TAboutDialog dialog;
    auto* image = Child<QLabel>(dialog, "Picture");
    ASSERT_NE(image, nullptr);
    // Both the label's content area and the pixmap's device-independent size must be 32 by 29, so
    // high-DPI scaling does not change what is checked.
    EXPECT_EQ(image->contentsRect().size(), QSize(32, 29));
    const QPixmap picture = image->pixmap();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(32, 29));

    // Checks that need the SVG image plugin are skipped when it is missing; the size checks above
    // run either way.
    if (!QImageReader::supportedImageFormats().contains("svg")) {
        GTEST_SKIP() << "Qt's SVG plugins (Debian package libqt6svg6) are not installed";
    }
    EXPECT_FALSE(ApplicationIcon().isNull());
    // A blank picture would be a single colour.
    const QImage pixels = picture.toImage();
    QSet<QRgb> colours;
    // Every pixel goes into a set, so the count below is of distinct colours, however many pixels
    // share each one.
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            colours.insert(pixels.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 2);
}

} // namespace
} // namespace quarnel
