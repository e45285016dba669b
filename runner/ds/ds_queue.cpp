// CDS_Queue (see ds_queue.h).
#include "runner/ds/ds_queue.h"

#include <cstdlib>
#include <cstring>

#include "runner/ds/ds_growth.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_copy.h"

// Keeps queued script values in one array: adding moves the tail up and removing moves the head
// up. Live items lie between the two; slots outside them own no reference, so a new item is
// written there without a release. Adding and replacing go through bw::Ds_Store, which makes the
// collector proxy when a value needs one, and emptying the queue detaches it.
CDS_Queue::~CDS_Queue() {
  Clear();
  std::free(items_);
  items_ = nullptr;
  bw::Ds_ProxyDetach(proxy_);
}

void CDS_Queue::Enqueue(const RValue* value) {
  if (tail_ >= capacity_) {
    // A cleared queue kept its array (its slots undefined); only slots beyond it are zero-filled.
    items_ = bw::Ds_Regrow(items_, allocated_, tail_ + 16);
    allocated_ = capacity_ = tail_ + 16;
  }
  bw::Ds_Store(proxy_, DS_KIND_QUEUE, this, &items_[tail_], value, true);
  ++tail_;
}

bool CDS_Queue::StoreAt(int32_t position, const RValue* value) {
  if (position < 0 || position >= tail_ - head_) return false;
  bw::Ds_Store(proxy_, DS_KIND_QUEUE, this, &items_[head_ + position], value, false);
  return true;
}

bool CDS_Queue::Dequeue(RValue* out) {
  if (head_ == tail_) return false;
  *out = items_[head_];
  bw::Ds_DsSetReal0(&items_[head_]);
  ++head_;
  // With 40 items queued, the 21st removal gives head_ 21 > 20, so the 19 live items move to slots
  // 0 to 18. Slots 19 to 39 are then reset without a release, because the references still seen
  // there belong to the moved items.
  if (head_ > 16 && head_ > tail_ / 2) {
    const int32_t live = tail_ - head_;
    std::memmove(items_, items_ + head_, sizeof(RValue) * static_cast<size_t>(live));
    for (int32_t i = live; i < tail_; ++i) bw::Ds_DsSetReal0(&items_[i]);
    tail_ = live;
    head_ = 0;
  }
  return true;
}

void CDS_Queue::Copy(const CDS_Queue* source) {
  if (source == nullptr) {
    Clear();
    return;
  }
  if (source == this) return;
  for (int32_t i = 0; i < allocated_; ++i) bw::RValue_ReleaseIfRef(&items_[i]);
  items_ = bw::Ds_Regrow(items_, 0, source->capacity_);
  allocated_ = capacity_ = source->capacity_;
  tail_ = source->tail_;
  head_ = source->head_;
  if (proxy_ == nullptr && source->proxy_ != nullptr) bw::Ds_ProxyEnsure(proxy_, DS_KIND_QUEUE, this);
  bw::DsProxyRoot root(proxy_);
  for (int32_t i = 0; i < capacity_; ++i) bw::RValue_CopyInit(&items_[i], &source->items_[i]);
}

void CDS_Queue::Clear() {
  for (int32_t i = 0; i < allocated_; ++i) {
    bw::RValue_ReleaseIfRef(&items_[i]);
    bw::Value_InitUndefined(&items_[i]);
    items_[i].flags = 0;
  }
  head_ = tail_ = 0;
  // With capacity_ at 0 the next Enqueue goes through Ds_Regrow, which reuses the array by its
  // allocated_ length.
  capacity_ = 0;
  bw::Ds_ProxyDetach(proxy_);
}

void CDS_Queue::GCMarkValues(VxObjectBase* by) const {
  for (int32_t i = head_; i < tail_; ++i) bw::GC_MarkValue(&items_[i], by);
}
