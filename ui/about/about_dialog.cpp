#include "about/about_dialog.h"

#include "common/qt_text.h"
#include "mnemonic_list.h"
#include "text_line_list.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// The resources live in a static library; naming their initialisers here
// makes the linker keep them in every program that uses the dialog or the
// icon. Q_INIT_RESOURCE must stand outside any namespace.
static void InitQuarnelResources() {
    Q_INIT_RESOURCE(quarnel);
    Q_INIT_RESOURCE(quarnel_license);
}

namespace quarnel {

namespace {

constexpr int kFormWidth = 399;
constexpr int kFormHeight = 408;
constexpr int kTopPanelHeight = 49;
constexpr int kBottomPanelHeight = 35;
constexpr QSize kPictureSize(32, 29);

const QString kLicenseTitle = QStringLiteral("Mozilla Public License Version 1.1");

void EnsureResources() {
    static const bool registered = (InitQuarnelResources(), true);
    Q_UNUSED(registered);
}

// The change log and the credits are files of their own, which the web
// page's Info box shows too: one text for both.
QString ResourceText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {}; // only a broken build gets here; the dialog still opens
    }
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1); // the file's last line break ends the text, not an empty line
    }
    return text;
}

QString LoadLicense() {
    return LicenseExcerpt(ResourceText(QStringLiteral(":/licenses/MPL-1.1")));
}

// The icon is square; the picture the header shows is a little wider, so the
// icon stands centred on the panel's colour.
QPixmap HeaderPicture(const QColor& background, qreal pixelRatio) {
    QPixmap picture(kPictureSize * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(background);
    const int side = std::min(kPictureSize.width(), kPictureSize.height());
    const QPixmap icon = ApplicationIcon().pixmap(QSize(side, side), pixelRatio);
    if (!icon.isNull()) {
        QPainter painter(&picture);
        painter.drawPixmap(QRect((kPictureSize.width() - side) / 2,
                                 (kPictureSize.height() - side) / 2, side, side),
                           icon);
    }
    return picture;
}

QFrame* NewPanel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(geometry);
    return panel;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, QPoint position) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(position);
    return label;
}

QPlainTextEdit* AddMemoPage(QTabWidget* pages, const char* pageName, const QString& caption,
                            const char* memoName, const QString& accessibleName) {
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(pageName));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(QLatin1String(memoName));
    memo->setAccessibleName(accessibleName);
    memo->setReadOnly(true);
    // Read-only, but a keyboard user can still move through and copy the text.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    layout->addWidget(memo);

    pages->addTab(page, caption);
    return memo;
}

} // namespace

QIcon ApplicationIcon() {
    EnsureResources();
    return QIcon(QStringLiteral(":/icons/quarnel.svg"));
}

QString LicenseExcerpt(const QString& fileText) {
    QString text = fileText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    const qsizetype count = lines.size();

    // Plain-text copies of the licence set the title in capitals and centre
    // "Version 1.1" on a line of its own; both forms count as the title.
    qsizetype body = -1;
    for (qsizetype i = 0; i < count && body < 0; ++i) {
        const QString line = lines[i].simplified();
        if (line.compare(kLicenseTitle, Qt::CaseInsensitive) == 0) {
            body = i + 1;
        } else if (line.compare(QLatin1String("Mozilla Public License"), Qt::CaseInsensitive) ==
                   0) {
            qsizetype next = i + 1;
            while (next < count && lines[next].trimmed().isEmpty()) {
                ++next;
            }
            if (next < count && lines[next].simplified().compare(QLatin1String("Version 1.1"),
                                                                 Qt::CaseInsensitive) == 0) {
                body = next + 1;
            }
        }
    }
    if (body < 0) {
        // Not the expected licence at all: better shown untouched than cut.
        return text;
    }

    qsizetype last = count - 1;
    for (qsizetype i = body; i < count; ++i) {
        if (lines[i].trimmed().startsWith(QLatin1String("[NOTE:"), Qt::CaseInsensitive)) {
            qsizetype end = i;
            while (end < count && !lines[end].trimmed().endsWith(QLatin1Char(']'))) {
                ++end;
            }
            if (end < count) {
                last = end;
            }
            break;
        }
    }
    while (last >= body && lines[last].trimmed().isEmpty()) {
        --last;
    }

    QStringList result{kLicenseTitle};
    result.append(lines.mid(body, last - body + 1));
    return result.join(QLatin1Char('\n'));
}

TAboutDialog::TAboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    EnsureResources();
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(QStringLiteral("Info..."));
    setWindowIcon(ApplicationIcon());
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(kFormWidth, kFormHeight);
    setSizeGripEnabled(false);

    // Creating the children in this order gives the tab order: the pages
    // first, then the button panel, then the header.
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("Pages"));
    FPages->setGeometry(0, kTopPanelHeight, kFormWidth,
                        kFormHeight - kTopPanelHeight - kBottomPanelHeight);
    FMnemonics = AddMemoPage(FPages, "MnemonicsPage", QStringLiteral("Mnemonics"), "MnemonicsText",
                             QStringLiteral("Befehlsübersicht"));
    FLicense = AddMemoPage(FPages, "LicensePage", QStringLiteral("Lizenz"), "LicenseText",
                           QStringLiteral("Lizenztext"));
    FChangeLog = AddMemoPage(FPages, "ChangeLogPage", QStringLiteral("ChangeLog"), "ChangeLogText",
                             QStringLiteral("Änderungsprotokoll"));
    FCredits = AddMemoPage(FPages, "CreditsPage", QStringLiteral("Credits"), "CreditsText",
                           QStringLiteral("Danksagungen"));

    // Commands and their help texts line up only in a fixed-pitch font.
    QFont listFont(QStringLiteral("Courier New"), 8);
    listFont.setStyleHint(QFont::TypeWriter);
    FMnemonics->setFont(listFont);

    FLicense->setPlainText(LoadLicense());
    FChangeLog->setPlainText(ResourceText(QStringLiteral(":/about/ChangeLog.txt")));
    FCredits->setPlainText(ResourceText(QStringLiteral(":/about/Credits.txt")));

    FButtonPanel =
        NewPanel(this, "ButtonPanel",
                 QRect(0, kFormHeight - kBottomPanelHeight, kFormWidth, kBottomPanelHeight));
    FCloseButton = new QPushButton(QStringLiteral("Schlie&ßen"), FButtonPanel);
    FCloseButton->setObjectName(QStringLiteral("CloseButton"));
    FCloseButton->setAccessibleName(QStringLiteral("Schließen"));
    FCloseButton->setGeometry(162, 6, 75, 25);
    connect(FCloseButton, &QPushButton::clicked, this, &QDialog::accept);

    FHeaderPanel = NewPanel(this, "HeaderPanel", QRect(0, 0, kFormWidth, kTopPanelHeight));
    FPicture = new QLabel(FHeaderPanel);
    FPicture->setObjectName(QStringLiteral("Picture"));
    FPicture->setAccessibleName(QStringLiteral("Programmsymbol"));
    FPicture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FPicture->setLineWidth(1);
    FPicture->setAlignment(Qt::AlignCenter);
    FPicture->setGeometry(12, 9, kPictureSize.width() + 2, kPictureSize.height() + 2);
    FPicture->setPixmap(
        HeaderPicture(FHeaderPanel->palette().color(QPalette::Window), devicePixelRatioF()));

    FTitle = NewLabel(FHeaderPanel, "TitleLabel", QStringLiteral("Quarnel32"), QPoint(72, 9));
    QFont boldFont = FTitle->font();
    boldFont.setBold(true);
    FTitle->setFont(boldFont);
    FTitle->adjustSize();
    FVersion =
        NewLabel(FHeaderPanel, "VersionLabel", QStringLiteral("Version: 0.3"), QPoint(72, 28));
    FVersion->adjustSize();
}

int TAboutDialog::ShowSyntax(const TSyntax* syntax) {
    FSyntax = syntax;
    return exec();
}

void TAboutDialog::RefreshMnemonics() {
    // The list follows the syntax as it is at this moment: a parse may have
    // lower-cased mnemonics since the last opening.
    TTextLineList lines;
    AppendMnemonicList(FSyntax, lines);
    QStringList text;
    text.reserve(lines.Count());
    for (std::int32_t i = 0; i < lines.Count(); ++i) {
        text.append(FromCp1252(lines[i]));
    }
    FMnemonics->clear();
    FMnemonics->setPlainText(text.join(QLatin1Char('\n')));
}

void TAboutDialog::setVisible(bool visible) {
    // Placed before the window appears, so it never jumps.
    if (visible && !isVisible()) {
        CenterOverMainWindow();
    }
    QDialog::setVisible(visible);
}

void TAboutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system restoring the window;
    // only a real opening starts over on the first page with a fresh list.
    if (!event->spontaneous()) {
        FPages->setCurrentIndex(0);
        RefreshMnemonics();
    }
}

void TAboutDialog::CenterOverMainWindow() {
    // The main window creates the dialog without an owner; the window the
    // user is working in stands in for it then.
    QWidget* anchor = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    if (!anchor || anchor == this || !anchor->isVisible()) {
        return; // QDialog's own placement (centred on the screen) applies
    }
    QSize frameSize = frameGeometry().size();
    if (frameSize == size()) {
        // Before the first show the window system has not told us the size
        // of the title bar and border yet; the anchor's are the best guess.
        frameSize += anchor->frameGeometry().size() - anchor->geometry().size();
    }
    QRect frame(QPoint(0, 0), frameSize);
    frame.moveCenter(anchor->frameGeometry().center());
    if (const QScreen* screen = anchor->screen()) {
        const QRect available = screen->availableGeometry();
        const int maxLeft = available.x() + available.width() - frame.width();
        const int maxTop = available.y() + available.height() - frame.height();
        frame.moveLeft(std::max(available.left(), std::min(frame.left(), maxLeft)));
        frame.moveTop(std::max(available.top(), std::min(frame.top(), maxTop)));
    }
    move(frame.topLeft());
}

} // namespace quarnel
