/*
 * Connects the find and replace dialogs to a TFinder that works on the editor's text through
 * TEditorSearchText. Each dialog is created on first request, and its buttons are routed to
 * FindNext or Replace. These read the dialog's text and options, beep on an empty find text and
 * report failures through the replaceable Beep and ShowMessage hooks. After a successful find or
 * single replace, KeepClearOfMatch moves the dialog off the matched line; FAsking is set only
 * around a report, so the message box can use the asking dialog as its parent.
 */
#include "editor/search_controller.h"

#include "common/qt_text.h"
#include "editor/code_editor.h"
#include "editor/search_dialogs.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

namespace quarnel {

TSearchController::TSearchController(QsciScintilla* editor, QObject* parent)
    : QObject(parent), FEditor(editor), FTarget(editor), FFinder(FTarget) {
    Beep = [] { QApplication::beep(); };
    ShowMessage = [this](const QString& text) {
        // The message box is parented by the dialog being handled, or else by the editor's window.
        QWidget* owner = FAsking ? static_cast<QWidget*>(FAsking.data())
                                 : (FEditor ? FEditor->window() : nullptr);
        QMessageBox::information(owner, QStringLiteral("Quarnel32"), text);
    };
}

TSearchController::~TSearchController() {
    // The dialogs hang off the editor's window, which may outlive this
    // controller; without it their buttons would do nothing.
    delete FFindDialog.data();
    delete FReplaceDialog.data();
}

TFindDialog* TSearchController::FindDialog() {
    if (!FFindDialog) {
        FFindDialog = new TFindDialog(FEditor ? FEditor->window() : nullptr);
        // The find dialog passes false, so its own direction choice takes effect.
        connect(FFindDialog, &TFindDialog::findNext, this, [this] { FindNext(false); });
    }
    return FFindDialog;
}

TReplaceDialog* TSearchController::ReplaceDialog() {
    if (!FReplaceDialog) {
        FReplaceDialog = new TReplaceDialog(FEditor ? FEditor->window() : nullptr);
        connect(FReplaceDialog, &TReplaceDialog::findNext, this, [this] { FindNext(true); });
        connect(FReplaceDialog, &TReplaceDialog::replace, this, [this] { Replace(false); });
        connect(FReplaceDialog, &TReplaceDialog::replaceAll, this, [this] { Replace(true); });
    }
    return FReplaceDialog;
}

void TSearchController::ShowFind() {
    FindDialog()->Present();
}

void TSearchController::ShowReplace() {
    ReplaceDialog()->Present();
}

void TSearchController::FindNext(bool fromReplaceDialog) {
    // Text and options come from the dialog whose button was pressed.
    TSearchDialog* dialog = fromReplaceDialog ? static_cast<TSearchDialog*>(ReplaceDialog())
                                              : static_cast<TSearchDialog*>(FindDialog());
    const QString what = dialog->FindText();
    if (what.isEmpty()) {
        Beep();
        return;
    }
    // The editor is held through a QPointer; once it is destroyed, requests are ignored.
    if (!FEditor) {
        return;
    }
    // The replace dialog's options never ask for a backward search.
    if (!FFinder.FindNext(what, dialog->Options())) {
        Report(dialog, QLatin1Char('"') + what + QStringLiteral("\" kann nicht gefunden werden!"));
        return;
    }
    KeepClearOfMatch(dialog);
}

void TSearchController::KeepClearOfMatch(QWidget* dialog) {
    QWidget* view = FEditor->viewport();
    const long caret = FEditor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // The match's line is taken from the caret position the search leaves behind.
    const long line = FEditor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret);
    const int top = static_cast<int>(
        FEditor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, caret));
    const int height =
        static_cast<int>(FEditor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line));
    // Mapped to screen coordinates so it can be compared with the dialog's frame.
    const QRect match(view->mapToGlobal(QPoint(0, top)), QSize(view->width(), height));
    const QRect frame = dialog->frameGeometry();
    if (!frame.intersects(match)) {
        return;
    }
    // Below the match when the dialog fits there on the screen, else above.
    constexpr int kGap = 8;
    const QScreen* screen = dialog->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    int y = match.bottom() + kGap;
    // With a match bottom at 700, y is 708; a 200-high dialog would reach 908, past a screen
    // bottom of 800, so it goes above the match to 492 minus the match height.
    if (room.isValid() && y + frame.height() > room.bottom()) {
        y = match.top() - kGap - frame.height();
    }
    // Only the vertical position changes, by the distance the frame's top has to travel.
    dialog->move(dialog->pos() + QPoint(0, y - frame.top()));
}

void TSearchController::Replace(bool all) {
    TReplaceDialog* dialog = ReplaceDialog();
    const QString what = dialog->FindText();
    if (what.isEmpty()) {
        Beep();
        return;
    }
    if (!FEditor) {
        return;
    }
    // What the document could not save is refused as typing and pasting
    // refuse it.
    const auto* code = qobject_cast<const TCodeEditor*>(FEditor.data());
    const QString reason =
        code ? code->RefusalFor(dialog->ReplaceText()) : RefusalReason(dialog->ReplaceText());
    if (!reason.isEmpty()) {
        Beep();
        emit textRefused(reason);
        return;
    }
    // No replacement at all is reported; after Replace All the dialog is not repositioned.
    if (FFinder.Replace(what, dialog->ReplaceText(), dialog->Options(), all) == 0) {
        Report(dialog, QLatin1Char('"') + what + QStringLiteral("\" konnte nicht ersetzt werden!"));
    } else if (!all) {
        KeepClearOfMatch(dialog);
    }
}

void TSearchController::Report(TSearchDialog* dialog, const QString& text) {
    Beep();
    // Set only for the duration of ShowMessage, whose default message box is modal.
    FAsking = dialog;
    ShowMessage(text);
    FAsking = nullptr;
}

} // namespace quarnel
