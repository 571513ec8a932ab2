#include "document/file_dialogs.h"

#include "common/workbench_settings.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace quarnel {

namespace {

const QString& TextFilter() {
    static const QString filter = QStringLiteral("Textdateien(*.txt)");
    return filter;
}

const QString& AllFilter() {
    static const QString filter = QStringLiteral("Alle Dateien(*.*)");
    return filter;
}

class TFileDialog : public QFileDialog {
public:
    TFileDialog(QWidget* parent, bool save) : QFileDialog(parent) {
        setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
        setNameFilters({TextFilter(), AllFilter()});
        setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // The open dialog also takes the name of a file that does not exist.
        setFileMode(QFileDialog::AnyFile);
        setOption(QFileDialog::DontConfirmOverwrite, !save);
        setOption(QFileDialog::DontUseNativeDialog, true);
        // "*.*" means every file where the filter comes from; Linux names
        // need no dot, so under that filter the list shows every name. The
        // dialog has just applied the filter's own pattern when this runs.
        // Its file model and name field are the Qt dialog's own children;
        // the tests on the real dialog notice should Qt rename them.
        connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
            if (filter == AllFilter()) {
                if (auto* model = findChild<QFileSystemModel*>()) {
                    model->setNameFilters({QStringLiteral("*")});
                }
                // The save dialog has just given the typed name the
                // filter's "extension": "neu.prg" became "neu.*".
                if (FName && FName->text().endsWith(QLatin1String(".*"))) {
                    FName->setText(FNameBefore);
                }
            }
        });
        FName = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (FName) {
            connect(FName, &QLineEdit::textChanged, this, [this](const QString& text) {
                FNameBefore = FNameNow;
                FNameNow = text;
            });
        }
    }

    void accept() override {
        // ".txt" only for a name without extension that names no file yet: a
        // file called "prog" is opened (or overwritten) as typed.
        setDefaultSuffix({});
        const QStringList typed = selectedFiles();
        const bool addSuffix =
            !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](const QString& name) {
                const QFileInfo info(name);
                return !info.exists() && !info.fileName().contains(QLatin1Char('.'));
            });
        setDefaultSuffix(addSuffix ? QStringLiteral("txt") : QString());
        QFileDialog::accept();
    }

    void done(int result) override {
        // Enter in the name field ends the dialog while the completer's list
        // may still be open; left alone, that list floats over the window
        // and keeps the keyboard.
        for (QCompleter* completer : findChildren<QCompleter*>()) {
            if (completer->popup()) {
                completer->popup()->hide();
            }
        }
        QFileDialog::done(result);
    }

private:
    QLineEdit* FName = nullptr;
    QString FNameNow;
    QString FNameBefore;
};

// The dialogs live as long as their window, so they remember the name last
// chosen in them; they are never preset with the document's name.
QFileDialog& FileDialog(QWidget* parent, bool save) {
    static QPointer<TFileDialog> dialogs[2];
    QPointer<TFileDialog>& dialog = dialogs[save ? 1 : 0];
    if (!dialog || dialog->parentWidget() != parent) {
        delete dialog;
        dialog = new TFileDialog(parent, save);
        // A new window's dialogs open where the last ones were left.
        if (const QString folder = TWorkbenchSettings().LastFolder(); !folder.isEmpty()) {
            dialog->setDirectory(folder);
        }
    }
    return *dialog;
}

} // namespace

std::optional<QString> RunFileDialog(QWidget* parent, bool save) {
    QFileDialog& dialog = FileDialog(parent, save);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // The folder of the file itself: a path typed into the name field leaves
    // the folder the dialog shows where it was.
    const QString chosen = dialog.selectedFiles().first();
    const QString folder = QFileInfo(chosen).absolutePath();
    if (QFileInfo(dialog.directory().absolutePath()) != QFileInfo(folder)) {
        dialog.setDirectory(folder);
    }
    TWorkbenchSettings().SetLastFolder(folder);
    return chosen;
}

} // namespace quarnel
