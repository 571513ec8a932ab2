#pragma once
// Where code, console and value list stand: on pages of their own (the
// designed layout, F12 switching between them), or side by side on one page,
// so that the executing line and the values it changed are seen together.

#include <QByteArray>
#include <QObject>

class QSplitter;
class QTabWidget;
class QWidget;

namespace quarnel {

class TPageLayout : public QObject {
    Q_OBJECT
public:
    static constexpr int kCodePage = 0;
    static constexpr int kConsolePage = 1;

    // codeSplitter: on the Code page, holding the editor; consolePage: the
    // Console page, holding consolePane (the console beside the value list).
    TPageLayout(QTabWidget* pages, QSplitter* codeSplitter, QWidget* consolePage,
                QWidget* consolePane, QWidget* editor, QWidget* console, QObject* parent);

    bool SideBySide() const { return FSideBySide; }
    void SetSideBySide(bool on);

    // What a run does to show its console: the page that holds it.
    void ShowConsole();
    // F12: the other page; side by side, the focus to the other pane.
    void SwitchPage();

    // Side by side: the console's pane at least `width` wide, as far as the
    // editor keeps a third of the page.
    void WidenConsolePane(int width);

    // The widths of code and console side by side, for remembering them;
    // empty while they are on pages of their own.
    QByteArray SideBySideState() const;
    void RestoreSideBySideState(const QByteArray& state);

private:
    QTabWidget* FPages;
    QSplitter* FCodeSplitter;
    QWidget* FConsolePage;
    QWidget* FConsolePane;
    QWidget* FEditor;
    QWidget* FConsole;
    bool FSideBySide = false;
};

} // namespace quarnel
