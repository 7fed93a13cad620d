// The per-pointer table: entries found by id, kept in id order whatever order they come in, and
// more pointers than its room still kept.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/PointerMap.h"

using engine::PointerMap;

namespace {

TEST(PointerMap, SetFindAndDropInAnyOrder) {
    PointerMap<int> map;
    const std::vector<int> ids = {3, -1, 7, 0, 2};
    for (int id : ids) map[id] = id * 10;
    for (int id : ids) {
        ASSERT_NE(map.Find(id), nullptr) << id;
        EXPECT_EQ(*map.Find(id), id * 10);
    }
    EXPECT_EQ(map.Find(1), nullptr);
    EXPECT_EQ(map.Find(8), nullptr);
    map[3] = 5; // set again: the same entry
    EXPECT_EQ(*map.Find(3), 5);

    // Dropped from the lowest id up, as the interface cancels every press.
    std::vector<int> order;
    while (!map.Empty()) {
        order.push_back(map.FirstId());
        map.Erase(map.FirstId());
    }
    EXPECT_EQ(order, (std::vector<int>{-1, 0, 2, 3, 7}));
    map.Erase(4); // none: nothing happens
    EXPECT_TRUE(map.Empty());
}

TEST(PointerMap, MorePointersThanItsRoomAndCopies) {
    PointerMap<int> map;
    const int many = static_cast<int>(PointerMap<int>::ROOM) * 2 + 1;
    for (int id = many - 1; id >= 0; --id) map[id] = id;
    PointerMap<int> copy = map;
    map.Erase(0);
    for (int id = 0; id < many; ++id) {
        ASSERT_NE(copy.Find(id), nullptr) << id;
        EXPECT_EQ(*copy.Find(id), id);
    }
    EXPECT_EQ(map.Find(0), nullptr);
    EXPECT_EQ(map.FirstId(), 1);
}

} // namespace
