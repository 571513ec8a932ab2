/*
 * Finds and reads the workbench's instruction set. Instead of failing, it reports a bad file in a
 * message box and falls back, then returns the status bar note that matches what was actually
 * loaded.
 */
#include "syntax/workbench_syntax.h"

#include "common/error_box.h"
#include "common/qt_text.h"
#include "instruction_set.h"
#include "syntax_loader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <string>

namespace quarnel {

QString LoadWorkbenchSyntax(TSyntax& syntax, const QString& syntaxFile, QWidget* parent) {
    std::string path;
    if (syntaxFile.isEmpty()) {
        const QString dir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        // With no file named, the lookup starts from the executable's folder, passed with a
        // trailing slash in the file system's encoding.
        path = FindSyntaxFile(SyntaxSearchPlaces(QFile::encodeName(dir).toStdString()));
    } else if (QFileInfo::exists(syntaxFile)) {
        path = QFile::encodeName(syntaxFile).toStdString();
    }
    try {
        LoadSyntaxFile(syntax, path);
        return FromCp1252(SyntaxFileNote(path));
    } catch (const TSyntaxValueError& e) {
        // The mnemonics are fine; only the stack falls back.
        syntax.StackSize = kDefaultStackSize;
        // This handler comes before the general one. A bad stack value therefore keeps the loaded
        // mnemonics, and the note still names the file.
        TErrorBox::Show(parent, FromCp1252(e.what()) +
                                    QString::fromUtf8("\n\nQuarnel32 arbeitet mit %1 Stack-Zellen "
                                                      "weiter.")
                                        .arg(syntax.StackSize));
        return FromCp1252(SyntaxFileNote(path));
    } catch (const std::exception& e) {
        // Any other failure replaces the whole set with the defaults, so the note names the
        // defaults and the path that could not be read.
        syntax.LoadDefaults();
        TErrorBox::Show(parent,
                        ErrorText(e) + QString::fromUtf8("\n\nQuarnel32 arbeitet mit dem "
                                                         "eingebauten Befehlssatz weiter."));
        return QString::fromUtf8("Befehlssatz: eingebaute Standardwerte (%1 nicht lesbar)")
            .arg(QFile::decodeName(path.c_str()));
    }
}

QString SyntaxNote(const QString& file) {
    return FromCp1252(SyntaxFileNote(QFile::encodeName(file).toStdString()));
}

} // namespace quarnel
