#pragma once
// Records of one type made in bulk, for tables of thousands of small records that a game data
// load fills (cameras, room assets): storage comes in blocks that grow geometrically, a record is
// constructed in place when made, and a dropped record's cell goes on a free list for the next.
// Records never move, so a pointer stays valid until its record is dropped; no record costs a
// heap allocation, and block memory is never cleared first (construction writes every field).
//
// Releasing the storage destroys nothing: records still made when the pool goes (or is
// released) must own nothing (their type trivially destructible, or dropped first).

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace bw {

// Blocks of 2 MiB or more come straight from the system advised for large pages (one page fault
// per 2 MiB); smaller ones from the C heap, uncleared. Null when the memory cannot be had.
void* Value_RecordPoolAllocBlock(size_t bytes);
void Value_RecordPoolFreeBlock(void* block, size_t bytes);

template <typename T>
class RecordPool {
 public:
  RecordPool() = default;
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;
  ~RecordPool() { Release(); }

  template <typename... Args>
  T* Make(Args&&... args) {
    void* cell = Take();
    try {
      T* record = ::new (cell) T(std::forward<Args>(args)...);
      ++live_;
      return record;
    } catch (...) {
      PutBack(cell);
      throw;
    }
  }

  // Destroys the record and keeps its cell for the next one. Null is ignored.
  void Drop(T* record) {
    if (record == nullptr) return;
    record->~T();
    --live_;
    PutBack(record);
  }

  // Frees every block; see the note at the top about records still made.
  void Release() {
    for (const Block& b : blocks_) Value_RecordPoolFreeBlock(b.start, b.bytes);
    blocks_.clear();
    free_ = nullptr;
    next_ = end_ = nullptr;
    live_ = 0;
    grow_ = kFirstBlock;
  }

  size_t Live() const { return live_; }

 private:
  struct FreeCell {
    FreeCell* next;
  };
  static constexpr size_t kCell = sizeof(T) > sizeof(FreeCell) ? sizeof(T) : sizeof(FreeCell);
  static_assert(alignof(T) <= alignof(std::max_align_t), "blocks are aligned for max_align_t");
  static_assert(kCell % alignof(T) == 0);
  static constexpr size_t kFirstBlock = 64;
  // Blocks stop doubling at about 4 MiB: a large table costs a handful of blocks, and a small
  // one wastes little.
  static constexpr size_t kLastBlock = (size_t(4) << 20) / kCell > kFirstBlock ? (size_t(4) << 20) / kCell
                                                                                : kFirstBlock;
  struct Block {
    void* start;
    size_t bytes;
  };

  void* Take() {
    if (free_ != nullptr) {
      FreeCell* cell = free_;
      free_ = cell->next;
      return cell;
    }
    if (next_ == end_) AddBlock();
    void* cell = next_;
    next_ += kCell;
    return cell;
  }
  void PutBack(void* cell) {
    auto* f = static_cast<FreeCell*>(cell);
    f->next = free_;
    free_ = f;
  }
  void AddBlock() {
    const size_t bytes = grow_ * kCell;
    void* start = Value_RecordPoolAllocBlock(bytes);
    if (start == nullptr) throw std::bad_alloc();
    blocks_.push_back({start, bytes});
    next_ = static_cast<uint8_t*>(start);
    end_ = next_ + bytes;
    if (grow_ < kLastBlock) grow_ = grow_ * 2 < kLastBlock ? grow_ * 2 : kLastBlock;
  }

  std::vector<Block> blocks_;
  FreeCell* free_ = nullptr;
  uint8_t* next_ = nullptr;
  uint8_t* end_ = nullptr;
  size_t live_ = 0;
  size_t grow_ = kFirstBlock;
};

}  // namespace bw
