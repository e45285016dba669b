#pragma once
// CBucket: a fixed-size element allocator over large pages.
//
// A page is a block of page size + 16 + one element of slack (from the memory manager's page
// regions in variant 1, a memory-manager heap block in variant 0); its first 16 bytes are
// {next page, owning bucket}. Elements (page size / element size - 1 per page, the first at
// (page + 16 + element) rounded down to the largest power of two dividing the element size) are
// handed out from the highest down; freed ones go on a free list whose head is handed out before
// any element not yet handed out.
// The newest page's elements are not chained up front: they are taken in order from its highest
// untouched one, each filled with 0x78 when it is first handed out, so a page's memory is written
// (and, on a system that backs pages when first touched, made resident) only as it is used. Pages
// are never returned, but the memory pages inside them that hold only free elements may be given
// back to the system (GiveBackFreeMemory) and are taken back when the free list runs dry. Every
// operation holds the bucket's own lock.
//
// Variant 1 buckets belong to the memory manager (which finds an element's bucket through its page
// registry); variant 0 buckets serve pools that free only their own elements and check that.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace bw {

// A lock for critical sections of a few instructions (a free-list push or pop): waiting threads
// spin briefly instead of sleeping in the kernel, which keeps contended allocation fast.
class SpinLock {
 public:
  void lock() {
    while (flag_.exchange(true, std::memory_order_acquire)) {
      // A holder making a new page takes longer: after a short spin, give the processor away.
      for (int spins = 0; flag_.load(std::memory_order_relaxed); ++spins) {
        if (spins < 64)
          Pause();
        else
          std::this_thread::yield();
      }
    }
  }
  bool try_lock() { return !flag_.exchange(true, std::memory_order_acquire); }
  void unlock() { flag_.store(false, std::memory_order_release); }

 private:
  static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  std::atomic<bool> flag_{false};
};

}  // namespace bw

class CBucketBase {
 public:
  CBucketBase(int32_t elementSize, int32_t pageSize, int variant);
  virtual ~CBucketBase();
  CBucketBase(const CBucketBase&) = delete;
  CBucketBase& operator=(const CBucketBase&) = delete;

  // Checks that every free element lies in one of the bucket's pages; a foreign element sets the
  // corruption flag (and ends the process in variant 1). Counts the elements it visited.
  virtual void ValidateFreeList();
  virtual int32_t ElementSize() const;
  // Variant 1 always succeeds; variant 0 returns false for an element outside its pages.
  virtual bool FreeElement(void* element);

  // An element, or null when no page can be made; zero-filled when asked.
  void* AllocElement(bool zero);
  // Up to `max` elements under one lock, chained through their first word; returns the count
  // (0 when no page can be made) and the chain's head.
  int32_t TakeElements(int32_t max, void** head);
  // Gives back a chain of `count` elements (head to tail, linked through their first word).
  void ReturnElements(void* head, void* tail, int32_t count);
  int32_t UsedCount() const;
  // Free elements, those whose memory was given back among them.
  int32_t FreeCount() const;
  // Gives back to the system every memory page of the bucket's pages that only free elements lie
  // in (variant 1; a pool's pages go back with the pool): the free ones of the free list, which
  // leave it until it runs dry, and the newest page's untouched ones, which are written when
  // handed out. Returns the bytes given back.
  int64_t GiveBackFreeMemory();
  // Free elements on the free list or untouched, in bytes (those whose memory was given back not
  // among them).
  int64_t HeldFreeBytes() const;
  int32_t PageSize() const { return pageSize_; }
  // True when p lies in [page + 16, page + 16 + page size) of one of the pages.
  bool Contains(const void* p) const;
  // The start of the element that contains p (p must lie inside an element of a page).
  void* ElementStart(void* p, const uint8_t* pageStart) const;

 protected:
  bool ContainsLocked(const void* p) const;
  bool MakePage();
  // Puts the elements whose memory was given back on the free list again; false when none was.
  bool TakeBackGivenMemory();
  // The next element to hand out, freed ones first; null when no page can be made. The element's
  // first word is left as a free list's link would leave it.
  void* PopLocked();

  const int32_t elementSize_;
  const int32_t pageSize_;
  const int variant_;
  uint8_t* pages_ = nullptr;  // head of the page list
  void* freeList_ = nullptr;
  // The newest page's elements never handed out: `untouched_` of them from `firstUntouched_` up.
  uint8_t* firstUntouched_ = nullptr;
  int32_t untouched_ = 0;
  int32_t usedCount_ = 0;
  int32_t freeCount_ = 0;
  // The stretches given back, [from, to) on memory-page bounds, each inside one page whose first
  // element is `first`: the free elements with a byte in one left the free list.
  struct GivenBack {
    uintptr_t from, to, first;
  };
  std::vector<GivenBack> givenBack_;
  int32_t givenBackElements_ = 0;
  mutable bw::SpinLock lock_;
};

template <int ElementSizeT, int PageSizeT, int VariantT>
class CBucket : public CBucketBase {
 public:
  CBucket() : CBucketBase(ElementSizeT, PageSizeT, VariantT) {}
};

namespace bw {
// Set when a free list held an element outside its bucket's pages.
extern int g_bucketCorruption;
// Elements visited by the last free-list validations.
extern int64_t g_bucketValidatedCount;
}  // namespace bw
