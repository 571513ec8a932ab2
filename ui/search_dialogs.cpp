/*
 * Builds the modeless find and replace dialogs on one shared frame. On the left is a grid of
 * labelled edit fields with the option check boxes below it; on the right is a column of buttons
 * that ends with Abbrechen. The base constructor lays out the find field, the two check boxes and
 * Weitersuchen. A subclass constructor then adds its own fields, options and buttons through
 * AddField, AddButton and the options area, and calls OrderTabs once all of them exist. Callers
 * read the input back through FindText, Options and ReplaceText.
 */
#include "search_dialogs.h"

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
    setModal(false);

    auto* outer = new QHBoxLayout(this);
    // With a fixed size constraint the dialog always takes its layouts' size hint, so rows and
    // buttons a subclass adds later grow it, and the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* left = new QVBoxLayout;
    outer->addLayout(left);
    FieldsL = new QGridLayout;
    left->addLayout(FieldsL);
    OptionsL = new QHBoxLayout;
    left->addLayout(OptionsL);
    // The stretch keeps the fields and options at the top when the button column is the taller
    // one.
    left->addStretch();

    // Row 0 belongs to the find field; TReplaceDialog puts its own field in row 1.
    FindE = AddField(0, QStringLiteral("Suchen &nach:"), QStringLiteral("FindEdit"),
                     QStringLiteral("Suchen nach"));

    auto* checks = new QVBoxLayout;
    OptionsL->addLayout(checks);
    WholeWordCB = new QCheckBox(QStringLiteral("Nur ganzes &Wort"), this);
    WholeWordCB->setObjectName(QStringLiteral("WholeWordCB"));
    WholeWordCB->setAccessibleName(QStringLiteral("Nur ganzes Wort"));
    checks->addWidget(WholeWordCB);
    MatchCaseCB = new QCheckBox(QStringLiteral("&Groß-/Kleinschreibung"), this);
    MatchCaseCB->setObjectName(QStringLiteral("MatchCaseCB"));
    MatchCaseCB->setAccessibleName(QStringLiteral("Groß-/Kleinschreibung"));
    checks->addWidget(MatchCaseCB);
    checks->addStretch();

    ButtonsL = new QVBoxLayout;
    outer->addLayout(ButtonsL);
    FindNextB = new QPushButton(QStringLiteral("&Weitersuchen"), this);
    FindNextB->setObjectName(QStringLiteral("FindNextB"));
    FindNextB->setAccessibleName(QStringLiteral("Weitersuchen"));
    // As the default button, Weitersuchen is pressed by Enter in either line edit.
    FindNextB->setDefault(true);
    ButtonsL->addWidget(FindNextB);
    CancelB = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelB->setObjectName(QStringLiteral("CancelB"));
    CancelB->setAccessibleName(QStringLiteral("Abbrechen"));
    ButtonsL->addWidget(CancelB);
    ButtonsL->addStretch();

    connect(FindNextB, &QPushButton::clicked, this, &TSearchDialog::findNext);
    // Rejecting a modeless dialog only hides it, which is what keeps the
    // fields for the next time.
    connect(CancelB, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* TSearchDialog::AddField(int row, const QString& label, const QString& objectName,
                                   const QString& accessibleName) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setAccessibleName(accessibleName);
    edit->setMinimumWidth(kFieldWidth);
    auto* caption = new QLabel(label, this);
    // The buddy makes the label's & mnemonic move focus to the edit, such as Alt+N for "Suchen
    // &nach:".
    caption->setBuddy(edit);
    FieldsL->addWidget(caption, row, 0);
    FieldsL->addWidget(edit, row, 1);
    return edit;
}

QPushButton* TSearchDialog::AddButton(const QString& caption, const QString& objectName,
                                      const QString& accessibleName) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    // Inserting at Abbrechen's index keeps it last: TReplaceDialog's two calls give Weitersuchen,
    // Ersetzen, Alle ersetzen, Abbrechen.
    ButtonsL->insertWidget(ButtonsL->indexOf(CancelB), button);
    return button;
}

void TSearchDialog::OrderTabs(const QList<QWidget*>& fields, const QList<QWidget*>& options,
                              const QList<QWidget*>& buttons) {
    // The chain runs find field, subclass fields, the two check boxes, subclass options,
    // Weitersuchen, subclass buttons, Abbrechen; for TReplaceDialog that is FindE, ReplaceE,
    // WholeWordCB, MatchCaseCB, FindNextB, ReplaceB, ReplaceAllB, CancelB.
    const QList<QWidget*> chain = QList<QWidget*>{FindE} + fields +
                                  QList<QWidget*>{WholeWordCB, MatchCaseCB} + options +
                                  QList<QWidget*>{FindNextB} + buttons + QList<QWidget*>{CancelB};
    // Each step links a widget to the one after it, so a chain of n widgets makes n-1 links.
    for (qsizetype i = 1; i < chain.size(); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
}

QString TSearchDialog::FindText() const {
    return FindE->text();
}

// Only the two check boxes are read here; TFindDialog adds the direction on top of this.
TSearchOptions TSearchDialog::Options() const {
    TSearchOptions options;
    options.MatchCase = MatchCaseCB->isChecked();
    options.WholeWord = WholeWordCB->isChecked();
    return options;
}

// show alone does not bring forward a dialog that is already open behind other windows; raise and
// activateWindow do. Selecting the old find text lets new typing replace it.
void TSearchDialog::Present() {
    show();
    raise();
    activateWindow();
    FindE->setFocus();
    FindE->selectAll();
}

TFindDialog::TFindDialog(QWidget* parent) : TSearchDialog(parent) {
    setObjectName(QStringLiteral("FindDialog1"));
    setWindowTitle(QStringLiteral("Suchen"));

    auto* direction = new QGroupBox(QStringLiteral("Richtung"), this);
    direction->setObjectName(QStringLiteral("DirectionGB"));
    direction->setAccessibleName(QStringLiteral("Richtung"));
    auto* directionL = new QHBoxLayout(direction);
    UpRB = new QRadioButton(QStringLiteral("Nach &oben"), direction);
    UpRB->setObjectName(QStringLiteral("UpRB"));
    UpRB->setAccessibleName(QStringLiteral("Nach oben"));
    directionL->addWidget(UpRB);
    DownRB = new QRadioButton(QStringLiteral("Nach &unten"), direction);
    DownRB->setObjectName(QStringLiteral("DownRB"));
    DownRB->setAccessibleName(QStringLiteral("Nach unten"));
    // Searching starts downwards until Nach oben is picked.
    DownRB->setChecked(true);
    directionL->addWidget(DownRB);
    OptionsArea()->addWidget(direction);
    OrderTabs({}, {UpRB, DownRB}, {});
}

TSearchOptions TFindDialog::Options() const {
    TSearchOptions options = TSearchDialog::Options();
    // Both radio buttons have the group box as parent, so they exclude each other, and this is
    // true exactly when Nach oben is checked.
    options.Backwards = !DownRB->isChecked();
    return options;
}

TReplaceDialog::TReplaceDialog(QWidget* parent) : TSearchDialog(parent) {
    setObjectName(QStringLiteral("ReplaceDialog1"));
    setWindowTitle(QStringLiteral("Ersetzen"));

    ReplaceE = AddField(1, QStringLiteral("Ersetzen &durch:"), QStringLiteral("ReplaceEdit"),
                        QStringLiteral("Ersetzen durch"));
    ReplaceB = AddButton(QStringLiteral("E&rsetzen"), QStringLiteral("ReplaceB"),
                         QStringLiteral("Ersetzen"));
    ReplaceAllB = AddButton(QStringLiteral("&Alle ersetzen"), QStringLiteral("ReplaceAllB"),
                            QStringLiteral("Alle ersetzen"));

    OrderTabs({ReplaceE}, {}, {ReplaceB, ReplaceAllB});

    connect(ReplaceB, &QPushButton::clicked, this, &TReplaceDialog::replace);
    connect(ReplaceAllB, &QPushButton::clicked, this, &TReplaceDialog::replaceAll);
}

QString TReplaceDialog::ReplaceText() const {
    return ReplaceE->text();
}

} // namespace quarnel
