#pragma once
// Qt's own texts (the buttons of message boxes, the file dialogs, the context
// menus of text fields, key names) in German, whatever the system's locale.

class QCoreApplication;

namespace quarnel {

// Loads Qt's German catalogue into the application and makes German the
// default locale. False when the catalogue is not installed; Qt then speaks
// English and nothing else changes.
bool InstallGerman(QCoreApplication& app);

} // namespace quarnel
