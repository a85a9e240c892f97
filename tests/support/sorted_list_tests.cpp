/*
 * Checks a list that keeps 64-bit items sorted by 32-bit keys and is addressed by position from 1.
 * Lists are built through Add, then read back by position and by key, so order and the pairing of
 * item with key are tested together. Errors are caught by errorOf, which returns the number and
 * can hand back the description. Further checks look below the public view with arrayLength and
 * storedEntry, because the backing array may be longer than Count after a removal.
 */
#include "support/sorted_list.h"

#include "common/errors.h"
#include "platform/host/error.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using support::SortedList;
using tavtest::errorOf;

namespace {

// Keys in position order, read through the public members only.
std::vector<qint32> keys(const SortedList& l) {
    // Positions run from 1 to Count inclusive, so an empty list gives an empty vector and a stale
    // entry past Count is never read.
    std::vector<qint32> out;
    for (qint32 i = 1; i <= l.Count(); ++i) out.push_back(l.KeyByIndex(i));
    return out;
}

// Every key k is added with the item k * 100 + 7, so a mix-up of items shows.
SortedList listOf(std::initializer_list<qint32> ks) {
    // The product is formed in qint64, since the extreme qint32 keys used below would overflow a
    // 32-bit multiplication.
    SortedList l;
    for (qint32 k : ks) l.Add(qint64(k) * 100 + 7, k);
    return l;
}


}  // namespace

// An exact half goes to the even neighbour: 1..4 gives 2.5 and so 2, while 2..5 gives 3.5 and so
// 4. Plain integer division would give 3 for 3..4 and fail here.
TEST(SortedList, MidpointRoundsHalvesToEven) {
    struct Case { qint32 low, high, mid; };
    for (const Case& c : {Case{1, 2, 2}, Case{1, 4, 2}, Case{3, 4, 4}, Case{1, 3, 2}, Case{5, 6, 6}, Case{2, 5, 4}, Case{7, 7, 7}})
        EXPECT_EQ(support::bisectionMidpoint(c.low, c.high), c.mid) << c.low << ".." << c.high;
}

TEST(SortedList, EntriesSortByKeyWithTheirOwnItems) {
    // The keys arrive unsorted and include both ends of the qint32 range, so a comparison done by
    // 32-bit subtraction could overflow. The smallest value is written as a difference because
    // 2147483648 does not fit a 32-bit literal.
    SortedList l = listOf({30, 10, 20, -5, 0, -2147483647 - 1, 2147483647});
    EXPECT_EQ(keys(l), (std::vector<qint32>{-2147483647 - 1, -5, 0, 10, 20, 30, 2147483647}));
    for (qint32 i = 1; i <= l.Count(); ++i) {
        EXPECT_EQ(l.ItemByIndex(i), qint64(l.KeyByIndex(i)) * 100 + 7);
        EXPECT_EQ(l.ItemByKey(l.KeyByIndex(i)), qint64(l.KeyByIndex(i)) * 100 + 7);
    }
}

// An item must carry a pointer through the round trip unchanged, which needs the full 64-bit width
// on a 64-bit platform.
TEST(SortedList, ItemsHoldAddresses) {
    int object = 0;
    const auto address = qint64(reinterpret_cast<quintptr>(&object));
    SortedList l;
    l.Add(address, 1);
    EXPECT_EQ(reinterpret_cast<int*>(quintptr(l.ItemByKey(1))), &object);
}

// On a miss the index is where the key would have to go to keep the order: 25 in 10, 20, 30 gives
// 3, and 35 gives 4, one past the end. An empty list gives 1 for either sign of key.
TEST(SortedList, FindItemGivesPositionOrInsertionPoint) {
    struct Case { std::vector<qint32> ks; qint32 key; bool found; qint32 index; };
    const std::vector<Case> cases = {
        {{}, 5, false, 1},
        {{}, -5, false, 1},
        {{10}, 10, true, 1},
        {{10}, 9, false, 1},
        {{10}, 11, false, 2},
        {{10, 20, 30}, 5, false, 1},
        {{10, 20, 30}, 15, false, 2},
        {{10, 20, 30}, 25, false, 3},
        {{10, 20, 30}, 35, false, 4},
        {{10, 20, 30, 40}, 40, true, 4},
        {{10, 20, 30, 40}, 10, true, 1},
        {{-30, -20, -10, 0, 10}, -15, false, 3},
        {{-30, -20, -10, 0, 10}, -1, false, 4},
        {{-30, -20, -10, 0, 10}, 0, true, 4},
    };
    for (const Case& c : cases) {
        SortedList l;
        for (qint32 k : c.ks) l.Add(k, k);
        // A value no case expects, so a search that returns without setting the index is noticed.
        qint32 index = -99;
        EXPECT_EQ(l.FindItem(c.key, index), c.found) << "key " << c.key << " in " << c.ks.size() << " keys";
        EXPECT_EQ(index, c.index) << "key " << c.key << " in " << c.ks.size() << " keys";
    }
}

TEST(SortedList, FailedCallsRaiseTheirErrorAndChangeNothing) {
    // All cases share this one list, which the lambdas hold by reference. Damage done by one
    // failed call would therefore also show in the cases after it.
    SortedList l = listOf({10, 20, 30});
    struct Case { const char* what; std::function<void()> call; int number; QString description; };
    const std::vector<Case> cases = {
        {"add present key", [&] { l.Add(999, 20); }, 457, platform::standardDescription(457)},
        {"item by absent key", [&] { l.ItemByKey(25); }, 5, "There is no item with the key 25."},
        {"remove absent key", [&] { l.Remove(-7); }, 5, "There is no item with the key -7."},
        {"item by index 0", [&] { l.ItemByIndex(0); }, 9, platform::standardDescription(9)},
        {"item by index -1", [&] { l.ItemByIndex(-1); }, 9, platform::standardDescription(9)},
        {"item by index Count + 1", [&] { l.ItemByIndex(4); }, 9, platform::standardDescription(9)},
        {"key by index Count + 1", [&] { l.KeyByIndex(4); }, 9, platform::standardDescription(9)},
        {"key by index 0", [&] { l.KeyByIndex(0); }, 9, platform::standardDescription(9)},
    };
    for (const Case& c : cases) {
        QString description;
        // The call runs here, not when the table is built; the state checks below must follow it.
        EXPECT_EQ(errorOf(c.call, &description), c.number) << c.what;
        EXPECT_EQ(description, c.description) << c.what;
        EXPECT_EQ(keys(l), (std::vector<qint32>{10, 20, 30})) << c.what;
        EXPECT_EQ(l.ItemByKey(20), 2007) << c.what;   // the first item stays
        EXPECT_EQ(l.arrayLength(), 3) << c.what;
    }
    EXPECT_EQ(errorOf([] { SortedList().ItemByIndex(1); }), 9);
}

TEST(SortedList, RemoveShiftsDownAndLeavesAStaleTail) {
    SortedList l = listOf({10, 20, 30});
    EXPECT_EQ(l.Remove(30), 3007);   // last position: nothing moves
    EXPECT_EQ(keys(l), (std::vector<qint32>{10, 20}));
    EXPECT_EQ(l.arrayLength(), 3);
    EXPECT_EQ(l.storedEntry(3).key, 30);   // still there, but out of reach
    EXPECT_EQ(errorOf([&] { l.ItemByIndex(3); }), 9);

    // After Remove(10) the slots hold 20, 30, 30 with Count 2: two entries moved down and the
    // third slot was not rewritten.
    SortedList m = listOf({10, 20, 30});
    EXPECT_EQ(m.Remove(10), 1007);   // first position: the rest shift down by one
    EXPECT_EQ(keys(m), (std::vector<qint32>{20, 30}));
    EXPECT_EQ(m.ItemByIndex(1), 2007);
    EXPECT_EQ(m.ItemByIndex(2), 3007);
    EXPECT_EQ(m.arrayLength(), 3);
    // The block move leaves a copy of the former last entry behind it.
    EXPECT_EQ(m.storedEntry(3).key, 30);
    EXPECT_EQ(m.storedEntry(3).item, 3007);
    EXPECT_EQ(errorOf([&] { m.KeyByIndex(3); }), 9);
    // Searching must ignore the stale slot too: 10 is gone and would now go in front of 20, at
    // position 1.
    qint32 index = 0;
    EXPECT_FALSE(m.FindItem(10, index));
    EXPECT_EQ(index, 1);

    // The next Add cuts the array back to exactly Count entries.
    m.Remove(20);
    EXPECT_EQ(m.arrayLength(), 3);
    // One live entry is left in three slots. Add trims to that one and grows by one, hence length
    // 2, and 15 lands before 30.
    m.Add(1507, 15);
    EXPECT_EQ(m.arrayLength(), 2);
    EXPECT_EQ(keys(m), (std::vector<qint32>{15, 30}));
}

TEST(SortedList, ArrayGrowsByOneAndClearReleasesIt) {
    SortedList l;
    EXPECT_EQ(l.arrayLength(), 0);
    for (qint32 n = 1; n <= 5; ++n) {
        // The keys come in as 5, 4, 3, 2, 1, so every insertion point is 1, the case that moves
        // the most entries.
        l.Add(n, 6 - n);   // each insert at the front moves the whole block
        EXPECT_EQ(l.Count(), n);
        EXPECT_EQ(l.arrayLength(), n);
    }
    EXPECT_EQ(keys(l), (std::vector<qint32>{1, 2, 3, 4, 5}));
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.arrayLength(), 0);
    // Starts at 0 so that the 1 expected from an emptied list must have been written by FindItem.
    qint32 index = 0;
    EXPECT_FALSE(l.FindItem(3, index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(errorOf([&] { l.ItemByIndex(1); }), 9);
    // A cleared list can be used again and grows from zero, just as a new one does.
    l.Add(42, 7);
    EXPECT_EQ(l.arrayLength(), 1);
    EXPECT_EQ(l.ItemByKey(7), 42);
}
