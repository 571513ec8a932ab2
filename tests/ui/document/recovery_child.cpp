// A workbench that the recovery tests start and end from outside: it opens
// the file given, types the text given in front of it, waits until its copy
// of the unsaved work is written and says so on standard output. Then it
// either waits to be killed ("warten") or closes its window as a user would,
// dropping the changes ("schliessen").

#include "document/document.h"
#include "document/recovery.h"
#include "editor/code_editor.h"
#include "window/main_window.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "Aufruf: recovery_child DATEI TEXT warten|schliessen\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quarnel::TDocument::AskQuestion = [](QWidget*, const QString&) { return QMessageBox::No; };
    quarnel::TMainWindow window(QStringLiteral("/nonexistent/Syntax.ini"));
    window.show();
    if (*argv[1]) { // an empty name: the untitled text of a new window
        window.Document().OpenFile(QFile::decodeName(argv[1]));
    }
    window.Editor()->setCursorPosition(0, 0);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(argv[2]));
    QApplication::sendEvent(window.Editor(), &press);
    const QString copy = window.Recovery().CopyPath();
    if (!QTest::qWaitFor([&] { return QFile::exists(copy); }, 20000)) {
        std::fprintf(stderr, "keine Kopie\n");
        return 1;
    }
    std::printf("bereit\n");
    std::fflush(stdout);
    if (std::strcmp(argv[3], "schliessen") == 0) {
        window.close();
        return 0;
    }
    return QApplication::exec();
}
