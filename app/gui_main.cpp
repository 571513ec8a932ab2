// quarnel32: the workbench window.

#include "common/german.h"
#include "window/main_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    quarnel::InstallGerman(app);
    QApplication::setApplicationName(QStringLiteral("Quarnel32 0.3"));
    quarnel::TMainWindow window;
    window.show();
    return QApplication::exec();
}
