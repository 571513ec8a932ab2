#pragma once
// The console's lines as the machine writes them: Windows-1252 bytes in
// chunks of contiguous text with the offsets of their line ends. A fast run
// writes millions of lines of which only the newest are kept, so a line
// costs one copy into the newest chunk, and the oldest lines leave a whole
// chunk at a time, whose memory the next chunk reuses.

#include "text_line_list.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

class TConsoleLines : public TLineSink {
public:
    // Lines per chunk: small beside the lines kept, so a dropped chunk
    // takes few lines more than the bound asks for along with it.
    static constexpr std::uint64_t kChunkLines = 4096;

    explicit TConsoleLines(std::uint64_t maxLines) : MaxLines(maxLines) {}

    void Add(std::string_view text) override;

    // Lines are numbered as they were written, from 0. The kept ones are
    // First() to End() - 1, the newest MaxLines of them at most.
    std::uint64_t First() const { return FFirst; }
    std::uint64_t End() const { return FEnd; }
    // End() as it changes, for a recorder that marks every command with it.
    const std::uint64_t* EndCounter() const { return &FEnd; }
    // A kept line; valid until the next change.
    std::string_view Line(std::uint64_t number) const;
    // The bytes of the kept lines from..to - 1 together, without breaks.
    std::uint64_t Bytes(std::uint64_t from, std::uint64_t to) const;

    // Keeps no line; End() stays, so the numbers go on.
    void Clear();
    // Takes every line from number end on back, as if never written; End()
    // becomes end. Lines dropped before stay dropped.
    void TruncateTo(std::uint64_t end);

private:
    struct TChunk {
        std::string Text;
        // Where each line ends in Text.
        std::vector<std::size_t> Ends;
    };

    void Recycle(std::unique_ptr<TChunk> chunk);

    std::uint64_t MaxLines;
    std::uint64_t FFirst = 0;
    std::uint64_t FEnd = 0;
    // The number of the first line of Chunks.front(); every chunk but the
    // last is full.
    std::uint64_t Base = 0;
    std::deque<std::unique_ptr<TChunk>> Chunks;
    // Emptied chunks, keeping their memory for the lines to come.
    std::vector<std::unique_ptr<TChunk>> Spare;
};

} // namespace quarnel
