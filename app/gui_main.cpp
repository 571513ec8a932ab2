// quarnel32: the workbench window.

#include "common/german.h"
#include "document/recovery.h"
#include "window/main_window.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kVersion = "Quarnel32 0.3";

// The synopsis lines are those of the manual page; a test compares them.
constexpr const char* kUsageText = "Aufruf:\n"
                                   "  quarnel32 [--] [DATEI]\n"
                                   "  quarnel32 --help | --version\n";

constexpr const char* kHelpText =
    "\n"
    "  DATEI        die Programmdatei, mit der die Arbeitsumgebung startet\n"
    "  --           beendet die Optionen: danach darf DATEI mit - beginnen\n"
    "  --help, -h   zeigt diese Hilfe\n"
    "  --version    zeigt die Version\n"
    "\n"
    "Programme ohne Fenster pr\u00FCft und startet quarnel32-cli.\n";

struct TStart {
    enum class TWhat { Window, Help, Version, UsageError };
    TWhat What = TWhat::Window;
    std::string File;    // Window: the program file to open, absolute; may be empty
    std::string Problem; // UsageError: what is wrong
};

bool IsOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}

// Relative to the folder the workbench was started in, which a restored copy
// of unsaved work or a later Save As cannot know.
std::string Absolute(const std::string& file) {
    if (file.empty()) {
        return file;
    }
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(file, error);
    return error ? file : path.lexically_normal().string();
}

// Read before QApplication exists: answers and usage errors need no display,
// so they also work over ssh and in scripts.
TStart ReadArguments(int argc, char** argv) {
    struct TWord {
        std::string Text;
        bool Option;
    };
    std::vector<TWord> words;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else {
            words.push_back({arg, !optionsEnded && IsOption(arg)});
        }
    }
    TStart start;
    for (const TWord& word : words) {
        if (word.Option && word.Text != "--help" && word.Text != "-h" && word.Text != "--version") {
            start.What = TStart::TWhat::UsageError;
            start.Problem = "Unbekannte Option: " + word.Text;
            return start;
        }
    }
    if (words.size() > 1) {
        start.What = TStart::TWhat::UsageError;
        start.Problem = "Zu viele Argumente: " + words[1].Text;
        return start;
    }
    if (!words.empty() && words.front().Option) {
        start.What =
            words.front().Text == "--version" ? TStart::TWhat::Version : TStart::TWhat::Help;
    } else if (!words.empty()) {
        start.File = Absolute(words.front().Text);
    }
    return start;
}

int Answer(const TStart& start) {
    switch (start.What) {
    case TStart::TWhat::Help:
        std::printf("%s - Lernumgebung f\u00FCr eine einfache Akkumulator-Maschine\n\n%s%s",
                    kVersion, kUsageText, kHelpText);
        break;
    case TStart::TWhat::Version:
        std::printf("%s\n", kVersion);
        break;
    case TStart::TWhat::UsageError:
        std::fprintf(stderr, "quarnel32: %s\n%s", start.Problem.c_str(), kUsageText);
        return 2;
    case TStart::TWhat::Window:
        break;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const TStart start = ReadArguments(argc, argv);
    if (start.What != TStart::TWhat::Window) {
        return Answer(start);
    }
    // Qt sees only the program's name: every argument has been read above,
    // and a file named like one of Qt's own options must stay a file.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    quarnel::InstallGerman(app);
    QApplication::setApplicationName(QStringLiteral("Quarnel32 0.3"));
    // Lets the desktop match the window to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.quarnel32.Quarnel32"));
    quarnel::TMainWindow window;
    window.show();
    // Work a crash or a kill left behind comes back before anything else.
    window.Recovery().OfferCopies();
    window.OpenStartFile({QApplication::applicationFilePath(),
                          QFile::decodeName(QByteArray::fromStdString(start.File))});
    return QApplication::exec();
}
