// The colour picker's five recent colour pairs.
#include <gtest/gtest.h>

#include <vector>

#include "core/mainoptions.h"
#include "ui/cp.h"

namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

Pairs recent()
{
    Pairs pairs;
    for (int i = 0; i < MAIN_RECENT_COLOURS; ++i) {
        pairs.emplace_back(PrevColorBase[i], PrevColorDetail[i]);
    }
    return pairs;
}

TEST(RecentColours, ANewPairGoesFirstAndAKnownOneSwapsToTheFront)
{
    mainOptionsReset();
    constexpr uint32_t E = 0xFF000000u; // an empty entry
    cpPreviousRemember(1, 2);
    cpPreviousRemember(3, 4);
    EXPECT_EQ((Pairs{{3, 4}, {1, 2}, {E, E}, {E, E}, {E, E}}), recent());
    for (uint32_t c = 5; c <= 11; c += 2) {
        cpPreviousRemember(c, c + 1);
    }
    EXPECT_EQ((Pairs{{11, 12}, {9, 10}, {7, 8}, {5, 6}, {3, 4}}), recent()) << "the oldest dropped";
    cpPreviousRemember(5, 6);
    EXPECT_EQ((Pairs{{5, 6}, {9, 10}, {7, 8}, {11, 12}, {3, 4}}), recent()) << "swapped, none lost";
    cpPreviousRemember(5, 7);
    EXPECT_EQ((Pairs{{5, 7}, {5, 6}, {9, 10}, {7, 8}, {11, 12}}), recent()) << "only the whole pair matches";
    mainOptionsReset();
}

} // namespace
