#pragma once
// Find and replace for the code editor: owns the two modeless dialogs and
// carries out what their buttons ask for.

#include "editor/editor_search_text.h"
#include "editor/finder.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QsciScintilla;
class QWidget;

namespace quarnel {

class TFindDialog;
class TReplaceDialog;
class TSearchDialog;

class TSearchController : public QObject {
    Q_OBJECT

public:
    explicit TSearchController(QsciScintilla* editor, QObject* parent = nullptr);
    ~TSearchController() override;

    void ShowFind();
    void ShowReplace();

    // Find next, from either dialog; the replace dialog always searches
    // forward.
    void FindNext(bool fromReplaceDialog);
    void Replace(bool all);

    // Created on first use, so that they belong to the window the editor has
    // been placed in by then.
    TFindDialog* FindDialog();
    TReplaceDialog* ReplaceDialog();

    // How a failed search is reported. Tests replace them, since the message
    // box is modal; the message box defaults to the dialog the request came
    // from as its parent.
    std::function<void()> Beep;
    std::function<void(const QString& text)> ShowMessage;

signals:
    // A replacement text the document could not save was refused.
    void textRefused(const QString& reason);

private:
    void Report(TSearchDialog* dialog, const QString& text);
    // Moves the dialog off the line of the match it has just found, which
    // the search often centres right under it.
    void KeepClearOfMatch(QWidget* dialog);

    QPointer<QsciScintilla> FEditor;
    TEditorSearchText FTarget;
    TFinder FFinder;
    QPointer<TFindDialog> FFindDialog;
    QPointer<TReplaceDialog> FReplaceDialog;
    // The dialog whose button is being handled, as parent for the message.
    QPointer<TSearchDialog> FAsking;
};

} // namespace quarnel
