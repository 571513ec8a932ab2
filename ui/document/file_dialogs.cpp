#include "document/file_dialogs.h"

#include <QFileDialog>

namespace quarnel {

namespace {

const QString& Filter() {
    static const QString filter = QStringLiteral("Textdateien(*.txt);;Alle Dateien(*.*)");
    return filter;
}

// The dialogs live as long as the program, so they remember the name last
// chosen in them; they are never preset with the document's name.
QFileDialog& FileDialog(QWidget* parent, bool save) {
    static QFileDialog* dialogs[2] = {nullptr, nullptr};
    QFileDialog*& dialog = dialogs[save ? 1 : 0];
    if (!dialog) {
        dialog = new QFileDialog(parent, {}, {}, Filter());
        dialog->setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
        dialog->setDefaultSuffix(QStringLiteral("txt"));
        dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // The open dialog also takes the name of a file that does not exist.
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, !save);
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    }
    return *dialog;
}

} // namespace

std::optional<QString> RunFileDialog(QWidget* parent, bool save) {
    QFileDialog& dialog = FileDialog(parent, save);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

} // namespace quarnel
