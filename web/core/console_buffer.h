#pragma once
// The console lines a run writes, kept for the page until it takes them:
// UTF-8, each line followed by "\n". No line holds a line break of its own
// (program lines are split at every break), so the page splits at "\n".

#include "text_line_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quarnel::web {

class TConsoleBuffer : public TLineSink {
public:
    void Add(std::string_view cp1252) override;

    // The lines since the last take; valid until the next Add or Take. The
    // buffer keeps its memory from slice to slice.
    std::string_view Take();
    // Only the newest `maxLines` of them, for a console that keeps no more
    // (the window's keeps 100,000); Skipped() tells how many were left out.
    std::string_view TakeNewest(std::uint64_t maxLines);
    std::uint64_t Skipped() const { return FSkipped; }
    // How many lines the last take gave.
    std::uint64_t TakenLines() const { return FTakenLines; }
    // Lines written since the session began, taken or not.
    std::uint64_t Written() const { return Count; }
    // The same count, for a step history that reads it before every command.
    const std::uint64_t* WrittenCounter() const { return &Count; }
    // Takes back every line written after the first `mark` lines: drops
    // those not taken yet and returns how many the page has already taken
    // (it removes them from its own console).
    std::uint64_t TakeBack(std::uint64_t mark);

private:
    // The text taken last stays valid until the next Add or take.
    void DropTaken() {
        if (Taken) {
            Size = 0;
            Taken = false;
            Room = Capacity;
        }
    }
    // Room for `more` bytes after the pending text.
    void Reserve(std::size_t more) {
        if (Capacity - Size < more) {
            Grow(more);
        }
    }
    void Grow(std::size_t more);
    // What Add does when the line may not fit: after a take, or when full.
    void MakeRoom(std::size_t more) {
        DropTaken();
        Reserve(more);
    }

    // The pending text: a plain buffer, since a string would fill every
    // byte it grows by before the line is copied in.
    std::unique_ptr<char[]> Pending;
    std::size_t Size = 0;
    std::size_t Capacity = 0;
    // Capacity, or 0 once text is taken: Add then tests one bound per line
    // for both the room left and the text taken.
    std::size_t Room = 0;
    bool Taken = false;
    std::uint64_t Count = 0;
    std::uint64_t PendingLines = 0;
    std::uint64_t FSkipped = 0;
    std::uint64_t FTakenLines = 0;
};

} // namespace quarnel::web
