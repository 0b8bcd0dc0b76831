/*
 * Checks that COpenGeoTiffList behaves as a least-recently-used list of (area, chart) pairs. Touch
 * adds an entry or moves it to the newest end, PopOldest removes the oldest, and Empty drops every
 * entry, with m_nCount following the size. The last test shows that each operation leaves the list
 * unchanged while another process holds "GEOTIFF_LIST_mutex".
 */
#include "geotiff/OpenGeoTiffList.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "MutexHolder.h"

namespace gazetta::geotiff::testing {
namespace {

using Chart = std::pair<int, int>;

// Pops until PopOldest answers false, so the result lists the remaining entries oldest first.
std::vector<Chart> PopAll(COpenGeoTiffList& list)
{
    std::vector<Chart> popped;
    int area = -1, chart = -1;
    while (list.PopOldest(&area, &chart))
        popped.emplace_back(area, chart);
    return popped;
}

TEST(OpenGeoTiffListTest, TouchOrderDecidesWhatIsEvicted)
{
    struct Case {
        const char* name;
        std::vector<Chart> touches;
        std::vector<Chart> evictionOrder; // least recently used first
    };
    // In the second case, the seven touches leave six entries because the repeated (0, 0) moves
    // behind (0, 4) rather than being added again. Its eviction order therefore starts with (0, 1)
    // and has (0, 0) fifth.
    const std::vector<Case> cases = {
        {"six charts: the first one touched goes first",
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}},
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}},
        {"the first one touched again before the sixth: the second goes first",
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 0}, {0, 5}},
         {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 0}, {0, 5}}},
        {"a middle entry touched again moves to the front",
         {{1, 0}, {1, 1}, {2, 0}, {1, 1}},
         {{1, 0}, {2, 0}, {1, 1}}},
        {"the newest touched again stays where it is",
         {{3, 7}, {4, 7}, {4, 7}},
         {{3, 7}, {4, 7}}},
        {"area and chart both tell entries apart",
         {{1, 2}, {2, 1}, {1, 2}},
         {{2, 1}, {1, 2}}},
        {"nothing touched", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COpenGeoTiffList list;
        for (const Chart& touch : c.touches)
            ASSERT_TRUE(list.Touch(touch.first, touch.second));
        EXPECT_EQ(list.m_nCount, static_cast<int>(c.evictionOrder.size()));
        EXPECT_EQ(PopAll(list), c.evictionOrder);
        EXPECT_EQ(list.m_nCount, 0);
        // The emptied list takes new entries again.
        ASSERT_TRUE(list.Touch(9, 9));
        EXPECT_EQ(PopAll(list), (std::vector<Chart>{{9, 9}}));
    }
}

TEST(OpenGeoTiffListTest, EmptyFreesEveryEntry)
{
    COpenGeoTiffList list;
    for (int chart = 0; chart < 4; ++chart)
        ASSERT_TRUE(list.Touch(0, chart));
    list.Empty();
    EXPECT_EQ(list.m_nCount, 0);
    EXPECT_TRUE(PopAll(list).empty());
}

// While another process holds "GEOTIFF_LIST_mutex", no list operation changes anything.
TEST(OpenGeoTiffListTest, LockHeldByAnotherProcessChangesNothing)
{
    COpenGeoTiffList list;
    ASSERT_TRUE(list.Touch(0, 0));
    ASSERT_TRUE(list.Touch(0, 1));
    {
        CMutexHolderProcess holder;
        ASSERT_TRUE(holder.Start("GEOTIFF_LIST_mutex"));
        // Touch fails for a new pair and for one already listed, so neither adds an entry nor
        // reorders one.
        EXPECT_FALSE(list.Touch(0, 2));
        EXPECT_FALSE(list.Touch(0, 0));
        int area = -1, chart = -1;
        EXPECT_FALSE(list.PopOldest(&area, &chart));
        // A failed PopOldest leaves its out values as they were.
        EXPECT_EQ(area, -1);
        list.Empty();
        // Empty answers nothing, so only the unchanged count shows that it did nothing.
        EXPECT_EQ(list.m_nCount, 2);
    }
    // Once the holder has released the mutex, both entries are still there in their first order.
    EXPECT_EQ(PopAll(list), (std::vector<Chart>{{0, 0}, {0, 1}}));
}

} // namespace
} // namespace gazetta::geotiff::testing
