#pragma once
// Which editor line shows each line of the copy a run took of the text, as
// edits insert and delete lines afterwards. A line keeps its identity while
// text is typed into it or split off behind it; a line whose whole text is
// deleted is gone, and the line that took its place stands where it was.

#include <vector>

namespace quarnel {

class TCopyLineMap {
public:
    // The copy is the editor's text of `lines` lines.
    void Reset(int lines);
    // `count` lines were inserted; editor lines from `from` on moved down.
    void Insert(int from, int count);
    // Editor lines first to last became one line, line first. firstGone and
    // lastGone: the own text of that line was deleted with them; the lines
    // between are gone in any case.
    void Join(int first, int last, bool firstGone, bool lastGone);

    // The editor line of a line of the copy; for a gone line, the line
    // that took its place. -1 when no line of the copy is left.
    int EditorLine(int copyLine) const;
    // The line of the copy an editor line shows, or -1 for a line the copy
    // does not hold.
    int CopyLine(int editorLine) const;

private:
    struct TEntry {
        int Line;
        bool Gone;
    };
    // Until the first edit that adds or removes lines the map is the
    // identity and holds no entries, so a run costs nothing per line.
    void Materialise();

    int FLines = 0;
    bool FIdentity = true;
    int FSurvivors = 0;
    std::vector<TEntry> FEntries; // one per line of the copy, lines ascending
};

} // namespace quarnel
