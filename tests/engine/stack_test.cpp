/*
 * Tests TQuarnelStack, a fixed count of int32 cells. Push moves every cell up one place, losing
 * the last, and puts the value in cell 0. Pop returns cell 0 and moves the rest down, and the last
 * cell keeps its value. SetItem writes one cell. Recorded fills a stack with SetItem before
 * installing OnChange, then stores all cells and the reported range at each event. A randomized
 * run checks the stack against a plain shifting vector, and the error tests check that refused
 * indexes and sizes throw and leave cells and events untouched.
 */
#include "quarnel_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quarnel {
namespace {

using Cells = std::vector<std::int32_t>;

// A stack holding the given cells, recording every change event.
struct Recorded {
    explicit Recorded(const Cells& cells) : Stack(static_cast<std::int32_t>(cells.size())) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            Stack.SetItem(static_cast<std::int32_t>(i), cells[i]);
        }
        // Installed after the fill loop, so the setup writes leave Events and Changes empty.
        Stack.OnChange = [this](TQuarnelStack& sender, TStackChange change) {
            EXPECT_EQ(&sender, &Stack);
            Events.push_back(Now());
            Changes.push_back(change);
        };
    }
    // Reads through GetItem, which fires no event, so calling Now inside the handler does not feed
    // back into it.
    Cells Now() const {
        Cells cells;
        for (std::int32_t i = 0; i < Stack.Count(); ++i) {
            cells.push_back(Stack.GetItem(i));
        }
        return cells;
    }

    TQuarnelStack Stack;
    std::vector<Cells> Events; // every cell, read back during each event
    // Parallel to Events: the first and last index that may have changed, e.g. {2, 2} after
    // SetItem(2, ...).
    std::vector<TStackChange> Changes;
};

TEST(Stack, FreshStackHoldsZerosAndPopOnItGivesZero) {
    Recorded r(Cells(32, 0));
    // Pop on zeros still shifts and fires one event, though no value changes.
    EXPECT_EQ(r.Stack.Pop(), 0);
    EXPECT_EQ(r.Now(), Cells(32, 0));
    EXPECT_EQ(r.Events, std::vector<Cells>{Cells(32, 0)});
}

TEST(Stack, PopShiftsDownAndKeepsTheLastCell) {
    Recorded r({1, 2, 3});
    // Trace: cells 1 and 2 move down to 0 and 1, and cell 2 keeps its 3.
    EXPECT_EQ(r.Stack.Pop(), 1);
    EXPECT_EQ(r.Now(), (Cells{2, 3, 3}));
    EXPECT_EQ(r.Events, (std::vector<Cells>{{2, 3, 3}}));
}

TEST(Stack, PushShiftsUpAndLosesTheLastCell) {
    Recorded r({1, 2, 3});
    r.Stack.Push(9);
    EXPECT_EQ(r.Now(), (Cells{9, 1, 2}));
    Recorded s({5, 6, 7});
    // Pop then Push is no round trip: Pop leaves {6,7,7}, and Push drops the duplicated 7 and puts
    // 8 on top.
    EXPECT_EQ(s.Stack.Pop(), 5);
    s.Stack.Push(8);
    EXPECT_EQ(s.Now(), (Cells{8, 6, 7}));
    EXPECT_EQ(s.Events, (std::vector<Cells>{{6, 7, 7}, {8, 6, 7}}));
}

// Each event names the cells that may have changed, so a listener can read
// back just those: a shift names every moved cell, a write its one cell.
TEST(Stack, EventsNameTheCellsThatMayHaveChanged) {
    Recorded r({1, 2, 3, 4});
    r.Stack.Push(9);
    r.Stack.Pop();
    r.Stack.SetItem(2, 5);
    // Pop reports {0, 2}, not {0, 3}, because the last cell keeps its value and so cannot have
    // changed.
    EXPECT_EQ(r.Changes, (std::vector<TStackChange>{{0, 3}, {0, 2}, {2, 2}}));
    Recorded one({4});
    one.Stack.Pop();
    one.Stack.Push(1);
    EXPECT_EQ(one.Changes, (std::vector<TStackChange>{{0, 0}, {0, 0}}));
}

// The cells live in a ring whose start moves on push and pop; a plain
// shifting row is the model every sequence of operations must agree with,
// also after the start has wrapped around several times.
TEST(Stack, AgreesWithShiftingEveryCellOverLongMixedSequences) {
    for (const int size : {1, 2, 3, 7}) {
        TQuarnelStack stack(size);
        Cells model(static_cast<std::size_t>(size), 0);
        std::uint32_t seed = 12345u + static_cast<std::uint32_t>(size);
        for (int step = 0; step < 400; ++step) {
            seed = seed * 1103515245u + 12345u;
            // seed >> 8 is below 2^24, so the cast stays nonnegative and value lies in 0..999.
            const std::int32_t value = static_cast<std::int32_t>(seed >> 8) % 1000;
            const std::int32_t index = static_cast<std::int32_t>((seed >> 20) % size);
            switch ((seed >> 16) % 3) {
            case 0:
                stack.Push(value);
                // copy_backward moves cells 0..size-2 up without overwriting its own source; with
                // size 1 the range is empty and only cell 0 is set.
                std::copy_backward(model.begin(), model.end() - 1, model.end());
                model[0] = value;
                break;
            case 1: {
                // The top is read before shifting down, so Pop's result can be compared with it.
                const std::int32_t top = model[0];
                std::copy(model.begin() + 1, model.end(), model.begin());
                ASSERT_EQ(stack.Pop(), top) << "size " << size << ", step " << step;
                break;
            }
            default:
                stack.SetItem(index, value);
                model[static_cast<std::size_t>(index)] = value;
                break;
            }
            for (std::int32_t i = 0; i < size; ++i) {
                ASSERT_EQ(stack.GetItem(i), model[static_cast<std::size_t>(i)])
                    << "size " << size << ", step " << step << ", cell " << i;
            }
            Cells copied;
            stack.CopyTo(copied);
            ASSERT_EQ(copied, model) << "size " << size << ", step " << step;
        }
    }
}

TEST(Stack, OneCell) {
    Recorded r({4});
    EXPECT_EQ(r.Stack.Pop(), 4);
    EXPECT_EQ(r.Now(), (Cells{4}));
    r.Stack.Push(5);
    EXPECT_EQ(r.Now(), (Cells{5}));
}

TEST(Stack, SetItemAlwaysFiresGetItemNever) {
    Recorded r({0, 7});
    // Writing the value a cell already holds still fires one event, and the GetItem after it fires
    // none.
    r.Stack.SetItem(1, 7);
    EXPECT_EQ(r.Stack.GetItem(1), 7);
    EXPECT_EQ(r.Events, (std::vector<Cells>{{0, 7}}));
}

TEST(Stack, MissingCellsAreRefusedWithTheirIndexAndRange) {
    struct Case {
        Cells cells;
        std::function<void(TQuarnelStack&)> operation;
        const char* message;
    };
    const Case cases[] = {
        {{1, 2},
         [](TQuarnelStack& s) { s.GetItem(2); },
         "Fehler: Die Stack-Zelle 2 gibt es nicht (g\xFCltig sind 0 bis 1). Programm angehalten."},
        {{1, 2},
         [](TQuarnelStack& s) { s.SetItem(2147483647, 0); },
         "Fehler: Die Stack-Zelle 2147483647 gibt es nicht (g\xFCltig sind 0 bis 1). Programm "
         "angehalten."},
        {{1, 2},
         [](TQuarnelStack& s) { s.GetItem(-1); },
         "Fehler: Die Stack-Zelle -1 gibt es nicht (g\xFCltig sind 0 bis 1). Programm angehalten."},
        {{},
         [](TQuarnelStack& s) { s.Push(1); },
         "Fehler: Die Stack-Zelle 0 gibt es nicht (der Stack hat keine Zellen). Programm "
         "angehalten."},
        {{},
         [](TQuarnelStack& s) { s.Pop(); },
         "Fehler: Die Stack-Zelle 0 gibt es nicht (der Stack hat keine Zellen). Programm "
         "angehalten."},
        {{},
         [](TQuarnelStack& s) { s.GetItem(0); },
         "Fehler: Die Stack-Zelle 0 gibt es nicht (der Stack hat keine Zellen). Programm "
         "angehalten."},
    };
    // A refused call must throw the exact message, change no cell and fire no event, so the index
    // is checked before any write or shift.
    for (const auto& c : cases) {
        Recorded r(c.cells);
        try {
            c.operation(r.Stack);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const TStackIndexError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(r.Now(), c.cells);
        EXPECT_TRUE(r.Events.empty());
    }
}

TEST(Stack, ImpossibleSizesAreRefused) {
    // Sizes above kMaxStackSize, up to the int32 maximum, are refused like negatives;
    // kMaxStackSize itself and zero are accepted.
    EXPECT_THROW(TQuarnelStack(-1), TStackSizeError);
    EXPECT_THROW(TQuarnelStack(kMaxStackSize + 1), TStackSizeError);
    EXPECT_THROW(TQuarnelStack(2147483647), TStackSizeError);
    EXPECT_EQ(TQuarnelStack(kMaxStackSize).Count(), kMaxStackSize);
    EXPECT_EQ(TQuarnelStack(0).Count(), 0);
    try {
        TQuarnelStack stack(-3);
    } catch (const TStackSizeError& e) {
        EXPECT_STREQ(e.what(), "Die Stack-Gr\xF6\xDF"
                               "e -3 ist ung\xFCltig: Sie darf nicht negativ sein.");
    }
}

} // namespace
} // namespace quarnel
