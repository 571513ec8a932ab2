#pragma once
// A small JSON writer for the answers of the web core's C API. Texts inside
// the core are Windows-1252; JSON carries them as UTF-8.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::web {

class TJson {
public:
    TJson& BeginObject();
    TJson& EndObject();
    TJson& BeginArray(std::string_view key = {});
    TJson& EndArray();
    // A key inside an object; the value follows with one of the calls below.
    TJson& Key(std::string_view key);

    // A Windows-1252 text.
    TJson& Text(std::string_view cp1252);
    // A text that is UTF-8 already.
    TJson& Utf8(std::string_view utf8);
    // A value that is JSON already.
    TJson& Raw(std::string_view json);
    TJson& Int(std::int64_t value);
    TJson& Bool(bool value);
    TJson& Null();

    TJson& Field(std::string_view key, std::string_view cp1252) { return Key(key).Text(cp1252); }
    TJson& Field(std::string_view key, const char* cp1252) { return Key(key).Text(cp1252); }
    TJson& Field(std::string_view key, std::int64_t value) { return Key(key).Int(value); }
    TJson& Field(std::string_view key, std::int32_t value) { return Key(key).Int(value); }
    TJson& Field(std::string_view key, bool value) { return Key(key).Bool(value); }
    TJson& Texts(std::string_view key, const std::vector<std::string>& cp1252);

    const std::string& Result() const { return Out; }

private:
    void Separate();

    std::string Out;
    bool AfterValue = false;
};

} // namespace quarnel::web
