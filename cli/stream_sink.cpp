/*
 * Turns Windows-1252 lines into UTF-8 and writes them to an ostream through a 64 KiB buffer,
 * reporting failed writes as TWriteError. Add converts each line into the buffer, or writes a line
 * too long for it directly; Write flushes the stream after every write so a failure shows at once.
 * The first failure's errno is kept in Error, after which every Add and Flush throws again.
 */
#include "stream_sink.h"

#include "text1252.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace quarnel::cli {

namespace {

// Eight bytes at a time: trace lines are short, and this check runs for
// every one of them.
bool IsAscii(std::string_view text) {
    const char* p = text.data();
    std::size_t n = text.size();
    std::uint64_t bits = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        bits |= word;
    }
    for (; n > 0; ++p, --n) {
        bits |= static_cast<unsigned char>(*p);
    }
    // Any byte with its high bit set leaves that bit in the OR of all words, so one mask test
    // checks every byte.
    return (bits & 0x8080808080808080ull) == 0;
}

// At most three bytes per character; returns the end of what it wrote.
char* PutUtf8(char* out, std::string_view cp1252) {
    for (char c : cp1252) {
        const char32_t cp = Cp1252ToCodePoint(static_cast<unsigned char>(c));
        // The euro sign, 0x80, maps to U+20AC and takes three bytes, E2 82 AC.
        if (cp < 0x80) {
            *out++ = static_cast<char>(cp);
        } else if (cp < 0x800) {
            *out++ = static_cast<char>(0xC0 | (cp >> 6));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *out++ = static_cast<char>(0xE0 | (cp >> 12));
            *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

int ErrorOfLastWrite() {
    // errno can still be 0 after a failed stream write; EIO keeps Error non-zero, which is what
    // marks the sink as failed.
    return errno != 0 ? errno : EIO;
}

} // namespace

TWriteError::TWriteError(const std::ostream& stream, int error)
    : std::runtime_error("write failed"), FStream(&stream), FError(error) {}

void CheckWritten(std::ostream& stream) {
    if (stream) {
        // errno is cleared first so that an older value is not reported for this flush.
        errno = 0;
        stream.flush();
    }
    if (!stream) {
        throw TWriteError(stream, ErrorOfLastWrite());
    }
}

TStreamSink::TStreamSink(std::ostream& stream)
    : Stream(stream), Buffer(std::make_unique<char[]>(kCapacity)) {}

TStreamSink::~TStreamSink() {
    if (Error == 0) {
        try {
            Flush();
        } catch (...) {
        }
    }
}

void TStreamSink::Add(std::string_view text) {
    if (Error != 0) {
        Fail();
    }
    const bool ascii = IsAscii(text);
    // Reserves the worst case plus the newline: a 100-byte line with one byte above 127 asks for
    // 301 bytes.
    if (!Fits((ascii ? 1 : 3) * text.size() + 1)) {
        AddLong(text);
        return;
    }
    char* out = Buffer.get() + Used;
    if (ascii) {
        std::memcpy(out, text.data(), text.size());
        out += text.size();
    } else {
        out = PutUtf8(out, text);
    }
    *out++ = '\n';
    Used = static_cast<std::size_t>(out - Buffer.get());
}

bool TStreamSink::Fits(std::size_t size) {
    if (size > kCapacity - Used) {
        Flush();
    }
    return size <= kCapacity;
}

void TStreamSink::AddLong(std::string_view text) {
    std::string line = Cp1252ToUtf8(text);
    line.push_back('\n');
    Write(line.data(), line.size());
}

void TStreamSink::Flush() {
    if (Error != 0) {
        Fail();
    }
    Write(Buffer.get(), Used);
    Used = 0;
}

void TStreamSink::Write(const char* data, std::size_t size) {
    errno = 0;
    Stream.write(data, static_cast<std::streamsize>(size));
    Stream.flush();
    if (!Stream) {
        Error = ErrorOfLastWrite();
        Fail();
    }
}

void TStreamSink::Fail() {
    throw TWriteError(Stream, Error);
}

} // namespace quarnel::cli
