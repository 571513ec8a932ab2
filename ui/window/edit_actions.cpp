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
    auto onTarget = [this](const char* name, auto onEditor, auto onConsole) {
        connect(FActions[name], &QAction::triggered, this, [=, this] {
            if (Target() == FConsole) {
                onConsole(FConsole);
            } else {
                onEditor(FEditor);
            }
            Update();
        });
    };
    onTarget(
        "Undo", [](TCodeEditor* e) { e->undo(); }, [](TConsole* c) { c->undo(); });
    onTarget(
        "Cut", [](TCodeEditor* e) { e->cut(); }, [](TConsole* c) { c->cut(); });
    onTarget(
        "Copy", [](TCodeEditor* e) { e->copy(); }, [](TConsole* c) { c->copy(); });
    onTarget(
        "Paste", [](TCodeEditor* e) { e->paste(); }, [](TConsole* c) { c->paste(); });
    onTarget(
        "SelectAll", [](TCodeEditor* e) { e->selectAll(); }, [](TConsole* c) { c->selectAll(); });
    onTarget(
        "Delete", [](TCodeEditor* e) { e->removeSelectedText(); },
        [](TConsole* c) { c->textCursor().removeSelectedText(); });
    // Redo is the editor's alone.
    connect(FActions["Redo"], &QAction::triggered, this, [this] {
        FEditor->redo();
        Update();
    });

    connect(qApp, &QApplication::focusChanged, this, [this] { Update(); });
    connect(FEditor, &QsciScintilla::selectionChanged, this, [this] { Update(); });
    connect(FEditor, &QsciScintilla::textChanged, this, [this] { Update(); });
    connect(FConsole, &QPlainTextEdit::selectionChanged, this, [this] { Update(); });
    connect(FConsole, &QPlainTextEdit::textChanged, this, [this] { Update(); });
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::dataChanged, this, [this] { Update(); });
    }
}

QWidget* TEditActions::Target() const {
    // Another window may hold the keyboard (a dialog, a pop-up list left
    // behind); the window's own focused control is still what is meant.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != FEditor->window()) {
        focus = FEditor->window()->focusWidget();
    }
    // Without a text control in focus the editor is meant.
    return focus == FConsole ? static_cast<QWidget*>(FConsole) : FEditor;
}

void TEditActions::Update() {
    TActionList& a = FActions;
    a["Redo"]->setEnabled(FEditor->isRedoAvailable());
    QWidget* focus = Target();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const bool clipboardHasText =
        clipboard && clipboard->mimeData() && clipboard->mimeData()->hasText();
    if (focus == FConsole) {
        const QTextCursor cursor = FConsole->textCursor();
        const bool writable = !FConsole->isReadOnly();
        // Only the pending input may change: a selection reaching into the
        // earlier output cannot be cut or deleted.
        const bool changeable =
            writable && cursor.hasSelection() && cursor.selectionStart() >= FConsole->InputStart;
        a["Undo"]->setEnabled(writable && FConsole->document()->isUndoAvailable());
        a["Cut"]->setEnabled(changeable);
        a["Copy"]->setEnabled(cursor.hasSelection());
        a["Paste"]->setEnabled(writable && clipboardHasText);
        a["Delete"]->setEnabled(changeable);
        a["SelectAll"]->setEnabled(true);
    } else {
        const bool selected = FEditor->hasSelectedText();
        const bool writable = !FEditor->isReadOnly();
        a["Undo"]->setEnabled(writable && FEditor->isUndoAvailable());
        a["Cut"]->setEnabled(writable && selected);
        a["Copy"]->setEnabled(selected);
        a["Paste"]->setEnabled(writable && clipboardHasText);
        a["Delete"]->setEnabled(writable && selected);
        a["SelectAll"]->setEnabled(true);
    }
}

} // namespace quarnel
