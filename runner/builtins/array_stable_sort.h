#pragma once
// The merge sort behind array_sort: stable, and safe whatever the comparator answers (an
// inconsistent script comparison, values with no defined order): every index is bounds-checked,
// so elements only come out in some order, never read or written outside the range.
//
// Elements are moved as they are (16-byte moves, no reference changes). While it runs, `live`
// names the block that holds every element exactly once, so a caller whose comparator may throw
// can release exactly what it put in.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace bw {

// Sorts `a` (n elements) using `buffer` (n elements) as scratch; the result ends in `a`.
template <class T, class Less>
void Builtins_StableSort(T* a, T* buffer, int64_t n, Less less, T*& live) {
  constexpr int64_t kRun = 16;
  live = a;
  // Short runs by insertion. A comparator that may throw gets adjacent swaps, so the block stays
  // a permutation at every step; one that cannot gets the cheaper shifting form.
  constexpr bool kCannotThrow = noexcept(less(std::declval<T&>(), std::declval<T&>()));
  for (int64_t lo = 0; lo < n; lo += kRun) {
    const int64_t hi = std::min(lo + kRun, n);
    for (int64_t i = lo + 1; i < hi; ++i) {
      if constexpr (kCannotThrow) {
        const T x = a[i];
        int64_t j = i;
        while (j > lo && less(x, a[j - 1])) {
          a[j] = a[j - 1];
          --j;
        }
        a[j] = x;
      } else {
        for (int64_t j = i; j > lo && less(a[j], a[j - 1]); --j) std::swap(a[j], a[j - 1]);
      }
    }
  }
  T* src = a;
  T* dst = buffer;
  for (int64_t width = kRun; width < n; width *= 2) {
    live = src;  // a merge only reads src, so src holds everything until the pass ends
    for (int64_t lo = 0; lo < n; lo += 2 * width) {
      const int64_t mid = std::min(lo + width, n);
      const int64_t hi = std::min(lo + 2 * width, n);
      if (mid >= hi || !less(src[mid], src[mid - 1])) {
        // One run, or two runs already in order.
        std::memcpy(static_cast<void*>(dst + lo), src + lo, sizeof(T) * size_t(hi - lo));
        continue;
      }
      int64_t i = lo, j = mid, k = lo;
      // Without branches on the comparison, which random data would mispredict half the time.
      while (i < mid && j < hi) {
        const bool right = less(src[j], src[i]);
        dst[k++] = right ? src[j] : src[i];
        j += right;
        i += !right;
      }
      while (i < mid) dst[k++] = src[i++];
      while (j < hi) dst[k++] = src[j++];
    }
    std::swap(src, dst);
  }
  if (src != a) {
    live = src;
    std::memcpy(static_cast<void*>(a), src, sizeof(T) * size_t(n));
  }
  live = a;
}

}  // namespace bw
