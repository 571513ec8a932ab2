// quarnel32: the workbench window.

#include "common/german.h"
#include "document/recovery.h"
#include "window/main_window.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kVersion = "Quarnel32 0.3";

constexpr const char* kHelpText =
    " - Lernumgebung f\u00FCr eine einfache Akkumulator-Maschine\n"
    "\n"
    "Aufruf:\n"
    "  quarnel32              startet die Arbeitsumgebung\n"
    "  quarnel32 DATEI        startet sie mit der Programmdatei DATEI\n"
    "  quarnel32 --help       zeigt diese Hilfe\n"
    "  quarnel32 --version    zeigt die Version\n"
    "\n"
    "Programme ohne Fenster pr\u00FCft und startet quarnel32-cli.\n";

// Answered before QApplication exists: these need no display, so they also
// work over ssh and in scripts.
bool AnswerInfoOption(int argc, char** argv, int& exitCode) {
    if (argc != 2) {
        return false;
    }
    const char* arg = argv[1];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
        std::printf("%s%s", kVersion, kHelpText);
    } else if (std::strcmp(arg, "--version") == 0) {
        std::printf("%s\n", kVersion);
    } else {
        return false;
    }
    exitCode = std::fflush(stdout) == 0 ? 0 : 1;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (int exitCode = 0; AnswerInfoOption(argc, argv, exitCode)) {
        return exitCode;
    }
    QApplication app(argc, argv);
    quarnel::InstallGerman(app);
    QApplication::setApplicationName(QStringLiteral("Quarnel32 0.3"));
    // Lets the desktop match the window to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.quarnel32.Quarnel32"));
    quarnel::TMainWindow window;
    window.show();
    // Work a crash or a kill left behind comes back before anything else.
    window.Recovery().OfferCopies();
    window.OpenStartFile(QApplication::arguments());
    return QApplication::exec();
}
