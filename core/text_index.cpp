/*
 * An open-addressing hash table with linear probing, keyed by string views it does not own.
 * FindOrAdd grows the array before it can pass half full, and Probe returns either the matching
 * slot or the first empty one. Hashing and comparing both fold case when IgnoreCase is set, so
 * texts that compare equal also hash alike.
 */
#include "text_index.h"

#include "text1252.h"

namespace quarnel {

TTextIndex::TTextIndex(bool ignoreCase, std::size_t expected) : IgnoreCase(ignoreCase) {
    // The capacity is a power of two at least twice expected, as Probe's mask needs; expected 100
    // gives 256.
    std::size_t capacity = 16;
    while (capacity < expected * 2) {
        capacity *= 2;
    }
    Slots.resize(capacity);
}

std::uint64_t TTextIndex::HashOf(std::string_view text) const {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        hash = (hash ^ (IgnoreCase ? LowerChar(byte) : byte)) * 1099511628211ull;
    }
    // Folds high bits into the low bits that the mask keeps.
    return hash ^ (hash >> 29);
}

bool TTextIndex::Equal(std::string_view a, std::string_view b) const {
    return IgnoreCase ? SameTextIgnoringCase(a, b) : a == b;
}

std::size_t TTextIndex::Probe(std::string_view text, std::uint64_t hash) const {
    const std::size_t mask = Slots.size() - 1;
    std::size_t i = static_cast<std::size_t>(hash) & mask;
    while (Slots[i].Used && !(Slots[i].Hash == hash && Equal(Slots[i].Text, text))) {
        i = (i + 1) & mask;
    }
    return i;
}

void TTextIndex::Grow() {
    std::vector<Slot> old(Slots.size() * 2);
    old.swap(Slots);
    for (const Slot& slot : old) {
        if (slot.Used) {
            Slots[Probe(slot.Text, slot.Hash)] = slot;
        }
    }
}

std::int32_t& TTextIndex::FindOrAdd(std::string_view text, std::int32_t initial) {
    // Growing before the insert keeps at least half the slots empty, so Probe always reaches an
    // empty slot.
    if ((Count + 1) * 2 > Slots.size()) {
        Grow();
    }
    const std::uint64_t hash = HashOf(text);
    Slot& slot = Slots[Probe(text, hash)];
    if (!slot.Used) {
        slot = {hash, text, initial, true};
        ++Count;
    }
    return slot.Value;
}

const std::int32_t* TTextIndex::Find(std::string_view text) const {
    const Slot& slot = Slots[Probe(text, HashOf(text))];
    return slot.Used ? &slot.Value : nullptr;
}

} // namespace quarnel
