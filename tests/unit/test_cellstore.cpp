// The cell store: contents against a plain map under mixed writes, memory
// that follows the cells written and not their indices, and rewrites that
// do not pile up memory.
#include "cells/CellStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Text(std::mt19937 &rng, int maxLen) {
    std::string s(std::uniform_int_distribution<int>(0, maxLen)(rng), '\0');
    for (char &ch : s)
        ch = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng));
    return s;
}

void ExpectSame(const CellStore &store, const std::map<std::pair<int, int>, std::string> &model) {
    for (const auto &[key, text] : model)
        ASSERT_EQ(store.Get(key.first, key.second), text)
            << "col " << key.first << " row " << key.second;
}

} // namespace

TEST(CellStore, MatchesAMapUnderMixedWrites) {
    // Rows in order, out of order, in a few pages far apart; cells grown,
    // shrunk and emptied; some far right; some rows long enough for 32-bit offsets.
    std::mt19937 rng(7);
    CellStore store;
    std::map<std::pair<int, int>, std::string> model;
    const int rowBases[] = {0, 250, 70000, INT_MAX - 300};
    auto write = [&](int col, int row, const std::string &s) {
        store.Set(col, row, s);
        model[{col, row}] = s;
    };
    for (int round = 0; round < 6; ++round) {
        for (int base : rowBases)
            for (int r = 0; r < 300; ++r)
                for (int c = 0; c < 8; ++c)
                    write(c, base + r, Text(rng, round % 2 ? 40 : 12));
        for (int i = 0; i < 4000; ++i) {
            const int base = rowBases[rng() % 4];
            const int row = base + static_cast<int>(rng() % 300);
            const int col =
                rng() % 10 == 0 ? 5000 + static_cast<int>(rng() % 3) : static_cast<int>(rng() % 14);
            write(col, row, rng() % 5 == 0 ? std::string() : Text(rng, 30));
        }
        for (int c = 0; c < 3; ++c)
            write(c, 260 + round, std::string(30000 + round, static_cast<char>('a' + c)));
        ExpectSame(store, model);
    }
    EXPECT_EQ(store.Get(3, 299 + 70000 + 1), "");
    EXPECT_EQ(store.Get(9999, 5), "");
}

TEST(CellStore, ACellCanBeSetFromAnotherCellsView) {
    CellStore store;
    store.Set(0, 1, "first row");
    store.Set(1, 2, "second row");
    store.Set(4, 300, store.Get(0, 1)); // from a packed row into another page
    store.Set(2, 2, store.Get(1, 2));   // within the row being written
    store.Set(0, 1, store.Get(1, 2));
    EXPECT_EQ(store.Get(4, 300), "first row");
    EXPECT_EQ(store.Get(2, 2), "second row");
    EXPECT_EQ(store.Get(0, 1), "second row");
}

TEST(CellStore, MemoryFollowsCellsNotIndices) {
    CellStore store;
    const std::size_t empty = store.BytesUsed();
    EXPECT_LT(empty, 1024u);
    for (int row : {INT_MAX - 1, 1 << 30, 123456789})
        store.Set(3, row, "x");
    store.Set(100000, 5, "far");
    const std::size_t few = store.BytesUsed();
    EXPECT_LT(few, 200u * 1024);
    for (int row : {INT_MAX - 1, 1 << 30, 123456789})
        store.Set(3, row, "");
    store.Set(100000, 5, "");
    store.Set(0, 0, ""); // packs the last row written
    EXPECT_LE(store.BytesUsed(), empty + 64 * 1024) << "emptied pages are given back";
}

TEST(CellStore, FullRowsCostLittleBeyondTheirText) {
    CellStore store;
    const std::string cell(13, 'q');
    const int rows = 20000, cols = 12;
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < cols; ++c)
            store.Set(c, r, cell);
    const double text = double(rows) * cols * cell.size();
    const double perCell = (double(store.BytesUsed()) - text) / (double(rows) * cols);
    EXPECT_LT(perCell, 6.0);
}

TEST(CellStore, RepeatedRewritesWithChangingLengthsStayBounded) {
    CellStore store;
    const int rows = 5000, cols = 12;
    auto pass = [&](int len) {
        const std::string cell(len, 'z');
        for (int r = 1; r <= rows; ++r)
            for (int c = 0; c < cols; ++c)
                store.Set(c, r, cell);
    };
    pass(30);
    const std::size_t first = store.BytesUsed();
    std::size_t peak = 0;
    int lastLen = 0;
    for (int i = 0; i < 60; ++i) {
        lastLen = i % 3 == 0 ? 30 : i % 3 == 1 ? 5 : 17;
        pass(lastLen);
        peak = std::max(peak, store.BytesUsed());
    }
    EXPECT_LE(peak, first + first / 4);
    // Out of order too: every other row, backwards.
    for (int i = 0; i < 30; ++i)
        for (int r = rows; r >= 1; r -= 2)
            for (int c = 0; c < cols; ++c)
                store.Set(c, r, std::string(i % 2 ? 40 : 3, 'y'));
    EXPECT_LE(store.BytesUsed(), 2 * first);
    EXPECT_EQ(store.Get(0, rows), std::string(40, 'y'));
    EXPECT_EQ(store.Get(0, rows - 1), std::string(lastLen, 'z'));
}

TEST(CellStore, RowTextLaysTheCellsEndToEnd) {
    std::mt19937 rng(7);
    CellStore store;
    const int cols = 6;
    for (int row = 0; row < 600; row += 1 + row % 3)
        for (int col = 0; col < cols + 1 - row % 4; ++col)
            if ((row + col) % 5) store.Set(col, row, Text(rng, row % 50 == 0 ? 70000 : 20));
    std::uint32_t ends[cols];
    int laidOut = 0;
    for (int row = 0; row < 620; ++row) {
        std::string_view text;
        if (!store.RowText(row, cols, text, ends)) continue; // the row being written
        ++laidOut;
        std::uint32_t begin = 0;
        for (int col = 0; col < cols; ++col) {
            ASSERT_EQ(text.substr(begin, ends[col] - begin), store.Get(col, row))
                << row << "," << col;
            begin = ends[col];
        }
        EXPECT_EQ(text.size(), begin) << row;
    }
    EXPECT_GT(laidOut, 600);
}

TEST(CellStore, ARowWrittenOnlyWithEmptyCellsLeavesItsPageAlone) {
    CellStore store;
    store.Set(0, 0, "header");
    store.Set(1, 0, "row");
    // Rows of the same page written with nothing but empty cells, as a refresh
    // does for records whose fields are all blank NULs.
    for (int row = 1; row < 5; ++row) {
        store.Set(0, row, "");
        store.Set(1, row, "");
    }
    store.Set(0, 6, "after");
    EXPECT_EQ(store.Get(0, 0), "header");
    EXPECT_EQ(store.Get(1, 0), "row");
    EXPECT_EQ(store.Get(0, 6), "after");
    EXPECT_EQ(store.Get(0, 3), "");
}

TEST(CellStore, BigStoresFilledARowAtATimeMatchAModelAndGiveTheirMemoryBack) {
    // Past a few megabytes the pages come from the pool: whole rows packed
    // straight into them, then rewritten out of order, longer (pages move),
    // narrower (cells past the run kept) and emptied.
    std::mt19937 rng(11);
    CellStore store;
    const std::size_t empty = store.BytesUsed();
    const int rows = 120000, cols = 9;
    std::vector<std::vector<std::string>> model(rows + 1, std::vector<std::string>(cols));
    auto writeRun = [&](int row, int first, int count, int maxLen) {
        std::string text;
        std::vector<std::uint32_t> ends;
        for (int c = first; c < first + count; ++c) {
            std::string cell = c == cols - 1 ? (rng() % 7 == 0 ? "*" : "") : Text(rng, maxLen);
            text += cell;
            ends.push_back(static_cast<std::uint32_t>(text.size()));
            model[row][c] = std::move(cell);
        }
        store.SetRun(row, first, text, ends.data(), count);
    };
    auto expectModel = [&] {
        for (int r = 1; r <= rows; ++r)
            for (int c = 0; c < cols; ++c)
                ASSERT_EQ(store.Get(c, r), model[r][c]) << "col " << c << " row " << r;
    };
    for (int r = 1; r <= rows; ++r)
        writeRun(r, 0, cols, 20);
    expectModel();
    EXPECT_GT(store.BytesUsed(), std::size_t{8} << 20);

    for (int i = 0; i < 30000; ++i) {
        const int r = 1 + static_cast<int>(rng() % rows);
        switch (rng() % 3) {
        case 0:
            writeRun(r, 0, cols, 60);
            break;
        case 1:
            writeRun(r, 0, 4, 20); // fewer cells than the row holds
            break;
        default:
            writeRun(r, 3, 2, 200);
        }
    }
    expectModel();

    std::vector<std::uint32_t> none(cols, 0);
    for (int r = 1; r <= rows; ++r)
        store.SetRun(r, 0, {}, none.data(), cols);
    store.Set(0, 0, "");
    EXPECT_EQ(store.Get(4, rows / 2), "");
    // Emptied pages give their arenas back and the pool its mappings, but
    // for the one being filled, the one cleared ahead and two spares.
    EXPECT_LE(store.BytesUsed(), empty + (std::size_t{65} << 20));
}

TEST(CellStore, RowsRewrittenLongerInOrderLeaveNoMappingsBehind) {
    // As a refresh that adds long cells to every row does: each page moves to
    // fresh memory, and the mappings it leaves must go back, not stay held by
    // what is left in them.
    CellStore store;
    const int rows = 60000, cols = 8;
    std::size_t text = 0, peak = 0;
    for (int len : {96, 192}) {
        const std::string cell(len, 'm');
        std::vector<std::uint32_t> ends(cols);
        std::string row;
        for (int c = 0; c < cols; ++c) {
            row += cell;
            ends[c] = static_cast<std::uint32_t>(row.size());
        }
        for (int r = 1; r <= rows; ++r)
            store.SetRun(r, 0, row, ends.data(), cols);
        text = std::size_t{rows} * row.size();
        peak = std::max(peak, store.BytesUsed());
    }
    EXPECT_EQ(store.Get(cols - 1, rows), std::string(192, 'm'));
    // The text with its ends and page slack, the mapping being filled and the
    // one cleared ahead; the mappings of the first round (45 MB) must be gone
    // or taken again.
    EXPECT_LE(peak, text + text / 8 + (std::size_t{32} << 20));
}

// The marks against a plain model under writes in every order: rows far
// apart, NULL rows of different widths in one block (the block widens), and
// marks replaced or cleared by a later write of the row.
TEST(CellStore, RowAndCellMarksMatchAModel) {
    struct Write {
        int row;
        bool deleted;
        std::vector<int> nullCols;
    };
    const Write writes[] = {
        {1, true, {}},
        {2, false, {0, 5}},
        {255, true, {63}},
        {256, true, {}},          // the next block
        {3, false, {64, 130}},    // wider than the block's rows so far
        {2, false, {}},           // cleared by the row's next write
        {1, false, {1}},          // deleted no more, a NULL now
        {INT_MAX - 1, true, {7}}, // a row far down
        {1000000, false, {}},     // nothing set makes nothing
        {255, true, {0}},         // replaced, not added to
    };
    CellStore store;
    std::map<int, std::pair<bool, std::vector<int>>> model;
    for (const Write &w : writes) {
        std::vector<std::uint64_t> words;
        for (int c : w.nullCols) {
            words.resize(std::max(words.size(), static_cast<std::size_t>(c) / 64 + 1), 0);
            words[static_cast<std::size_t>(c) / 64] |= std::uint64_t{1} << (c % 64);
        }
        store.Flags().SetDeleted(w.row, w.deleted);
        store.Flags().SetNulls(w.row, words);
        model[w.row] = {w.deleted, w.nullCols};
        for (const auto &[row, marks] : model) {
            ASSERT_EQ(store.Flags().Deleted(row), marks.first) << "row " << row;
            for (int c = 0; c < 200; ++c) {
                const bool null = std::count(marks.second.begin(), marks.second.end(), c) > 0;
                ASSERT_EQ(store.Flags().Null(c, row), null) << "col " << c << " row " << row;
            }
        }
    }
    for (int row : {-1, 0, 4, 257, 999999})
        EXPECT_FALSE(store.Flags().Deleted(row)) << "row " << row;
    EXPECT_FALSE(store.Flags().Null(-1, 2));
    // Cells and marks do not touch: the marks are no text of any cell.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(store.Get(c, 1), "") << "col " << c;
}

TEST(CellStore, MarksCostMemoryOnlyWhereSet) {
    CellStore store;
    const std::size_t empty = store.BytesUsed();
    for (int r = 1; r < 100000; ++r)
        store.Flags().SetDeleted(r, false);
    EXPECT_EQ(store.BytesUsed(), empty);
    store.Flags().SetDeleted(1, true);
    const std::size_t one = store.BytesUsed();
    EXPECT_GT(one, empty);
    EXPECT_LT(one - empty, 1024u);
}
