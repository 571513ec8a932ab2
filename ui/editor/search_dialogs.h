#pragma once
// The modeless find and replace dialogs. They only collect the text and the
// options and announce the button pressed; the search itself is done by
// whoever listens. Hiding a dialog keeps what was typed and ticked for the
// next time it is shown.

#include "editor/finder.h"

#include <QDialog>

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quarnel {

// What both dialogs share: the find text, whole word, match case and the
// buttons "Weitersuchen" (the default, so Enter in a field searches) and
// "Abbrechen".
class TSearchDialog : public QDialog {
    Q_OBJECT

public:
    QString FindText() const;
    virtual TSearchOptions Options() const;

    // Shows the dialog, brings it to the front and puts the focus into the
    // find text with all of it selected, ready to be typed over.
    void Present();

    QLineEdit* FindField() const { return FFindField; }

signals:
    void findNext();

protected:
    explicit TSearchDialog(QWidget* parent);

    // Below the fields, for the options.
    QBoxLayout* OptionsArea() const { return FOptions; }
    // Adds a button to the column between "Weitersuchen" and "Abbrechen".
    QPushButton* AddButton(const QString& caption, const QString& objectName,
                           const QString& accessibleName);
    // A labelled text field in the given row, left of the button column.
    QLineEdit* AddField(int row, const QString& label, const QString& objectName,
                        const QString& accessibleName);
    // Controls are created base first, so the subclass states the tab order:
    // its fields after the find text, its options after the check boxes and
    // its buttons after "Weitersuchen".
    void OrderTabs(const QList<QWidget*>& fields, const QList<QWidget*>& options,
                   const QList<QWidget*>& buttons);

private:
    QGridLayout* FFields = nullptr;
    QBoxLayout* FOptions = nullptr;
    QBoxLayout* FButtons = nullptr;
    QLineEdit* FFindField = nullptr;
    QCheckBox* FWholeWord = nullptr;
    QCheckBox* FMatchCase = nullptr;
    QPushButton* FFindNext = nullptr;
    QPushButton* FCancel = nullptr;
};

class TFindDialog : public TSearchDialog {
    Q_OBJECT

public:
    explicit TFindDialog(QWidget* parent = nullptr);

    TSearchOptions Options() const override;

private:
    QRadioButton* FUp = nullptr;
    QRadioButton* FDown = nullptr;
};

// Has no direction: replacing always runs forward.
class TReplaceDialog : public TSearchDialog {
    Q_OBJECT

public:
    explicit TReplaceDialog(QWidget* parent = nullptr);

    QString ReplaceText() const;

signals:
    void replace();
    void replaceAll();

private:
    QLineEdit* FReplaceField = nullptr;
    QPushButton* FReplace = nullptr;
    QPushButton* FReplaceAll = nullptr;
};

} // namespace quarnel
