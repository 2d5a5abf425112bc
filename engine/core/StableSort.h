// A stable sort into a caller-kept scratch buffer: sorting the same list every frame allocates
// nothing once the scratch has held the longest list (std::stable_sort takes a new buffer on
// every call). Equal elements keep their order; `less` is only asked less(later, earlier) when
// merging, so an ordering that is not strictly weak still gives some order and never reads out
// of bounds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace kv {

template <class T, class Less>
void StableSort(std::vector<T>& v, std::vector<T>& scratch, Less less) {
    const size_t n = v.size();
    if (n < 2) return;
    // Runs of a few elements by insertion, then merged pairwise between the two buffers.
    constexpr size_t kRun = 16;
    for (size_t b = 0; b < n; b += kRun) {
        const size_t e = std::min(b + kRun, n);
        for (size_t i = b + 1; i < e; ++i) {
            T x = std::move(v[i]);
            size_t j = i;
            for (; j > b && less(x, v[j - 1]); --j) v[j] = std::move(v[j - 1]);
            v[j] = std::move(x);
        }
    }
    if (n <= kRun) return;
    scratch.resize(n);
    std::vector<T>* from = &v;
    std::vector<T>* to = &scratch;
    for (size_t width = kRun; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                (*to)[k++] = less((*from)[j], (*from)[i]) ? std::move((*from)[j++]) : std::move((*from)[i++]);
            while (i < mid) (*to)[k++] = std::move((*from)[i++]);
            while (j < hi) (*to)[k++] = std::move((*from)[j++]);
        }
        std::swap(from, to);
    }
    if (from != &v)
        for (size_t i = 0; i < n; ++i) v[i] = std::move((*from)[i]);
}

}  // namespace kv
