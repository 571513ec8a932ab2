// The console's line store at its edges: chunk boundaries, the bound on kept
// lines crossed inside a chunk, taking lines back to a mark in an older chunk,
// writing after a clear, and typed input that leaves the document.

#include "console_fixture.h"

namespace quarnel {
namespace {

using namespace test;

constexpr int kChunk = static_cast<int>(TConsoleLines::kChunkLines);
constexpr int kMax = TConsole::kMaxLines;
constexpr int kShown = TConsole::kShownLines;

struct TMove {
    enum { Add, Flush, Clear, Mark, Remove, SelectAll } Kind;
    int Count = 0; // lines, for Add
};

struct TStoreCase {
    const char* Name;
    std::vector<TMove> Moves;
};

TMove Add(int count) {
    return {TMove::Add, count};
}
constexpr TMove kFlush{TMove::Flush};
constexpr TMove kClear{TMove::Clear};
constexpr TMove kMark{TMove::Mark};
constexpr TMove kRemove{TMove::Remove};
constexpr TMove kSelectAll{TMove::SelectAll};

const TStoreCase kStoreCases[] = {
    {"ChunkFilledExactly", {Add(kChunk), kFlush, Add(1), kFlush, Add(kChunk - 1), kFlush}},
    {"BoundCrossedInsideAChunk",
     {Add(kMax - 3), kFlush, Add(kChunk / 2 + 5), kFlush, Add(7), kFlush}},
    // The oldest line kept is the last of its chunk, then the first of the next.
    {"BoundOnAChunksLastLine", {Add(kMax + kChunk - 1), kFlush, Add(1), kFlush}},
    {"BoundCrossedBetweenFlushes", {Add(kMax + kChunk + 11), kFlush, Add(2 * kMax + 1), kFlush}},
    {"RemoveToAMarkInAnOlderChunk",
     {Add(10), kMark, Add(3 * kChunk + 5), kFlush, kRemove, Add(2), kFlush}},
    {"RemoveToAMarkAtAChunkStart",
     {Add(kChunk), kMark, Add(kChunk + 1), kRemove, Add(kChunk), kFlush}},
    {"RemoveToAMarkInEarlierLines",
     {Add(kShown + 3), kMark, Add(2 * kShown), kFlush, kRemove, Add(1), kFlush}},
    {"RemoveToAMarkTheBoundDropped",
     {Add(5), kMark, Add(kMax + 10), kFlush, kRemove, Add(3), kFlush}},
    {"RemoveAfterAllCameIn",
     {Add(2 * kShown), kMark, Add(kShown + 9), kFlush, kSelectAll, kRemove, Add(4), kFlush}},
    {"ClearThenWrite", {Add(2 * kChunk + 7), kFlush, kClear, Add(5), kFlush}},
    {"ClearUnflushedThenPastTheBound", {Add(100), kClear, Add(kMax + 1), kFlush}},
    {"RemoveToAMarkBeforeAClear",
     {Add(5), kMark, Add(5), kClear, Add(3), kFlush, kRemove, Add(1), kFlush}},
};

class ConsoleStore : public ConsoleTest, public testing::WithParamInterface<TStoreCase> {};

TEST_P(ConsoleStore, HoldsTheNewestLinesAfterEveryMove) {
    TLineModel model(Console);
    std::uint64_t mark = 0;
    int step = 0;
    for (const TMove& move : GetParam().Moves) {
        SCOPED_TRACE(step++);
        switch (move.Kind) {
        case TMove::Add:
            model.Add("z" + std::to_string(step), move.Count);
            continue; // not flushed: the console holds nothing new yet
        case TMove::Flush:
            model.Flush();
            break;
        case TMove::Clear:
            model.Clear();
            break;
        case TMove::Mark:
            mark = model.Marked();
            continue;
        case TMove::Remove:
            model.RemoveSince(mark);
            break;
        case TMove::SelectAll:
            Console.selectAll();
            EXPECT_EQ(Console.document()->blockCount(), static_cast<int>(model.Count()));
            break;
        }
        ExpectHolds(Console, model);
        EXPECT_LE(Console.document()->blockCount(), std::max<int>(kShown, model.Count()));
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, ConsoleStore, testing::ValuesIn(kStoreCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// What was typed at a prompt stays on the prompt's line once the line has left
// the document, also a line break typed before the input.
TEST_F(ConsoleTest, TypedInputStaysWhenItsLineLeavesTheDocument) {
    const std::pair<const char*, const char*> cases[] = {
        {"12{Enter}", "Ausgabe 1\nBitte geben Sie eine Zahl ein: 12"},
        {"5{Home}{Enter}", "Ausgabe 1\nBitte geben Sie eine Zahl ein: \n5"},
    };
    for (const auto& [keys, typed] : cases) {
        SCOPED_TRACE(keys);
        Console.ClearLines();
        ReadNumberTyping(QString::fromLatin1(keys));
        const std::uint64_t mark = Console.Written();
        for (int i = 0; i < 2 * kShown; ++i) {
            Console.Lines().Add("danach");
        }
        Console.FlushLines();
        ASSERT_FALSE(Shown(Console).starts_with("Ausgabe"));
        EXPECT_TRUE(
            Console.AllText().startsWith(QString::fromLatin1(typed) + QStringLiteral("\ndanach")));
        Console.RemoveLinesSince(mark);
        EXPECT_EQ(Console.AllText(), QString::fromLatin1(typed));
        EXPECT_EQ(Console.LineCount(), static_cast<int>(Console.AllText().count(u'\n')) + 1);
    }
}

// A flush asked for only the newest lines writes them when more came, and
// otherwise fills up as a full one would; what it leaves out comes in with
// the earlier lines.
TEST_F(ConsoleTest, FlushOfTheNewestKeepsTheRestForScrollingUp) {
    constexpr int kLive = TConsole::kLiveLines;
    struct Case {
        int Before; // lines flushed in full first
        int Added;
        int Shown; // the document's lines after the flush of the newest
    };
    for (const Case c : {Case{0, 3 * kShown, kLive}, Case{kShown, kLive + 1, kLive},
                         Case{kShown, kLive, kShown}, Case{10, 20, 30}}) {
        SCOPED_TRACE(testing::Message() << c.Before << " + " << c.Added);
        Console.ClearLines();
        TLineModel model(Console);
        model.Add("vorher", c.Before);
        model.Flush();
        model.Add("neu", c.Added);
        Console.FlushLines(kLive);
        model.Flush();
        EXPECT_EQ(Console.document()->blockCount(), c.Shown);
        EXPECT_TRUE(Console.document()->lastBlock().text().startsWith(u"neu"));
        ExpectHolds(Console, model);
        Console.selectAll();
        EXPECT_EQ(Console.document()->blockCount(), static_cast<int>(model.Count()));
    }
}

} // namespace
} // namespace quarnel
