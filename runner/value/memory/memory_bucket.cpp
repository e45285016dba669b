#include "runner/value/memory/memory_bucket.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/heap_reuse.h"

#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
int g_bucketCorruption = 0;
int64_t g_bucketValidatedCount = 0;
void Value_MemoryManagerRegisterPage(uint8_t* start, uint8_t* last);
// `first`: the bucket's first page.
uint8_t* Value_MemoryManagerAllocBucketPage(size_t bytes, bool first);
}  // namespace bw

namespace bw {
namespace {

// Page layout: {next page, owning bucket} then the element area.
constexpr int kPageHeader = 16;
// Unused element bytes carry this pattern until handed out, so stray reads show up in a dump.
constexpr uint8_t kFillByte = 0x78;

// A page's elements start on a multiple of the largest power of two that divides their size: the
// size itself for the power-of-two classes, so that rounding an address down finds its element.
constexpr int32_t ElementAlignment(int32_t size) { return size & -size; }

inline uint8_t*& PageNext(uint8_t* page) { return *reinterpret_cast<uint8_t**>(page); }

// A page's lowest element (the newest page's untouched ones start there too).
inline uintptr_t FirstElement(const uint8_t* page, int32_t size) {
  return (reinterpret_cast<uintptr_t>(page) + kPageHeader + static_cast<uintptr_t>(size)) &
         ~static_cast<uintptr_t>(ElementAlignment(size) - 1);
}

}  // namespace
}  // namespace bw

CBucketBase::CBucketBase(int32_t elementSize, int32_t pageSize, int variant)
    : elementSize_(elementSize), pageSize_(pageSize), variant_(variant) {}

CBucketBase::~CBucketBase() {
  // Pool buckets give their pages back with them; the memory manager's buckets live for the whole
  // process and their pages stay in its registry.
  if (variant_ != 0) return;
  while (pages_ != nullptr) {
    uint8_t* next = bw::PageNext(pages_);
    MemoryManager::Free(pages_);
    pages_ = next;
  }
}

int32_t CBucketBase::ElementSize() const { return elementSize_; }

int32_t CBucketBase::UsedCount() const {
  std::lock_guard<bw::SpinLock> guard(lock_);
  return usedCount_;
}

int32_t CBucketBase::FreeCount() const {
  std::lock_guard<bw::SpinLock> guard(lock_);
  return freeCount_;
}

bool CBucketBase::ContainsLocked(const void* p) const {
  using bw::PageNext;
  using bw::kPageHeader;
  const uint8_t* q = static_cast<const uint8_t*>(p);
  for (uint8_t* page = pages_; page != nullptr; page = PageNext(page)) {
    if (q >= page + kPageHeader && q < page + kPageHeader + pageSize_) return true;
  }
  return false;
}

bool CBucketBase::Contains(const void* p) const {
  std::lock_guard<bw::SpinLock> guard(lock_);
  return ContainsLocked(p);
}

void* CBucketBase::ElementStart(void* p, const uint8_t* pageStart) const {
  const uintptr_t first = bw::FirstElement(pageStart, elementSize_);
  const uintptr_t q = reinterpret_cast<uintptr_t>(p);
  if (q < first) return reinterpret_cast<void*>(first);
  return reinterpret_cast<void*>(first + (q - first) / elementSize_ * elementSize_);
}

bool CBucketBase::MakePage() {
  using bw::ElementAlignment;
  using bw::PageNext;
  using bw::kPageHeader;
  const size_t blockSize = static_cast<size_t>(pageSize_) + kPageHeader + elementSize_;
  // Called with this bucket's lock held: a failure is not reported here, since the report reads
  // every bucket's free count under its lock. The caller gets nothing, and the request that
  // needed the page reports the failure once no bucket lock is held.
  // Not zero-filled: every element is written when first handed out, and the rest of the page
  // is never read. The memory manager's pages are never returned and come from its page regions;
  // a pool's are heap blocks it frees with itself.
  uint8_t* page = variant_ == 1 ? bw::Value_MemoryManagerAllocBucketPage(blockSize, pages_ == nullptr)
                                : static_cast<uint8_t*>(MemoryManager::AllocBlock(blockSize, false));
  if (page == nullptr) return false;
  PageNext(page) = pages_;
  *reinterpret_cast<CBucketBase**>(page + 8) = this;
  pages_ = page;

  firstUntouched_ = reinterpret_cast<uint8_t*>(bw::FirstElement(page, elementSize_));
  untouched_ = pageSize_ / elementSize_ - 1;
  freeCount_ += untouched_;
  if (variant_ == 1) bw::Value_MemoryManagerRegisterPage(page, page + blockSize - 1);
  return true;
}

void* CBucketBase::PopLocked() {
  using bw::kFillByte;
  // Elements whose memory went back come before fresh ones, as any freed element does.
  if (freeList_ == nullptr && untouched_ == 0) TakeBackGivenMemory();
  if (freeList_ != nullptr) {
    void* element = freeList_;
    freeList_ = *static_cast<void**>(element);
    return element;
  }
  if (untouched_ == 0 && !MakePage()) return nullptr;
  --untouched_;
  uint8_t* element = firstUntouched_ + static_cast<size_t>(untouched_) * static_cast<size_t>(elementSize_);
  std::memset(element, kFillByte, static_cast<size_t>(elementSize_));
  // The link a chained page gave it: the next element down, the lowest none.
  *reinterpret_cast<void**>(element) = untouched_ > 0 ? element - elementSize_ : nullptr;
  return element;
}

void* CBucketBase::AllocElement(bool zero) {
  void* element;
  {
    std::lock_guard<bw::SpinLock> guard(lock_);
    element = PopLocked();
    if (element == nullptr) return nullptr;
    --freeCount_;
    ++usedCount_;
  }
  if (zero) std::memset(element, 0, static_cast<size_t>(elementSize_));
  return element;
}

int32_t CBucketBase::TakeElements(int32_t max, void** head) {
  std::lock_guard<bw::SpinLock> guard(lock_);
  void* first = PopLocked();
  if (first == nullptr) return 0;
  void* last = first;
  int32_t n = 1;
  // As many as the free list and the newest page's untouched elements hold, up to max, without
  // making another page.
  while (n < max && (freeList_ != nullptr || untouched_ > 0)) {
    void* next = PopLocked();
    *static_cast<void**>(last) = next;
    last = next;
    ++n;
  }
  *static_cast<void**>(last) = nullptr;
  freeCount_ -= n;
  usedCount_ += n;
  *head = first;
  return n;
}

void CBucketBase::ReturnElements(void* head, void* tail, int32_t count) {
  std::lock_guard<bw::SpinLock> guard(lock_);
  *static_cast<void**>(tail) = freeList_;
  freeList_ = head;
  freeCount_ += count;
  usedCount_ -= count;
}

bool CBucketBase::FreeElement(void* element) {
  std::lock_guard<bw::SpinLock> guard(lock_);
  if (variant_ == 0 && !ContainsLocked(element)) return false;
  *static_cast<void**>(element) = freeList_;
  freeList_ = element;
  ++freeCount_;
  --usedCount_;
  return true;
}

int64_t CBucketBase::HeldFreeBytes() const {
  std::lock_guard<bw::SpinLock> guard(lock_);
  return static_cast<int64_t>(freeCount_ - givenBackElements_) * elementSize_;
}

int64_t CBucketBase::GiveBackFreeMemory() {
  if (variant_ != 1) return 0;
  const uintptr_t unit = bw::host::MemoryPageBytes();
  const auto size = static_cast<uintptr_t>(elementSize_);
  const int32_t perPage = pageSize_ / elementSize_ - 1;
  std::lock_guard<bw::SpinLock> guard(lock_);
  if (freeList_ == nullptr && untouched_ == 0) return 0;
  // Each element of each page marked by what it is: in use (or already left the free list), on
  // the free list, untouched, or on the free list but to leave it.
  enum : uint8_t { kHeld = 0, kListed = 1, kUntouched = 2, kLeaving = 3 };
  struct Page {
    uintptr_t first;
    std::vector<uint8_t> marks;
  };
  std::vector<Page> pages;
  for (uint8_t* page = pages_; page != nullptr; page = bw::PageNext(page))
    pages.push_back({bw::FirstElement(page, elementSize_), {}});
  std::sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) { return a.first < b.first; });
  for (Page& p : pages) p.marks.assign(static_cast<size_t>(perPage), kHeld);
  auto mark = [&](uintptr_t e) -> uint8_t* {
    auto it = std::upper_bound(pages.begin(), pages.end(), e, [](uintptr_t a, const Page& p) { return a < p.first; });
    if (it == pages.begin()) return nullptr;
    --it;
    const uintptr_t index = (e - it->first) / size;
    return index < it->marks.size() ? &it->marks[index] : nullptr;
  };
  for (void* e = freeList_; e != nullptr; e = *static_cast<void**>(e))
    if (uint8_t* m = mark(reinterpret_cast<uintptr_t>(e))) *m = kListed;
  for (int32_t i = 0; i < untouched_; ++i)
    if (uint8_t* m = mark(reinterpret_cast<uintptr_t>(firstUntouched_) + static_cast<uintptr_t>(i) * size)) *m = kUntouched;
  // The memory pages inside a page's elements that only listed ones, or only untouched ones,
  // lie in. An untouched element is written whole when it is handed out: its memory goes back
  // with nothing to keep. A listed one leaves the free list when any byte of it goes.
  std::vector<GivenBack> listed, untouched;
  for (Page& p : pages) {
    const uintptr_t end = p.first + static_cast<uintptr_t>(perPage) * size;
    for (uintptr_t m = (p.first + unit - 1) & ~(unit - 1); m + unit <= end; m += unit) {
      const size_t lo = (m - p.first) / size, hi = (m + unit - 1 - p.first) / size;
      const uint8_t kind = p.marks[lo];
      if (kind != kListed && kind != kUntouched) continue;
      bool whole = true;
      for (size_t i = lo + 1; whole && i <= hi; ++i) whole = p.marks[i] == kind;
      if (!whole) continue;
      std::vector<GivenBack>& runs = kind == kListed ? listed : untouched;
      if (!runs.empty() && runs.back().to == m && runs.back().first == p.first) runs.back().to = m + unit;
      else runs.push_back({m, m + unit, p.first});
    }
  }
  int32_t leaving = 0;
  for (const GivenBack& g : listed) {
    uint8_t* from = mark(g.from);
    uint8_t* to = mark(g.to - 1);
    for (uint8_t* m = from; m <= to; ++m) {
      if (*m == kListed) ++leaving;
      *m = kLeaving;
    }
  }
  if (leaving > 0) {
    // The free list keeps its order without them.
    void** tail = &freeList_;
    for (void* e = freeList_; e != nullptr;) {
      void* next = *static_cast<void**>(e);
      if (*mark(reinterpret_cast<uintptr_t>(e)) != kLeaving) {
        *tail = e;
        tail = static_cast<void**>(e);
      }
      e = next;
    }
    *tail = nullptr;
  }
  int64_t bytes = 0;
  for (const std::vector<GivenBack>* runs : {&listed, &untouched})
    for (const GivenBack& g : *runs)
      if (bw::host::GiveBackMemory(reinterpret_cast<void*>(g.from), g.to - g.from)) bytes += static_cast<int64_t>(g.to - g.from);
  givenBack_.insert(givenBack_.end(), listed.begin(), listed.end());
  givenBackElements_ += leaving;
  return bytes;
}

bool CBucketBase::TakeBackGivenMemory() {
  if (givenBack_.empty()) return false;
  const auto size = static_cast<uintptr_t>(elementSize_);
  uintptr_t last = 0;
  for (const GivenBack& g : givenBack_) {
    for (uintptr_t e = g.first + (g.from - g.first) / size * size; e < g.to; e += size) {
      if (e == last) continue;  // one that two stretches share
      // Its memory reads zero until this link is written.
      *reinterpret_cast<void**>(e) = freeList_;
      freeList_ = reinterpret_cast<void*>(e);
      last = e;
    }
  }
  givenBack_.clear();
  givenBackElements_ = 0;
  return true;
}

void CBucketBase::ValidateFreeList() {
  std::lock_guard<bw::SpinLock> guard(lock_);
  for (void* e = freeList_; e != nullptr; e = *static_cast<void**>(e)) {
    if (!ContainsLocked(e)) {
      bw::g_bucketCorruption = 1;
      if (variant_ == 1) {
        bw::ErrorConsole_Printf("memory bucket of %d-byte elements: free list corrupted\n", elementSize_);
        std::abort();
      }
      return;
    }
    ++bw::g_bucketValidatedCount;
  }
  // The newest page's untouched elements lie in it by construction, as those whose memory went
  // back lie in their pages.
  bw::g_bucketValidatedCount += untouched_ + givenBackElements_;
}
