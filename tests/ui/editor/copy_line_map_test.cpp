// The running copy's lines as edits move them: each case takes a copy of a
// few lines, edits, and asks where every line of the copy stands now and
// which line of the copy each editor line shows.

#include "editor/copy_line_map.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace quarnel {
namespace {

struct Case {
    const char* Name;
    int Lines;
    std::function<void(TCopyLineMap&)> Edit;
    std::vector<int> EditorLines; // of copy lines 0, 1, ...
    std::vector<int> CopyLines;   // of editor lines 0, 1, ...
};

const Case kCases[] = {
    {"Unedited", 3, [](TCopyLineMap&) {}, {0, 1, 2}, {0, 1, 2, -1}},
    {"LinesInsertedMoveTheLinesBelow",
     4,
     [](TCopyLineMap& m) { m.Insert(1, 2); },
     {0, 3, 4, 5},
     {0, -1, -1, 1, 2, 3}},
    // Lines 1 to 3 became one: line 1's own text went, line 3's stayed.
    {"AJoinKeepsTheLineWhoseTextStays",
     5,
     [](TCopyLineMap& m) { m.Join(1, 3, true, false); },
     {0, 1, 1, 1, 2},
     {0, 3, 4}},
    {"AJoinOfTwoLinesWithTextKeepsTheFirst",
     4,
     [](TCopyLineMap& m) { m.Join(1, 2, false, false); },
     {0, 1, 1, 2},
     {0, 1, 3}},
    {"InsertAfterAJoin",
     4,
     [](TCopyLineMap& m) {
         m.Join(0, 1, false, true);
         m.Insert(0, 1);
     },
     {1, 1, 2, 3},
     {-1, 0, 2, 3}},
    {"EverythingDeleted", 3, [](TCopyLineMap& m) { m.Join(0, 2, true, true); }, {-1, -1, -1}, {-1}},
};

class CopyLineMap : public testing::TestWithParam<Case> {};

TEST_P(CopyLineMap, FollowsTheEdits) {
    const Case& c = GetParam();
    TCopyLineMap map;
    map.Reset(c.Lines);
    c.Edit(map);
    std::vector<int> editorLines, copyLines;
    for (int line = 0; line < c.Lines; ++line) {
        editorLines.push_back(map.EditorLine(line));
    }
    for (int line = 0; line < static_cast<int>(c.CopyLines.size()); ++line) {
        copyLines.push_back(map.CopyLine(line));
    }
    EXPECT_EQ(editorLines, c.EditorLines);
    EXPECT_EQ(copyLines, c.CopyLines);
}

INSTANTIATE_TEST_SUITE_P(Edits, CopyLineMap, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace quarnel
