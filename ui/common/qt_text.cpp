#include "common/qt_text.h"

#include "file_io.h"
#include "text1252.h"

#include <QFile>

namespace quarnel {

QString FromCp1252(std::string_view text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (const char c : text) {
        result.append(
            QChar(static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(c)))));
    }
    return result;
}

std::optional<std::string> ToCp1252(const QString& text, qsizetype* badIndex) {
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto byte = CodePointToCp1252(text[i].unicode());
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

QString ErrorText(const std::exception& error) {
    if (const auto* file = dynamic_cast<const TFileError*>(&error)) {
        return FromCp1252(file->Before()) + QFile::decodeName(file->Path().c_str()) +
               FromCp1252(file->After());
    }
    return FromCp1252(error.what());
}

} // namespace quarnel
