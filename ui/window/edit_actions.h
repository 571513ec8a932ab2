#pragma once
// The standard editing commands (undo, redo, cut, copy, paste, delete, select
// all) act on whichever text control has the focus, the editor when none
// does, and are enabled only where they can do something.

#include <QObject>

namespace quarnel {

class TActionList;
class TCodeEditor;
class TConsole;

class TEditActions : public QObject {
    Q_OBJECT
public:
    TEditActions(TActionList& actions, TCodeEditor* editor, TConsole* console,
                 QObject* parent = nullptr);

    // Brings the enabled states up to date with the focused control.
    void Update();

private:
    void Connect();
    // The text control the actions act on: the console or the editor.
    QWidget* Target() const;

    TActionList& FActions;
    TCodeEditor* FEditor;
    TConsole* FConsole;
};

} // namespace quarnel
