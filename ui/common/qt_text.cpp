/*
 * Converts between Windows-1252 bytes and QString, one QChar per byte in each direction, and
 * builds the texts shown when a conversion fails or an error reaches a message box. ToCp1252 stops
 * at the first character that has no byte and reports its index, which RefusalReason uses to name
 * that character.
 */
#include "common/qt_text.h"

#include "file_io.h"
#include "text1252.h"

#include <QFile>

namespace quarnel {

QString FromCp1252(std::string_view text) {
    // Exactly one QChar per byte, so WriteCp1252 fills the whole uninitialized string.
    QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    WriteCp1252(text, result.data());
    return result;
}

QChar* WriteCp1252(std::string_view text, QChar* out) {
    for (const char c : text) {
        // Trace lines are ASCII; only printed texts need the table.
        const auto byte = static_cast<unsigned char>(c);
        *out++ =
            QChar(byte < 0x80 ? char16_t{byte} : static_cast<char16_t>(Cp1252ToCodePoint(byte)));
    }
    return out;
}

std::optional<std::string> ToCp1252(const QString& text, qsizetype* badIndex) {
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto byte = CodePointToCp1252(text[i].unicode());
        // A surrogate half is refused whatever the table answers, so characters outside the Basic
        // Multilingual Plane never convert.
        if (!byte || text[i].isSurrogate()) {
            if (badIndex) {
                *badIndex = i;
            }
            return std::nullopt;
        }
        result.push_back(static_cast<char>(*byte));
    }
    return result;
}

QString RefusalReason(const QString& text) {
    qsizetype bad = 0;
    if (ToCp1252(text, &bad)) {
        return {};
    }
    // A high surrogate with a following unit is named as one code point, e.g. D83D DE00 gives
    // U+1F600; otherwise only the single unit is shown.
    const bool pair = text[bad].isHighSurrogate() && bad + 1 < text.size();
    const QString character = text.mid(bad, pair ? 2 : 1);
    const char32_t code = pair ? QChar::surrogateToUcs4(text[bad], text[bad + 1])
                               : static_cast<char32_t>(text[bad].unicode());
    // Upper-case hex padded to at least four digits, e.g. 0x3A9 becomes "03A9".
    const QString hex = QString::number(static_cast<uint>(code), 16).toUpper();
    return QStringLiteral("Nicht eingef\u00FCgt: Das Zeichen \u201E%1\u201C (U+%2) gibt es in "
                          "Windows-1252 nicht, in dem Programme gespeichert werden.")
        .arg(character, hex.rightJustified(4, QLatin1Char('0')));
}

QString ErrorText(const std::exception& error) {
    // A file error is assembled from three parts, so the path is decoded as the file system
    // encodes names while the words around it are decoded as Windows-1252.
    if (const auto* file = dynamic_cast<const TFileError*>(&error)) {
        return FromCp1252(file->Before()) + QFile::decodeName(file->Path().c_str()) +
               FromCp1252(file->After());
    }
    return FromCp1252(error.what());
}

} // namespace quarnel
