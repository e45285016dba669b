// CDS_List (see ds_list.h).
#include "runner/ds/ds_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runner/ds/ds_growth.h"
#include "runner/ds/ds_sort.h"
#include "runner/ds/ds_tables.h"
#include "runner/value/memory/invariant.h"
#include "runner/io/random_gen.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {

RValue* Ds_Regrow(RValue* items, int32_t from, int32_t to) {
  if (to <= 0) {
    std::free(items);
    return nullptr;
  }
  auto* grown = static_cast<RValue*>(std::realloc(items, sizeof(RValue) * static_cast<size_t>(to)));
  if (grown == nullptr) {
    Runtime_ReportError("Out of memory growing a data structure to %d items", to);
    return items;
  }
  if (to > from) std::memset(grown + from, 0, sizeof(RValue) * static_cast<size_t>(to - from));
  return grown;
}

}  // namespace bw

CDS_List::~CDS_List() {
  Clear();
  std::free(items_);
  items_ = nullptr;
  bw::Ds_ProxyDetach(proxy_);
}

void CDS_List::GrowTo(int32_t capacity) {
  items_ = bw::Ds_Regrow(items_, capacity_, capacity);
  capacity_ = capacity;
}

void CDS_List::AddSlow(const RValue* value) {
  if (count_ >= capacity_) {
    const int32_t step = capacity_ / 8 > 16 ? capacity_ / 8 : 16;
    GrowTo(count_ + step);
  }
  BW_ASSERT(count_ < capacity_, "an added item lands inside the list's capacity");
  bw::Ds_Store(proxy_, DS_KIND_LIST, this, &items_[count_], value, true);
  ++count_;
}

void CDS_List::Insert(int32_t index, const RValue* value) {
  if (index < 0 || index > count_) return;
  if (count_ >= capacity_) GrowTo(count_ + 16);
  BW_ASSERT(count_ < capacity_, "an inserted item's move stays inside the list's capacity");
  std::memmove(&items_[index + 1], &items_[index], sizeof(RValue) * static_cast<size_t>(count_ - index));
  bw::RValue_InitUnset(&items_[index]);
  items_[index].flags = 0;
  bw::Ds_Store(proxy_, DS_KIND_LIST, this, &items_[index], value, true);
  ++count_;
}

void CDS_List::Delete(int32_t index) {
  if (index < 0 || index >= count_) return;
  bw::RValue_ReleaseIfRef(&items_[index]);
  std::memmove(&items_[index], &items_[index + 1], sizeof(RValue) * static_cast<size_t>(count_ - index - 1));
  bw::Ds_DsSetReal0(&items_[count_ - 1]);
  --count_;
}

RValue* CDS_List::Set(int32_t index, const RValue* value, RValue* out) {
  if (index < 0) {
    bw::Runtime_ReportError("DS_LIST index is negative (%d)\n", index);
    return nullptr;
  }
  if (index >= count_) count_ = index + 1;
  if (count_ >= capacity_) GrowTo(count_ + 16);
  if (out != nullptr) {
    bw::RValue_ReleaseIfRef(out);
    bw::RValue_CopyInit(out, &items_[index]);
  }
  bw::Ds_Store(proxy_, DS_KIND_LIST, this, &items_[index], value, false);
  return out;
}

void CDS_List::Replace(int32_t index, const RValue* value) {
  if (index < 0 || index >= count_) {
    bw::Runtime_ReportError("ds_list_replace :: Trying to access an out-of-bounds index [| %d]", index);
    return;
  }
  bw::RValue_ReleaseIfRef(&items_[index]);
  bw::Value_InitUndefined(&items_[index]);
  bw::Ds_Store(proxy_, DS_KIND_LIST, this, &items_[index], value, true);
}

int32_t CDS_List::FindIndex(const RValue* value) const {
  for (int32_t i = 0; i < count_; ++i) {
    if (bw::Ds_DsEqual(&items_[i], value)) return i;
  }
  return -1;
}

void CDS_List::Sort(bool ascending) {
  // Plain reals with no NaN sort by value: an order by < is also an order within the precision
  // (items closer than the precision may come in any order).
  bool plainReals = true;
  for (int32_t i = 0; i < count_ && plainReals; ++i)
    plainReals = items_[i].kind == KIND_REAL && items_[i].real == items_[i].real;
  if (plainReals) {
    if (ascending) std::sort(items_, items_ + count_, [](const RValue& a, const RValue& b) { return a.real < b.real; });
    else std::sort(items_, items_ + count_, [](const RValue& a, const RValue& b) { return a.real > b.real; });
    return;
  }
  const double eps = bw::Ds_Precision();
  auto compare = [eps](const RValue& a, const RValue& b) {
    if (a.kind == KIND_REAL && b.kind == KIND_REAL) return bw::Value_CompareReals(a.real, b.real, eps);
    return bw::RValue_Compare(&a, &b, eps, false);
  };
  if (ascending) {
    bw::Ds_DsSort(items_, count_, [&](const RValue& a, const RValue& b) { return compare(a, b) < 0; });
  } else {
    bw::Ds_DsSort(items_, count_, [&](const RValue& a, const RValue& b) { return compare(a, b) > 0; });
  }
}

void CDS_List::Shuffle() {
  // 8 x count swaps of two drawn places, the first place drawn first. A place is a remainder of
  // division by the count, so it always lies in the list.
  RValue* items = items_;
  bw::Io_RandomPairsBelow(count_, int64_t(count_) * 8, [items](uint32_t a, uint32_t b) {
    const RValue t = items[a];
    items[a] = items[b];
    items[b] = t;
  });
}

void CDS_List::Copy(const CDS_List* source) {
  if (source == nullptr) {
    Clear();
    return;
  }
  if (source == this) return;
  for (int32_t i = 0; i < capacity_; ++i) {
    bw::RValue_ReleaseIfRef(&items_[i]);
    bw::Ds_DsSetReal0(&items_[i]);
  }
  if (source->capacity_ != capacity_) GrowTo(source->capacity_);
  count_ = source->count_;
  BW_ASSERT(count_ <= capacity_, "a copied list's items fit the capacity it took");
  if (proxy_ == nullptr && source->proxy_ != nullptr) bw::Ds_ProxyEnsure(proxy_, DS_KIND_LIST, this);
  bw::DsProxyRoot root(proxy_);
  for (int32_t i = 0; i < capacity_; ++i) bw::RValue_CopyOver(&items_[i], &source->items_[i]);
}

bool CDS_List::ClearPlain() {
  if (proxy_ != nullptr) return false;
  for (int32_t i = 0; i < count_; ++i)
    if (!ReleasesNothing(&items_[i])) return false;
  // Nothing to release or destroy, so no other container is reached and nothing is locked. The
  // slots past the count hold the real 0 already.
  if (count_ != 0) std::memset(items_, 0, sizeof(RValue) * static_cast<size_t>(count_));
  count_ = 0;
  return true;
}

void CDS_List::Clear() {
  // The lists movers empty before every query hold none or a few instance references.
  if (ClearPlain()) return;
  bw::DsLock hold;
  // A marked item naming this list (directly or through other containers) must not destroy it.
  const bool wasClearing = clearing;
  clearing = true;
  for (int32_t i = 0; i < count_; ++i) {
    RValue* item = &items_[i];
    if ((item->kind & DS_MARKS) != 0) {
      // The nested container may reach back into this list: work on a copy of the item.
      const RValue marked = *item;
      bw::Ds_NestedDestroy(&marked);
    }
    item->kind &= 0x0000ffffu;
    bw::RValue_ReleaseIfRef(item);
    bw::Value_InitUndefined(item);
  }
  // The slots past the count hold the real 0 already.
  if (items_ != nullptr) std::memset(items_, 0, sizeof(RValue) * static_cast<size_t>(count_));
  count_ = 0;
  bw::Ds_ProxyDetach(proxy_);
  clearing = wasClearing;
}

void CDS_List::GCMarkValues(VxObjectBase* by) const {
  for (int32_t i = 0; i < count_; ++i) bw::GC_MarkValue(&items_[i], by);
}
