#pragma once
// The editor's interface for screen readers once one is connected:
// QScintilla's own text interface behind a guard. QScintilla answers a
// reader's question for the place of the character at the very end of the
// text by copying an empty range that it takes for "to the end", past its
// buffer, and crashes; readers ask exactly that when the caret stands at the
// end. The guard answers that question itself and hands every other one on.

class QAccessibleInterface;
class QWidget;

namespace quarnel {

// Null while QScintilla's own interface is being made, so that the factory
// calling this steps aside for it.
QAccessibleInterface* GuardedEditorAccessible(QWidget* editor);

} // namespace quarnel
