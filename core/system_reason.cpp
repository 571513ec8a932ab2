/*
 * Maps errno values to German sentences for messages about failed file operations, without asking
 * the C library, whose wording follows the locale. The umlauts are written as hex escapes of their
 * Windows-1252 bytes, so the sentences come out in that encoding however the source file is read.
 */
#include "system_reason.h"

#include <cerrno>

namespace quarnel {

// A switch rather than a table, so each case label is whatever value the platform's <cerrno> gives
// that name.
std::string SystemReason(int error) {
    switch (error) {
    case EPERM:
        return "Der Vorgang ist nicht erlaubt.";
    case ENOENT:
        return "Datei oder Ordner nicht gefunden.";
    case EINTR:
        return "Der Vorgang wurde unterbrochen.";
    case EIO:
        return "Ein-/Ausgabefehler des Ger\xE4ts.";
    case ENXIO:
        return "Das Ger\xE4t ist nicht erreichbar.";
    case EBADF:
        return "Der Kanal ist geschlossen.";
    case EAGAIN:
        // The literal is split because a hex escape takes every hex digit after it, and the b that
        // follows would join the escape.
        return "Die Ressource ist vor\xFC"
               "bergehend nicht verf\xFCgbar.";
    case ENOMEM:
        return "Der Speicher reicht nicht aus.";
    case EACCES:
        return "Keine Berechtigung.";
    case EBUSY:
        return "Das Ger\xE4t oder die Datei ist belegt.";
    case EEXIST:
        return "Die Datei gibt es schon.";
    case EXDEV:
        return "Verschieben zwischen Dateisystemen ist nicht m\xF6glich.";
    case ENODEV:
        return "Das Ger\xE4t gibt es nicht.";
    case ENOTDIR:
        return "Ein Teil des Pfads ist kein Ordner.";
    case EISDIR:
        return "Das ist ein Ordner.";
    case EINVAL:
        return "Ung\xFCltige Angabe.";
    case ENFILE:
        return "Im System sind zu viele Dateien offen.";
    case EMFILE:
        return "Zu viele offene Dateien.";
    case ETXTBSY:
        return "Die Datei wird gerade ausgef\xFChrt.";
    case EFBIG:
        return "Die Datei ist zu gro\xDF.";
    case ENOSPC:
        return "Auf dem Datentr\xE4ger ist kein Platz mehr.";
    case ESPIPE:
        return "Der Kanal kann nicht positioniert werden.";
    case EROFS:
        return "Das Dateisystem ist schreibgesch\xFCtzt.";
    case EMLINK:
        return "Zu viele Verkn\xFCpfungen.";
    case EPIPE:
        return "Der Empf\xE4nger liest nicht mehr (Pipe geschlossen).";
    case ENAMETOOLONG:
        return "Der Name ist zu lang.";
    case ENOTEMPTY:
        return "Der Ordner ist nicht leer.";
    case ELOOP:
        return "Zu viele symbolische Verkn\xFCpfungen (vielleicht ein Kreis).";
    case ENOTSUP:
        return "Der Vorgang wird nicht unterst\xFCtzt.";
    case ETIMEDOUT:
        return "Zeit\xFC"
               "berschreitung.";
    case ESTALE:
        return "Die Verbindung zur Datei ist veraltet (Netzlaufwerk).";
    case EDQUOT:
        return "Das Speicherkontingent ist ersch\xF6pft.";
    // Any value without a case of its own, including 0 or a negative number, ends up here, so -5
    // gives "Systemfehler Nummer -5.".
    default:
        return "Systemfehler Nummer " + std::to_string(error) + ".";
    }
}

} // namespace quarnel
