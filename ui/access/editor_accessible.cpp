/*
 * Wraps QScintilla's own accessible interface for the editor in one that forwards role, state,
 * texts and every text and editing call to it. It answers two kinds of question itself: an empty
 * text range, and the place of a character at or past the end. GuardedEditorAccessible makes the
 * inner interface while a flag turns this factory off, and wraps it only when it has a text
 * interface. The wrapper deletes the inner interface through Qt's registry when it goes.
 */
#include "access/editor_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <Qsci/qsciscintillabase.h>

namespace quarnel {

namespace {

// Set only around the one queryAccessibleInterface call in GuardedEditorAccessible. While it is
// true, that function returns null, so the nested lookup for the same widget reaches QScintilla's
// factory instead of building a wrapper around itself.
bool MakingInner = false;

class TGuardedEditorAccessible : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    // The base gets the EditableText role, but role() below reports the inner interface's role.
    // QAccessible::uniqueId registers the inner interface in Qt's cache if it is not there yet,
    // and the id is kept for the destructor.
    TGuardedEditorAccessible(QWidget* editor, QAccessibleInterface* inner)
        : QAccessibleWidget(editor, QAccessible::EditableText), Inner(inner),
          InnerId(QAccessible::uniqueId(inner)) {}
    // The inner interface is deleted through its registry id rather than by pointer, which also
    // removes it from Qt's cache.
    ~TGuardedEditorAccessible() override { QAccessible::deleteAccessibleInterface(InnerId); }

    // The text and editable text interfaces are offered only when the inner interface has them, so
    // a caller reaches Text() or Editable() only after the inner interface reported that
    // interface.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && Inner->textInterface()) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface && Inner->editableTextInterface()) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::Role role() const override { return Inner->role(); }
    QAccessible::State state() const override { return Inner->state(); }
    QString text(QAccessible::Text kind) const override { return Inner->text(kind); }

    // The text interface.
    void selection(int index, int* start, int* end) const override {
        Text()->selection(index, start, end);
    }
    int selectionCount() const override { return Text()->selectionCount(); }
    void addSelection(int start, int end) override { Text()->addSelection(start, end); }
    void removeSelection(int index) override { Text()->removeSelection(index); }
    void setSelection(int index, int start, int end) override {
        Text()->setSelection(index, start, end);
    }
    int cursorPosition() const override { return Text()->cursorPosition(); }
    void setCursorPosition(int position) override { Text()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        // An empty or reversed range, e.g. text(5, 5), gives an empty string without reaching
        // QScintilla.
        return start >= end ? QString() : Text()->text(start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        return Text()->textBeforeOffset(offset, boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        return Text()->textAfterOffset(offset, boundary, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        return Text()->textAtOffset(offset, boundary, start, end);
    }
    int characterCount() const override { return Text()->characterCount(); }
    QRect characterRect(int offset) const override {
        // Offsets from 0 to characterCount() - 1 go to QScintilla; every other offset, negative
        // ones included, gets the end-of-text place computed below.
        if (offset >= 0 && offset < characterCount()) {
            return Text()->characterRect(offset);
        }
        // Past the last character: an empty place where the caret stands
        // after it, as high as the line.
        auto* editor = static_cast<QsciScintillaBase*>(widget());
        const long position = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        const int x = static_cast<int>(
            editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
        const int y = static_cast<int>(
            editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
        const int line = static_cast<int>(
            editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
        const int height =
            static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line));
        // Scintilla's points are relative to the viewport, while accessible rectangles are in
        // screen coordinates; the result has zero width and the height of the last line.
        const QPoint corner = editor->viewport()->mapToGlobal(QPoint(x, y));
        return QRect(corner, QSize(0, height));
    }
    int offsetAtPoint(const QPoint& point) const override { return Text()->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { Text()->scrollToSubstring(start, end); }
    QString attributes(int offset, int* start, int* end) const override {
        return Text()->attributes(offset, start, end);
    }

    // The editable text interface.
    void deleteText(int start, int end) override { Editable()->deleteText(start, end); }
    void insertText(int offset, const QString& text) override {
        Editable()->insertText(offset, text);
    }
    void replaceText(int start, int end, const QString& text) override {
        Editable()->replaceText(start, end, text);
    }

private:
    // Both helpers ask the inner interface anew on each call instead of keeping the pointer.
    QAccessibleTextInterface* Text() const { return Inner->textInterface(); }
    QAccessibleEditableTextInterface* Editable() const { return Inner->editableTextInterface(); }

    QAccessibleInterface* Inner;
    QAccessible::Id InnerId;
};

} // namespace

QAccessibleInterface* GuardedEditorAccessible(QWidget* editor) {
    if (MakingInner) {
        return nullptr;
    }
    // QScintilla's interface, made by its own factory while ours steps
    // aside; it stays registered, so QScintilla finds it to report caret
    // moves and edits.
    MakingInner = true;
    QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(editor);
    MakingInner = false;
    // No wrapper without a text interface, since every text call of the wrapper goes through
    // Text().
    if (!inner || !inner->textInterface()) {
        return nullptr;
    }
    return new TGuardedEditorAccessible(editor, inner);
}

} // namespace quarnel
