// quarnel32: the workbench window.

#include "quarnel_frm.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarnel32 0.3"));
    quarnel::TQuarnelFRM window;
    window.show();
    return QApplication::exec();
}
