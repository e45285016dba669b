// CDS_Priority (see ds_priority.h).
#include "runner/ds/ds_priority.h"

#include <cstdlib>

#include "runner/ds/ds_growth.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_copy.h"

// Keeps a priority queue as two parallel unsorted arrays, where slot i of one holds a value and
// slot i of the other its priority. Adding appends at the end, while finding the best entry or a
// given value is a linear scan. Removal moves the last pair into the gap, so slot order is not
// insertion order. Release and copy loops run to the capacity rather than the count, so spare
// slots must hold values that can be released too.
CDS_Priority::~CDS_Priority() {
  Clear();
  bw::Ds_ProxyDetach(proxy_);
}

// A full queue grows by 16 slots, for example from 16 to 32; both arrays grow together because
// they share one capacity.
void CDS_Priority::Add(const RValue* value, const RValue* priority) {
  if (count_ >= capacity_) {
    values_ = bw::Ds_Regrow(values_, capacity_, count_ + 16);
    priorities_ = bw::Ds_Regrow(priorities_, capacity_, count_ + 16);
    capacity_ = count_ + 16;
  }
  if (bw::Ds_DsIsManaged(value) || bw::Ds_DsIsManaged(priority)) bw::Ds_ProxyEnsure(proxy_, DS_KIND_PRIORITY, this);
  bw::Ds_Store(proxy_, DS_KIND_PRIORITY, this, &values_[count_], value, true);
  bw::Ds_Store(proxy_, DS_KIND_PRIORITY, this, &priorities_[count_], priority, true);
  ++count_;
}

bool CDS_Priority::StoreValueAt(int32_t i, const RValue* value) {
  if (i < 0 || i >= count_) return false;
  bw::Ds_Store(proxy_, DS_KIND_PRIORITY, this, &values_[i], value, false);
  return true;
}

// Strict comparisons keep the lowest slot on a tie: priorities 5, 9, 9 give slot 1 for the
// maximum. An empty queue gives -1.
int32_t CDS_Priority::Best(bool max) const {
  if (count_ == 0) return -1;
  int32_t best = 0;
  for (int32_t i = 1; i < count_; ++i) {
    const int c = bw::Ds_Compare(&priorities_[i], &priorities_[best]);
    if (max ? c > 0 : c < 0) best = i;
  }
  return best;
}

int32_t CDS_Priority::IndexOf(const RValue* value) const {
  for (int32_t i = 0; i < count_; ++i) {
    if (bw::Ds_DsEqual(&values_[i], value)) return i;
  }
  return -1;
}

// The caller must pass a slot below the count.
void CDS_Priority::RemoveAt(int32_t i) {
  bw::RValue_ReleaseIfRef(&values_[i]);
  bw::RValue_ReleaseIfRef(&priorities_[i]);
  const int32_t last = count_ - 1;
  // A plain bitwise move: the references pass to slot i, so the last slot is reset to real 0
  // without a release. With 4 entries, removing slot 1 puts slot 3's pair there.
  values_[i] = values_[last];
  priorities_[i] = priorities_[last];
  bw::Ds_DsSetReal0(&values_[last]);
  bw::Ds_DsSetReal0(&priorities_[last]);
  --count_;
}

void CDS_Priority::DeleteBest(RValue* result, bool max) {
  bw::Value_AssignReal(result, 0.0);
  const int32_t best = Best(max);
  if (best < 0) return;
  // Copied out before RemoveAt, which releases the slot's own reference. An empty queue leaves the
  // result at 0.
  bw::RValue_CopyAssign(result, &values_[best]);
  RemoveAt(best);
}

// The pointer leads into the live array, so a later Add or removal can invalidate it or change
// what it shows.
RValue* CDS_Priority::FindMax() const {
  const int32_t b = Best(true);
  return b >= 0 ? &values_[b] : nullptr;
}

RValue* CDS_Priority::FindMin() const {
  const int32_t b = Best(false);
  return b >= 0 ? &values_[b] : nullptr;
}

RValue* CDS_Priority::FindPriority(const RValue* value) const {
  const int32_t i = IndexOf(value);
  return i >= 0 ? &priorities_[i] : nullptr;
}

// Of several equal values, only the one in the lowest slot goes.
void CDS_Priority::DeleteValue(const RValue* value) {
  const int32_t i = IndexOf(value);
  if (i >= 0) RemoveAt(i);
}

void CDS_Priority::ChangePriority(const RValue* value, const RValue* priority) {
  const int32_t i = IndexOf(value);
  if (i < 0) return;
  if (bw::Ds_DsIsManaged(value) || bw::Ds_DsIsManaged(priority)) bw::Ds_ProxyEnsure(proxy_, DS_KIND_PRIORITY, this);
  bw::Ds_Store(proxy_, DS_KIND_PRIORITY, this, &priorities_[i], priority, false);
}

void CDS_Priority::Copy(const CDS_Priority* source) {
  if (source == nullptr) {
    Clear();
    return;
  }
  if (source == this) return;
  for (int32_t i = 0; i < capacity_; ++i) {
    bw::RValue_ReleaseIfRef(&values_[i]);
    bw::RValue_ReleaseIfRef(&priorities_[i]);
  }
  // An old capacity of 0 is passed because the old slots were just released and their contents
  // must not be carried over.
  values_ = bw::Ds_Regrow(values_, 0, source->capacity_);
  priorities_ = bw::Ds_Regrow(priorities_, 0, source->capacity_);
  capacity_ = source->capacity_;
  count_ = source->count_;
  if (proxy_ == nullptr && source->proxy_ != nullptr) bw::Ds_ProxyEnsure(proxy_, DS_KIND_PRIORITY, this);
  bw::DsProxyRoot root(proxy_);
  for (int32_t i = 0; i < capacity_; ++i) bw::RValue_CopyInit(&values_[i], &source->values_[i]);
  for (int32_t i = 0; i < capacity_; ++i) bw::RValue_CopyInit(&priorities_[i], &source->priorities_[i]);
}

void CDS_Priority::Clear() {
  for (int32_t i = 0; i < capacity_; ++i) {
    bw::RValue_ReleaseIfRef(&values_[i]);
    bw::RValue_ReleaseIfRef(&priorities_[i]);
  }
  std::free(values_);
  std::free(priorities_);
  values_ = priorities_ = nullptr;
  count_ = capacity_ = 0;
  bw::Ds_ProxyDetach(proxy_);
}

void CDS_Priority::GCMarkValues(VxObjectBase* by) const {
  for (int32_t i = 0; i < count_; ++i) bw::GC_MarkValue(&values_[i], by);
  for (int32_t i = 0; i < count_; ++i) bw::GC_MarkValue(&priorities_[i], by);
}
