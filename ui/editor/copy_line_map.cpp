#include "editor/copy_line_map.h"

#include <algorithm>

namespace quarnel {

void TCopyLineMap::Reset(int lines) {
    FLines = std::max(0, lines);
    FIdentity = true;
    FSurvivors = FLines;
    FEntries.clear();
    FEntries.shrink_to_fit();
}

void TCopyLineMap::Materialise() {
    if (!FIdentity) {
        return;
    }
    FEntries.resize(static_cast<std::size_t>(FLines));
    for (int i = 0; i < FLines; ++i) {
        FEntries[static_cast<std::size_t>(i)] = {i, false};
    }
    FIdentity = false;
}

void TCopyLineMap::Insert(int from, int count) {
    if (count <= 0 || FLines == 0) {
        return;
    }
    Materialise();
    for (TEntry& entry : FEntries) {
        if (entry.Line >= from) {
            entry.Line += count;
        }
    }
}

void TCopyLineMap::Join(int first, int last, bool firstGone, bool lastGone) {
    if (last <= first || FLines == 0) {
        return;
    }
    Materialise();
    for (TEntry& entry : FEntries) {
        const int line = entry.Line;
        if (line > last) {
            entry.Line = line - (last - first);
            continue;
        }
        if (line < first) {
            continue;
        }
        const bool gone = (line == first && firstGone) || (line > first && line < last) ||
                          (line == last && lastGone);
        if (gone && !entry.Gone) {
            entry.Gone = true;
            --FSurvivors;
        }
        entry.Line = first;
    }
}

int TCopyLineMap::EditorLine(int copyLine) const {
    if (FIdentity) {
        return copyLine;
    }
    if (FSurvivors == 0) {
        return -1;
    }
    if (copyLine < 0) {
        return copyLine;
    }
    if (copyLine >= FLines) {
        // Past the copy's end, as far past the last line as in the copy.
        return FEntries.empty() ? copyLine : FEntries.back().Line + copyLine - FLines + 1;
    }
    return FEntries[static_cast<std::size_t>(copyLine)].Line;
}

int TCopyLineMap::CopyLine(int editorLine) const {
    if (FIdentity) {
        return editorLine >= 0 && editorLine < FLines ? editorLine : -1;
    }
    // The entries ascend by line; several may share one where lines joined.
    auto it = std::lower_bound(FEntries.begin(), FEntries.end(), editorLine,
                               [](const TEntry& entry, int line) { return entry.Line < line; });
    for (; it != FEntries.end() && it->Line == editorLine; ++it) {
        if (!it->Gone) {
            return static_cast<int>(it - FEntries.begin());
        }
    }
    return -1;
}

} // namespace quarnel
