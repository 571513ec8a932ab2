/*
 * Connects the shared editing actions to the code editor or the console, whichever Target picks at
 * the moment an action fires, and recomputes their enabled states in Update. Update runs after
 * each command, on focus changes, on selection and text changes in either control and on clipboard
 * changes, so the states always describe the control a command would act on. Redo acts on the
 * editor alone and takes its state from the editor alone.
 */
#include "window/edit_actions.h"

#include "console/console.h"
#include "editor/code_editor.h"
#include "window/action_list.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace quarnel {

TEditActions::TEditActions(TActionList& actions, TCodeEditor* editor, TConsole* console,
                           QObject* parent)
    : QObject(parent), FActions(actions), FEditor(editor), FConsole(console) {
    Connect();
}

void TEditActions::Connect() {
    // Target is asked when the action fires, not when it is connected, so one connection serves
    // both controls; the two lambdas are copied into the slot.
    auto onTarget = [this](TActionId id, auto onEditor, auto onConsole) {
        connect(FActions[id], &QAction::triggered, this, [=, this] {
            if (Target() == FConsole) {
                onConsole(FConsole);
            } else {
                onEditor(FEditor);
            }
            Update();
        });
    };
    onTarget(
        TActionId::Undo, [](TCodeEditor* e) { e->undo(); }, [](TConsole* c) { c->undo(); });
    onTarget(
        TActionId::Cut, [](TCodeEditor* e) { e->cut(); }, [](TConsole* c) { c->cut(); });
    onTarget(
        TActionId::Copy, [](TCodeEditor* e) { e->copy(); }, [](TConsole* c) { c->copy(); });
    onTarget(
        TActionId::Paste, [](TCodeEditor* e) { e->paste(); }, [](TConsole* c) { c->paste(); });
    onTarget(
        TActionId::SelectAll, [](TCodeEditor* e) { e->selectAll(); },
        [](TConsole* c) { c->selectAll(); });
    onTarget(
        TActionId::Delete, [](TCodeEditor* e) { e->removeSelectedText(); },
        [](TConsole* c) { c->textCursor().removeSelectedText(); });
    // Redo is the editor's alone.
    connect(FActions[TActionId::Redo], &QAction::triggered, this, [this] {
        FEditor->redo();
        Update();
    });

    // Moving the focus between editor and console switches which control's state the actions show.
    connect(qApp, &QApplication::focusChanged, this, [this] { Update(); });
    connect(FEditor, &QsciScintilla::selectionChanged, this, [this] { Update(); });
    connect(FEditor, &QsciScintilla::textChanged, this, [this] { Update(); });
    connect(FConsole, &QPlainTextEdit::selectionChanged, this, [this] { Update(); });
    connect(FConsole, &QPlainTextEdit::textChanged, this, [this] { Update(); });
    // Without a clipboard only the clipboard-driven updates are lost; Update checks for it again.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::dataChanged, this, [this] { Update(); });
    }
}

QWidget* TEditActions::Target() const {
    // Another window may hold the keyboard (a dialog, a pop-up list left
    // behind); the window's own focused control is still what is meant.
    QWidget* focus = QApplication::focusWidget();
    // A focus in another window, or none at all, falls back to the control last focused inside the
    // editor's own window.
    if (!focus || focus->window() != FEditor->window()) {
        focus = FEditor->window()->focusWidget();
    }
    // Without a text control in focus the editor is meant.
    return focus == FConsole ? static_cast<QWidget*>(FConsole) : FEditor;
}

void TEditActions::Update() {
    TActionList& a = FActions;
    // Set first and from the editor, whichever control has the focus.
    a[TActionId::Redo]->setEnabled(FEditor->isRedoAvailable());
    QWidget* focus = Target();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const bool clipboardHasText =
        clipboard && clipboard->mimeData() && clipboard->mimeData()->hasText();
    if (focus == FConsole) {
        // Example: input starting at 120 and a selection from 115 to 125; 115 lies below 120, so
        // Cut and Delete stay off while Copy is on.
        const QTextCursor cursor = FConsole->textCursor();
        const bool writable = !FConsole->isReadOnly();
        // Only the pending input may change: a selection reaching into the
        // earlier output cannot be cut or deleted.
        const bool changeable =
            writable && cursor.hasSelection() && cursor.selectionStart() >= FConsole->InputStart();
        // A read-only console offers no undo, even if its document has undo steps.
        a[TActionId::Undo]->setEnabled(writable && FConsole->document()->isUndoAvailable());
        a[TActionId::Cut]->setEnabled(changeable);
        a[TActionId::Copy]->setEnabled(cursor.hasSelection());
        a[TActionId::Paste]->setEnabled(writable && clipboardHasText);
        a[TActionId::Delete]->setEnabled(changeable);
        // Select all is always offered, even for an empty or read-only control.
        a[TActionId::SelectAll]->setEnabled(true);
    } else {
        const bool selected = FEditor->hasSelectedText();
        const bool writable = !FEditor->isReadOnly();
        a[TActionId::Undo]->setEnabled(writable && FEditor->isUndoAvailable());
        a[TActionId::Cut]->setEnabled(writable && selected);
        a[TActionId::Copy]->setEnabled(selected);
        a[TActionId::Paste]->setEnabled(writable && clipboardHasText);
        a[TActionId::Delete]->setEnabled(writable && selected);
        a[TActionId::SelectAll]->setEnabled(true);
    }
}

} // namespace quarnel
