#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "engine/alloc/AllocCounter.h"
#include "engine/core/StableSort.h"

namespace {
using Pair = std::pair<int, int>;  // key, original position
bool ByKey(const Pair& a, const Pair& b) {
    return a.first < b.first;
}
}  // namespace

// Same order as the standard stable sort (ties kept in their first order) across the run size
// and its multiples, with few keys so that ties are everywhere.
TEST(StableSortTest, MatchesTheStandardStableSort) {
    std::mt19937 rng(7);
    std::vector<Pair> scratch;
    for (size_t n : {0u, 1u, 2u, 15u, 16u, 17u, 33u, 100u, 1000u}) {
        std::vector<Pair> v;
        for (size_t i = 0; i < n; ++i) v.push_back({int(rng() % 5), int(i)});
        std::vector<Pair> want = v;
        std::stable_sort(want.begin(), want.end(), ByKey);
        kv::StableSort(v, scratch, ByKey);
        EXPECT_EQ(v, want) << n << " elements";
    }
}

// Sorting a list again, as the draw list is every frame, reuses the scratch buffer.
TEST(StableSortTest, AllocatesNothingOnceTheScratchHasRoom) {
    std::vector<Pair> v(500), scratch;
    for (size_t i = 0; i < v.size(); ++i) v[i] = {int((i * 7919) % 13), int(i)};
    kv::StableSort(v, scratch, ByKey);
    std::reverse(v.begin(), v.end());
    kv::AllocCounter::Scope allocations;
    kv::StableSort(v, scratch, ByKey);
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end(), ByKey));
}
