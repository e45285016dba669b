#include "runner/value/memory/memory_bucket.h"

#include <cstdlib>
#include <cstring>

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
  const uintptr_t first =
      (reinterpret_cast<uintptr_t>(pageStart) + bw::kPageHeader + elementSize_) &
      ~static_cast<uintptr_t>(bw::ElementAlignment(elementSize_) - 1);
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

  firstUntouched_ = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(page) + kPageHeader + elementSize_) &
                                               ~static_cast<uintptr_t>(bw::ElementAlignment(elementSize_) - 1));
  untouched_ = pageSize_ / elementSize_ - 1;
  freeCount_ += untouched_;
  if (variant_ == 1) bw::Value_MemoryManagerRegisterPage(page, page + blockSize - 1);
  return true;
}

void* CBucketBase::PopLocked() {
  using bw::kFillByte;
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

void CBucketBase::ValidateFreeList() {
  std::lock_guard<bw::SpinLock> guard(lock_);
  for (void* e = freeList_; e != nullptr; e = *static_cast<void**>(e)) {
    if (!ContainsLocked(e)) {
      bw::g_bucketCorruption = 1;
      if (variant_ == 1) {
        ErrorConsole_Printf("memory bucket of %d-byte elements: free list corrupted\n", elementSize_);
        std::abort();
      }
      return;
    }
    ++bw::g_bucketValidatedCount;
  }
  // The newest page's untouched elements lie in it by construction.
  bw::g_bucketValidatedCount += untouched_;
}
