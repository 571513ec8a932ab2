#pragma once
// The runner's output: Windows-1252 lines written to a UTF-8 stream, and
// what happens when the stream cannot take them.

#include "text_line_list.h"

#include <cstddef>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace quarnel::cli {

// A write to standard output or standard error failed: a full disk, a closed
// descriptor, a reader at the other end of a pipe that went away.
class TWriteError : public std::runtime_error {
public:
    TWriteError(const std::ostream& stream, int error);

    const std::ostream& Stream() const { return *FStream; }
    int Error() const { return FError; } // the errno value

private:
    const std::ostream* FStream;
    int FError;
};

// Flushes the stream and throws TWriteError when it, or any write before,
// failed.
void CheckWritten(std::ostream& stream);

// Lines gather in a fixed buffer that goes out whole, so a long run streams
// at a steady memory size. Most lines are plain ASCII and are copied as they
// are; only a line with a byte above 127 is converted. A failed write throws
// TWriteError, then and at every later Add or Flush, so whatever writes stops
// at once.
class TStreamSink : public TLineSink {
public:
    explicit TStreamSink(std::ostream& stream);
    // Writes what is left unless a write failed. An error here is lost: call
    // Flush first.
    ~TStreamSink() override;

    void Add(std::string_view text) override;
    void Flush();

private:
    void Write(const char* data, std::size_t size);
    // Makes room for `size` bytes, flushing when needed; false when the
    // buffer cannot hold them at all.
    bool Fits(std::size_t size);
    void AddLong(std::string_view text);
    [[noreturn]] void Fail();

    static constexpr std::size_t kCapacity = 64 * 1024;
    std::ostream& Stream;
    std::unique_ptr<char[]> Buffer;
    std::size_t Used = 0;
    int Error = 0; // of the failed write; 0 while every write went out
};

} // namespace quarnel::cli
