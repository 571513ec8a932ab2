/*
 * Keeps the console's lines in a deque of chunks, each holding its lines' text run together plus
 * the running end offset of every line. Add appends to the newest chunk, taking a chunk from Spare
 * (or a new one) when that one is full, and once more than MaxLines lines exist it moves FFirst up
 * and drops every front chunk lying wholly before it. Line and Bytes find a line's chunk by
 * subtracting Base and dividing by kChunkLines, which works because every chunk but the last is
 * full. Clear, TruncateTo and Add hand dropped chunks to Recycle, which empties them into Spare.
 */
#include "console/console_lines.h"

#include <algorithm>

namespace quarnel {

namespace {

// A chunk that once held very long lines gives its memory back instead of
// keeping it for short ones.
constexpr std::size_t kKeptChunkBytes = std::size_t{1} << 20;

} // namespace

void TConsoleLines::Add(std::string_view text) {
    if (Chunks.empty() || Chunks.back()->Ends.size() == kChunkLines) {
        if (Chunks.empty()) {
            // With no chunks (at the start, after Clear, or after TruncateTo dropped them all) the
            // next line's number is FEnd, so the numbering goes on from there.
            Base = FEnd;
        }
        if (Spare.empty()) {
            Chunks.push_back(std::make_unique<TChunk>());
            Chunks.back()->Ends.reserve(kChunkLines);
        } else {
            Chunks.push_back(std::move(Spare.back()));
            Spare.pop_back();
        }
    }
    TChunk& newest = *Chunks.back();
    newest.Text.append(text);
    newest.Ends.push_back(newest.Text.size());
    ++FEnd;
    if (FEnd - FFirst > MaxLines) {
        // With MaxLines 10000, the 10001st line makes FEnd 10001 and FFirst 1.
        FFirst = FEnd - MaxLines;
        // A chunk wholly before the first kept line is full, as a newer one
        // follows it.
        while (Base + kChunkLines <= FFirst) {
            Recycle(std::move(Chunks.front()));
            Chunks.pop_front();
            Base += kChunkLines;
        }
    }
}

std::string_view TConsoleLines::Line(std::uint64_t number) const {
    const std::uint64_t at = number - Base;
    const TChunk& chunk = *Chunks[at / kChunkLines];
    const std::size_t index = at % kChunkLines;
    // A chunk's first line starts at offset 0; any other starts where the line before it ends.
    const std::size_t begin = index > 0 ? chunk.Ends[index - 1] : 0;
    return std::string_view(chunk.Text).substr(begin, chunk.Ends[index] - begin);
}

std::uint64_t TConsoleLines::Bytes(std::uint64_t from, std::uint64_t to) const {
    std::uint64_t bytes = 0;
    while (from < to) {
        const std::uint64_t at = from - Base;
        const TChunk& chunk = *Chunks[at / kChunkLines];
        const std::size_t index = at % kChunkLines;
        // The last line counted in this chunk, capped at the chunk's end: index 4000 with 200
        // lines asked gives min(4096, 4200) - 1 = 4095, so 96 lines are counted here and from
        // moves on by 96 into the next chunk.
        const std::size_t last = std::min<std::uint64_t>(kChunkLines, index + (to - from)) - 1;
        bytes += chunk.Ends[last] - (index > 0 ? chunk.Ends[index - 1] : 0);
        from += last + 1 - index;
    }
    return bytes;
}

void TConsoleLines::Clear() {
    FFirst = FEnd;
    while (!Chunks.empty()) {
        Recycle(std::move(Chunks.back()));
        Chunks.pop_back();
    }
}

void TConsoleLines::TruncateTo(std::uint64_t end) {
    if (end >= FEnd) {
        return;
    }
    FEnd = end;
    FFirst = std::min(FFirst, end);
    // Base + (size - 1) * kChunkLines is the number of the last chunk's first line; while that
    // line is at or past end, the whole chunk goes.
    while (!Chunks.empty() && Base + (Chunks.size() - 1) * kChunkLines >= end) {
        Recycle(std::move(Chunks.back()));
        Chunks.pop_back();
    }
    if (!Chunks.empty()) {
        TChunk& newest = *Chunks.back();
        // The newest chunk's lines below end; 0 leaves it empty, with its text cut to nothing.
        const std::size_t kept = end - Base - (Chunks.size() - 1) * kChunkLines;
        newest.Ends.resize(kept);
        newest.Text.resize(kept > 0 ? newest.Ends[kept - 1] : 0);
    }
}

void TConsoleLines::Recycle(std::unique_ptr<TChunk> chunk) {
    chunk->Ends.clear();
    if (chunk->Text.capacity() > kKeptChunkBytes) {
        std::string().swap(chunk->Text);
    } else {
        chunk->Text.clear();
    }
    Spare.push_back(std::move(chunk));
}

} // namespace quarnel
