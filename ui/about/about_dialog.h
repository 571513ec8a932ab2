#pragma once
// The Info dialog: product name and version, the command reference for the
// syntax as it is configured right now, and the licence, change log and
// credits.

#include <QDialog>
#include <QIcon>
#include <QString>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QWidget;

namespace quarnel {

class TSyntax;

class TAboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit TAboutDialog(QWidget* parent = nullptr);

    // Keeps the reference (the dialog does not own the syntax), shows the
    // dialog modally and returns its result once it has been closed.
    int ShowSyntax(const TSyntax* syntax);
    // Rebuilds the command reference; runs each time the dialog is shown.
    void RefreshMnemonics();

    const TSyntax* Syntax() const { return FSyntax; }
    QTabWidget* Pages() const { return FPages; }
    QPlainTextEdit* Mnemonics() const { return FMnemonics; }
    QPushButton* CloseButton() const { return FCloseButton; }

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CenterOverMainWindow();

    const TSyntax* FSyntax = nullptr;

    QFrame* FButtonPanel = nullptr;
    QFrame* FHeaderPanel = nullptr;
    QLabel* FPicture = nullptr;
    QLabel* FTitle = nullptr;
    QLabel* FVersion = nullptr;
    QPushButton* FCloseButton = nullptr;
    QTabWidget* FPages = nullptr;
    QPlainTextEdit* FMnemonics = nullptr;
    QPlainTextEdit* FLicense = nullptr;
    QPlainTextEdit* FChangeLog = nullptr;
    QPlainTextEdit* FCredits = nullptr;
};

// The program's icon, for this dialog and the main window.
QIcon ApplicationIcon();

// The licence from its title line through the note that ends Exhibit A, as
// shown by the dialog. Whatever a packaged copy of the text carries before
// the title or after that note is dropped, a title broken over two lines is
// joined, and line ends become "\n".
QString LicenseExcerpt(const QString& fileText);

} // namespace quarnel
