/*
 * Builds the layout shared by the find and replace dialogs and the parts each adds. TSearchDialog
 * places a grid of labelled fields and a row of options on the left and a column of buttons on the
 * right, holding the find field, the whole-word and match-case boxes, Weitersuchen and Abbrechen.
 * Subclasses add rows with AddField, option widgets to the options area and buttons with
 * AddButton, then call OrderTabs once with their extras to fix the tab chain. TFindDialog adds the
 * direction choice and folds it into Options; TReplaceDialog adds the replacement field and two
 * replace buttons with their signals.
 */
#include "editor/search_dialogs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace quarnel {

namespace {

// Fits a find text of a few words without making the dialog wide.
constexpr int kFieldWidth = 220;

} // namespace

TSearchDialog::TSearchDialog(QWidget* parent) : QDialog(parent) {
    // Modeless, so the editor stays usable while the dialog is open.
    setModal(false);

    auto* outer = new QHBoxLayout(this);
    // The dialog takes its content's size and cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* left = new QVBoxLayout;
    outer->addLayout(left);
    FFields = new QGridLayout;
    left->addLayout(FFields);
    FOptions = new QHBoxLayout;
    left->addLayout(FOptions);
    // The stretch keeps fields and options at the top when the button column is taller.
    left->addStretch();

    // Row 0 belongs to the find field; TReplaceDialog puts its field in row 1.
    FFindField = AddField(0, QStringLiteral("Suchen &nach:"), QStringLiteral("FindField"),
                          QStringLiteral("Suchen nach"));

    auto* checks = new QVBoxLayout;
    FOptions->addLayout(checks);
    FWholeWord = new QCheckBox(QStringLiteral("Nur gan&zes Wort"), this);
    FWholeWord->setObjectName(QStringLiteral("WholeWordBox"));
    FWholeWord->setAccessibleName(QStringLiteral("Nur ganzes Wort"));
    checks->addWidget(FWholeWord);
    FMatchCase = new QCheckBox(QStringLiteral("&Groß-/Kleinschreibung"), this);
    FMatchCase->setObjectName(QStringLiteral("MatchCaseBox"));
    FMatchCase->setAccessibleName(QStringLiteral("Groß-/Kleinschreibung"));
    checks->addWidget(FMatchCase);
    checks->addStretch();

    FButtons = new QVBoxLayout;
    outer->addLayout(FButtons);
    FFindNext = new QPushButton(QStringLiteral("&Weitersuchen"), this);
    FFindNext->setObjectName(QStringLiteral("FindNextButton"));
    FFindNext->setAccessibleName(QStringLiteral("Weitersuchen"));
    // Enter in a field triggers Weitersuchen.
    FFindNext->setDefault(true);
    FButtons->addWidget(FFindNext);
    FCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    FCancel->setObjectName(QStringLiteral("CancelButton"));
    FCancel->setAccessibleName(QStringLiteral("Abbrechen"));
    FButtons->addWidget(FCancel);
    FButtons->addStretch();

    connect(FFindNext, &QPushButton::clicked, this, &TSearchDialog::findNext);
    // Rejecting a modeless dialog only hides it, which is what keeps the
    // fields for the next time.
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* TSearchDialog::AddField(int row, const QString& label, const QString& objectName,
                                   const QString& accessibleName) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setAccessibleName(accessibleName);
    edit->setMinimumWidth(kFieldWidth);
    auto* caption = new QLabel(label, this);
    // The buddy makes the label's "&" shortcut focus the field.
    caption->setBuddy(edit);
    FFields->addWidget(caption, row, 0);
    FFields->addWidget(edit, row, 1);
    return edit;
}

QPushButton* TSearchDialog::AddButton(const QString& caption, const QString& objectName,
                                      const QString& accessibleName) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    // New buttons go before Abbrechen, so it stays last: after the replace dialog's two calls the
    // order is Weitersuchen, Ersetzen, Alle ersetzen, Abbrechen.
    FButtons->insertWidget(FButtons->indexOf(FCancel), button);
    return button;
}

void TSearchDialog::OrderTabs(const QList<QWidget*>& fields, const QList<QWidget*>& options,
                              const QList<QWidget*>& buttons) {
    // For the replace dialog the chain runs find field, replace field, the two boxes,
    // Weitersuchen, Ersetzen, Alle ersetzen, Abbrechen; each setTabOrder links one neighbour pair.
    const QList<QWidget*> chain = QList<QWidget*>{FFindField} + fields +
                                  QList<QWidget*>{FWholeWord, FMatchCase} + options +
                                  QList<QWidget*>{FFindNext} + buttons + QList<QWidget*>{FCancel};
    for (qsizetype i = 1; i < chain.size(); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
}

QString TSearchDialog::FindText() const {
    return FFindField->text();
}

TSearchOptions TSearchDialog::Options() const {
    TSearchOptions options;
    options.MatchCase = FMatchCase->isChecked();
    options.WholeWord = FWholeWord->isChecked();
    return options;
}

void TSearchDialog::Present() {
    show();
    raise();
    activateWindow();
    // The find text is focused and selected, so typing replaces the previous search.
    FFindField->setFocus();
    FFindField->selectAll();
}

TFindDialog::TFindDialog(QWidget* parent) : TSearchDialog(parent) {
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("Suchen"));

    auto* direction = new QGroupBox(QStringLiteral("Richtung"), this);
    direction->setObjectName(QStringLiteral("DirectionGroup"));
    direction->setAccessibleName(QStringLiteral("Richtung"));
    auto* directionL = new QHBoxLayout(direction);
    FUp = new QRadioButton(QStringLiteral("Nach &oben"), direction);
    FUp->setObjectName(QStringLiteral("UpButton"));
    FUp->setAccessibleName(QStringLiteral("Nach oben"));
    directionL->addWidget(FUp);
    FDown = new QRadioButton(QStringLiteral("Nach &unten"), direction);
    FDown->setObjectName(QStringLiteral("DownButton"));
    FDown->setAccessibleName(QStringLiteral("Nach unten"));
    // Searching down is the default.
    FDown->setChecked(true);
    directionL->addWidget(FDown);
    OptionsArea()->addWidget(direction);
    OrderTabs({}, {FUp, FDown}, {});
}

TSearchOptions TFindDialog::Options() const {
    TSearchOptions options = TSearchDialog::Options();
    // Backwards is on exactly when "Nach oben" is chosen, since the two radio buttons share a
    // group.
    options.Backwards = !FDown->isChecked();
    return options;
}

TReplaceDialog::TReplaceDialog(QWidget* parent) : TSearchDialog(parent) {
    setObjectName(QStringLiteral("ReplaceDialog"));
    setWindowTitle(QStringLiteral("Ersetzen"));

    FReplaceField = AddField(1, QStringLiteral("Ersetzen &durch:"), QStringLiteral("ReplaceField"),
                             QStringLiteral("Ersetzen durch"));
    FReplace = AddButton(QStringLiteral("E&rsetzen"), QStringLiteral("ReplaceButton"),
                         QStringLiteral("Ersetzen"));
    FReplaceAll = AddButton(QStringLiteral("&Alle ersetzen"), QStringLiteral("ReplaceAllButton"),
                            QStringLiteral("Alle ersetzen"));

    // The replace dialog adds only a field and buttons; it has no extra options, so its searches
    // never set Backwards.
    OrderTabs({FReplaceField}, {}, {FReplace, FReplaceAll});

    connect(FReplace, &QPushButton::clicked, this, &TReplaceDialog::replace);
    connect(FReplaceAll, &QPushButton::clicked, this, &TReplaceDialog::replaceAll);
}

QString TReplaceDialog::ReplaceText() const {
    return FReplaceField->text();
}

} // namespace quarnel
