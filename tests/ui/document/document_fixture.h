/*
 * Gives each test a shown main window whose static hooks for the error box, the save question and
 * the open and save dialogs are lambdas over this fixture's members. A test fills Answers,
 * OpenPaths or SavePaths before it triggers an action. Each hook then takes the front entry, and
 * every question and error text is collected for the checks. The hooks are set before the window
 * is built, and the window gets a settings path inside the temporary folder. The destructor body
 * runs before any member is destroyed, Window included, and it swaps in hooks that capture
 * nothing, so the statics no longer point at this fixture.
 */
#pragma once
// The main window with its document, the save question, the file dialogs and
// the error box replaced by queues of answers and a list of messages.

#include "common/error_box.h"
#include "document/document.h"
#include "editor/code_editor.h"
#include "qt_printers.h"
#include "temp_dir.h"
#include "window/main_window.h"

#include "action_named.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace quarnel::test {

class Documents : public testing::Test {
protected:
    Documents() {
        TErrorBox::Show = [this](QWidget*, const QString& text) { Errors << text; };
        TDocument::AskQuestion = [this](QWidget*, const QString& text) {
            Questions << text;
            // An empty answer queue counts as Cancel, so a question a test did not plan for stops
            // the action and keeps the text.
            return Answers.empty() ? QMessageBox::Cancel : Next(Answers);
        };
        // Next gives an empty optional once the queue is used up, which is what a cancelled dialog
        // returns.
        TDocument::ChooseOpenFile = [this](QWidget*) { return Next(OpenPaths); };
        TDocument::ChooseSaveFile = [this](QWidget*) { return Next(SavePaths); };
        Window = std::make_unique<TMainWindow>(QString::fromStdString(Dir.File("fehlt.ini")));
        Window->show();
        // Lets the window finish showing before the first step of a test.
        QApplication::processEvents();
    }
    ~Documents() override {
        TDocument::AskQuestion = [](QWidget*, const QString&) { return QMessageBox::No; };
        TDocument::ChooseOpenFile = [](QWidget*) { return std::optional<QString>(); };
        TDocument::ChooseSaveFile = [](QWidget*) { return std::optional<QString>(); };
        TErrorBox::Show = [](QWidget*, const QString&) {};
    }
    // Pops the front entry; on an empty queue it returns a value-initialised T, which for the path
    // queues is std::nullopt.
    template <typename T> static T Next(std::deque<T>& queue) {
        if (queue.empty()) {
            return T();
        }
        T front = queue.front();
        queue.pop_front();
        return front;
    }
    QString Path(const char* name) { return QString::fromStdString(Dir.File(name)); }
    void Trigger(const char* name) { ActionNamed(*Window, name)->trigger(); }
    void Type(const QString& text) {
        Window->Editor()->setFocus();
        QTest::keyClicks(Window->Editor(), text);
    }
    QString Caption() { return Window->windowTitle(); }
    QColor CaretLine() {
        // Scintilla packs the colour as 0xBBGGRR, so the three bytes are swapped back; 0xE1FFFF
        // gives red 255, green 255, blue 225.
        const long bgr = Window->Editor()->SendScintilla(QsciScintillaBase::SCI_GETCARETLINEBACK);
        return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    }
    bool Modified() { return Window->Editor()->isModified(); }

    // Temporary folder for the test files and the settings path; the window is created after it.
    TempDir Dir;
    QStringList Errors;
    QStringList Questions;
    std::deque<QMessageBox::StandardButton> Answers;
    std::deque<std::optional<QString>> OpenPaths;
    std::deque<std::optional<QString>> SavePaths;
    std::unique_ptr<TMainWindow> Window;
};

} // namespace quarnel::test
