#pragma once
// The system's reasons for a failed file operation, in German: the messages
// they end are German, and the C library speaks whatever language the
// machine's locale is set to (usually English in a classroom's containers).

#include <string>

namespace quarnel {

// The reason for an errno value as a sentence (Windows-1252), such as
// "Datei oder Ordner nicht gefunden."; a value without a text of its own
// gets a general sentence with its number.
std::string SystemReason(int error);

} // namespace quarnel
