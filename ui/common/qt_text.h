#pragma once
// Where Windows-1252 text meets Qt: the screen shows Unicode, the machine
// keeps bytes.

#include <QString>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

QString FromCp1252(std::string_view text);
// The same characters written from out on, one per byte, into room the
// caller made; returns where the next goes.
QChar* WriteCp1252(std::string_view text, QChar* out);

// Nothing when the text holds a character Windows-1252 cannot represent;
// badIndex then receives its index in the QString.
std::optional<std::string> ToCp1252(const QString& text, qsizetype* badIndex = nullptr);

// Why text was refused: names the first character Windows-1252 cannot hold,
// in German for the status bar. Empty when the text can be held.
QString RefusalReason(const QString& text);

// The text of an error for a message box. A file error shows its file name as
// the file system spells it, not decoded as Windows-1252.
QString ErrorText(const std::exception& error);

} // namespace quarnel
