#pragma once
// The in-place quicksort behind the list sort and the grid's column sort. It stays inside the
// range whatever the comparator answers, so values with no defined order (strings against numbers,
// undefined against anything) only come out in some order, never read or write outside it.

#include <cstdint>
#include <utility>

namespace bw {

template <class T, class Less>
void Ds_DsSortInsertion(T* a, int64_t n, Less less) {
  for (int64_t i = 1; i < n; ++i) {
    T x = a[i];
    int64_t j = i;
    while (j > 0 && less(x, a[j - 1])) {
      a[j] = a[j - 1];
      --j;
    }
    a[j] = x;
  }
}

template <class T, class Less>
void Ds_DsSortHeap(T* a, int64_t n, Less less) {
  auto sift = [&](int64_t root, int64_t end) {
    while (2 * root + 1 < end) {
      int64_t child = 2 * root + 1;
      if (child + 1 < end && less(a[child], a[child + 1])) ++child;
      if (!less(a[root], a[child])) return;
      std::swap(a[root], a[child]);
      root = child;
    }
  };
  for (int64_t i = n / 2 - 1; i >= 0; --i) sift(i, n);
  for (int64_t end = n - 1; end > 0; --end) {
    std::swap(a[0], a[end]);
    sift(0, end);
  }
}

// Not stable. `less` may be inconsistent; indices are bounds-checked on every step.
template <class T, class Less>
void Ds_DsSort(T* a, int64_t n, Less less, int depth = 64) {
  while (n > 24) {
    if (depth-- == 0) {
      Ds_DsSortHeap(a, n, less);
      return;
    }
    // Median of three to a[0], then a Hoare partition around it.
    const int64_t mid = n / 2;
    if (less(a[mid], a[0])) std::swap(a[mid], a[0]);
    if (less(a[n - 1], a[mid])) std::swap(a[n - 1], a[mid]);
    if (less(a[mid], a[0])) std::swap(a[mid], a[0]);
    std::swap(a[0], a[mid]);
    const T pivot = a[0];
    int64_t i = 0, j = n;
    for (;;) {
      do ++i; while (i < n && less(a[i], pivot));
      do --j; while (j > 0 && less(pivot, a[j]));
      if (i >= j) break;
      std::swap(a[i], a[j]);
    }
    std::swap(a[0], a[j]);
    // Recurse into the smaller side, loop on the larger one.
    if (j < n - j - 1) {
      Ds_DsSort(a, j, less, depth);
      a += j + 1;
      n -= j + 1;
    } else {
      Ds_DsSort(a + j + 1, n - j - 1, less, depth);
      n = j;
    }
  }
  Ds_DsSortInsertion(a, n, less);
}

}  // namespace bw
