/*
 * Builds JSON text by appending to one string. AfterValue records whether the last thing written
 * was a complete value, so every value or opening bracket first writes a comma when one is needed.
 * A key clears the flag so that no comma follows its colon. Windows-1252 texts are converted to
 * UTF-8 before they are escaped.
 */
#include "json_text.h"

#include "text1252.h"

namespace quarnel::web {

void TJson::Separate() {
    if (AfterValue) {
        Out.push_back(',');
    }
    AfterValue = false;
}

TJson& TJson::BeginObject() {
    Separate();
    Out.push_back('{');
    return *this;
}

TJson& TJson::EndObject() {
    Out.push_back('}');
    AfterValue = true;
    return *this;
}

TJson& TJson::BeginArray(std::string_view key) {
    if (!key.empty()) {
        // Key writes the name and the colon and clears AfterValue, so the Separate below adds no
        // comma between the key and the bracket.
        Key(key);
    }
    Separate();
    Out.push_back('[');
    return *this;
}

TJson& TJson::EndArray() {
    Out.push_back(']');
    AfterValue = true;
    return *this;
}

TJson& TJson::Key(std::string_view key) {
    Text(key);
    Out.push_back(':');
    AfterValue = false;
    return *this;
}

TJson& TJson::Text(std::string_view cp1252) {
    return Utf8(Cp1252ToUtf8(cp1252));
}

TJson& TJson::Raw(std::string_view json) {
    Separate();
    Out += json;
    AfterValue = true;
    return *this;
}

TJson& TJson::Utf8(std::string_view utf8) {
    Separate();
    Out.push_back('"');
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            Out.push_back('\\');
            Out.push_back(c);
        } else if (c == '\t') {
            Out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            static const char* const kHex = "0123456789abcdef";
            Out += "\\u00";
            Out.push_back(kHex[byte >> 4]);
            Out.push_back(kHex[byte & 15]);
        } else {
            Out.push_back(c);
        }
    }
    Out.push_back('"');
    AfterValue = true;
    return *this;
}

TJson& TJson::Int(std::int64_t value) {
    Separate();
    Out += std::to_string(value);
    AfterValue = true;
    return *this;
}

TJson& TJson::Bool(bool value) {
    Separate();
    Out += value ? "true" : "false";
    AfterValue = true;
    return *this;
}

TJson& TJson::Null() {
    Separate();
    Out += "null";
    AfterValue = true;
    return *this;
}

TJson& TJson::Texts(std::string_view key, const std::vector<std::string>& cp1252) {
    BeginArray(key);
    for (const std::string& text : cp1252) {
        Text(text);
    }
    return EndArray();
}

} // namespace quarnel::web
