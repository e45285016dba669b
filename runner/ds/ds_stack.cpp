// CDS_Stack (see ds_stack.h).
#include "runner/ds/ds_stack.h"

#include <cstdlib>

#include "runner/ds/ds_growth.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_copy.h"

// Holds script values in an array that grows by 16 slots when full, with the newest item last.
// Slots from count_ upwards own no reference, so a push writes without a release and emptying
// releases the live slots only. Unlike the queue, emptying also frees the array.
CDS_Stack::~CDS_Stack() {
  Clear();
  bw::Ds_ProxyDetach(proxy_);
}

void CDS_Stack::Push(const RValue* value) {
  if (count_ >= capacity_) {
    items_ = bw::Ds_Regrow(items_, capacity_, count_ + 16);
    capacity_ = count_ + 16;
  }
  bw::Ds_Store(proxy_, DS_KIND_STACK, this, &items_[count_], value, true);
  ++count_;
}

bool CDS_Stack::StoreAt(int32_t i, const RValue* value) {
  if (i < 0 || i >= count_) return false;
  bw::Ds_Store(proxy_, DS_KIND_STACK, this, &items_[i], value, false);
  return true;
}

bool CDS_Stack::Pop(RValue* out) {
  if (count_ == 0) return false;
  --count_;
  *out = items_[count_];
  // The reference went to *out with the assignment, so the slot is reset and not released; a
  // release here would take away the reference the caller now holds.
  bw::Ds_DsSetReal0(&items_[count_]);
  return true;
}

void CDS_Stack::Copy(const CDS_Stack* source) {
  if (source == nullptr) {
    Clear();
    return;
  }
  if (source == this) return;
  for (int32_t i = 0; i < capacity_; ++i) bw::RValue_ReleaseIfRef(&items_[i]);
  items_ = bw::Ds_Regrow(items_, 0, source->capacity_);
  capacity_ = source->capacity_;
  count_ = source->count_;
  // The proxy has to exist before root is built, because root pushes the pointer it is given at
  // that moment.
  if (proxy_ == nullptr && source->proxy_ != nullptr) bw::Ds_ProxyEnsure(proxy_, DS_KIND_STACK, this);
  bw::DsProxyRoot root(proxy_);
  for (int32_t i = 0; i < capacity_; ++i) bw::RValue_CopyInit(&items_[i], &source->items_[i]);
}

void CDS_Stack::Clear() {
  for (int32_t i = 0; i < count_; ++i) bw::RValue_ReleaseIfRef(&items_[i]);
  std::free(items_);
  items_ = nullptr;
  count_ = capacity_ = 0;
  bw::Ds_ProxyDetach(proxy_);
}

void CDS_Stack::GCMarkValues(VxObjectBase* by) const {
  for (int32_t i = 0; i < count_; ++i) bw::GC_MarkValue(&items_[i], by);
}
