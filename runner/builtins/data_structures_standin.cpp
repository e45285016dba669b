// Stand-in until runner/builtins builds the data-structure built-ins (see
// data_structures_standin.h).
#include "runner/builtins/data_structures_standin.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "runner/io/mutex.h"
#include "runner/value/runtime_hooks.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/shared_string.h"

void DataStructures_SetReleaseMode(bool) {}

namespace bw::data_structures_standin_detail {

// The bucket count is fixed: the constructor's array, the modulo in BucketOf and the loops over
// the buckets all rely on this one number, and a fuller map only gets longer buckets.
constexpr int32_t kBuckets = 256;

// A container's index in its table is its handle. A null slot is free and is given out again, so
// an old index may later name a different container.
std::vector<CDS_Dictionary*> g_maps;
std::vector<CDS_List*> g_lists;

// The mutex has to be one that a thread may lock again while holding it: dsMapAdd, for one, takes
// a guard and then calls DsMap_Get, which takes another.
Mutex* DsMutex() {
  // Made on first use; start-up makes it on the main thread before any worker needs it.
  static Mutex* m = new Mutex("DsMutex");
  return m;
}

double NumberOf(const RValue& v) {
  switch (v.Kind()) {
    case KIND_INT32: return v.i32;
    case KIND_INT64: return static_cast<double>(v.i64);
    default: return v.real;
  }
}

// Numbers match by value whatever their kind, so int32 1, int64 1 and real 1.0 are one key; a
// number and a text never match, so 1 and "1" are two.
bool KeysEqual(const RValue& a, const RValue& b) {
  const uint32_t ka = a.Kind(), kb = b.Kind();
  if (ka == KIND_STRING && kb == KIND_STRING) {
    const char* ta = StringText(&a);
    const char* tb = StringText(&b);
    const uint32_t la = ta ? StringLength(a.str) : 0, lb = tb ? StringLength(b.str) : 0;
    return la == lb && (la == 0 || std::memcmp(ta, tb, la) == 0);
  }
  if (bw::KindIsNumberLike(ka) && bw::KindIsNumberLike(kb)) return NumberOf(a) == NumberOf(b);
  return ka == kb && a.i64 == b.i64;
}

// Keys that KeysEqual calls equal must land in the same bucket, or Add would store duplicates and
// Find would miss them. That is why numbers are hashed as doubles and texts by their bytes. The
// hash is 32-bit FNV-1a.
uint32_t BucketOf(const RValue& key) {
  uint32_t h = 2166136261u;
  auto mix = [&h](const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 16777619u;
  };
  if (key.Kind() == KIND_STRING) {
    if (const char* t = StringText(&key)) mix(t, StringLength(key.str));
  } else if (bw::KindIsNumberLike(key.Kind())) {
    double d = NumberOf(key);
    if (d == 0) d = 0;  // one bucket for 0 and -0
    mix(&d, sizeof d);
  } else {
    mix(&key.i64, sizeof key.i64);
  }
  return h % kBuckets;
}

// A nested container marked in the value is destroyed with its holder.
void DestroyMarked(const RValue& v) {
  // Kind() gives KIND_REAL even when a mark bit is set, so the marks are tested on the raw kind
  // word; the real is then the index of the nested container.
  if (v.Kind() != KIND_REAL) return;
  if ((v.kind & DS_MARK_MAP) != 0) DsMap_Destroy(static_cast<int32_t>(v.real));
  if ((v.kind & DS_MARK_LIST) != 0) DsList_Destroy(static_cast<int32_t>(v.real));
}

// Gives the lowest free slot, or grows the table by 16: with 16 slots all taken it returns 16 and
// the table becomes 32 long. The slot is not reserved, so the caller holds DsMutex until it has
// stored its pointer there.
template <class T>
int32_t FirstFree(std::vector<T*>& table) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i] == nullptr) return static_cast<int32_t>(i);
  }
  const int32_t index = static_cast<int32_t>(table.size());
  table.resize(table.size() + 16, nullptr);
  return index;
}

template <class T>
T* Slot(std::vector<T*>& table, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < table.size() ? table[index] : nullptr;
}

}  // namespace bw::data_structures_standin_detail

namespace dsd = bw::data_structures_standin_detail;

CDS_Dictionary::CDS_Dictionary() : buckets_(new std::vector<Entry>[dsd::kBuckets]) {}

CDS_Dictionary::~CDS_Dictionary() {
  Clear();
  delete[] buckets_;
}

bool CDS_Dictionary::Add(const RValue* key, const RValue* value) {
  std::vector<Entry>& bucket = buckets_[dsd::BucketOf(*key)];
  for (const Entry& e : bucket) {
    if (dsd::KeysEqual(e.key, *key)) return false;
  }
  // The entry takes its own references to key and value and hands them to the bucket, so e is not
  // released here. push_back can move the bucket's entries, so pointers from Find or FirstEntry
  // hold only until the map next changes.
  Entry e;
  e.key.flags = e.value.flags = 0;
  RValue_CopyInit(&e.key, key);
  RValue_CopyInit(&e.value, value);
  bucket.push_back(e);
  ++size_;
  return true;
}

bool CDS_Dictionary::AddKeyValue(const char* key, double real, const char* text) {
  RValue k, v;
  k.flags = v.flags = 0;
  RValue_InitString(&k, key != nullptr ? key : "");
  if (text != nullptr) {
    RValue_InitString(&v, text);
  } else {
    RValue_InitReal(&v, real);
  }
  const bool added = Add(&k, &v);
  RValue_ReleaseIfRef(&k);
  RValue_ReleaseIfRef(&v);
  return added;
}

void CDS_Dictionary::Clear() {
  for (int32_t b = 0; b < dsd::kBuckets; ++b) {
    std::vector<Entry> bucket;
    // Each bucket is emptied before its values are destroyed, so a nested destroy that comes back
    // to this map cannot alter the vector being walked.
    bucket.swap(buckets_[b]);
    for (Entry& e : bucket) {
      RValue_ReleaseIfRef(&e.key);
      // The mark and the index are read from the value, so this comes before its release.
      dsd::DestroyMarked(e.value);
      RValue_ReleaseIfRef(&e.value);
    }
  }
  size_ = 0;
}

const RValue* CDS_Dictionary::Find(const RValue* key) const {
  for (const Entry& e : buckets_[dsd::BucketOf(*key)]) {
    if (dsd::KeysEqual(e.key, *key)) return &e.value;
  }
  return nullptr;
}

const RValue* CDS_Dictionary::FindText(const char* key) const {
  RValue k;
  k.flags = 0;
  RValue_InitString(&k, key != nullptr ? key : "");
  const RValue* found = Find(&k);
  RValue_ReleaseIfRef(&k);
  return found;
}

const CDS_Dictionary::Entry* CDS_Dictionary::FirstEntry() const {
  for (int32_t b = 0; b < dsd::kBuckets; ++b) {
    if (!buckets_[b].empty()) return &buckets_[b].front();
  }
  return nullptr;
}

// The walk keeps no state: the key is hashed again to find its place. With A and B in bucket 3 and
// C in bucket 9, A leads to B, B to C and C to null. A key not in the map gives null as well,
// which ends the walk.
const CDS_Dictionary::Entry* CDS_Dictionary::NextEntry(const RValue* key) const {
  const uint32_t start = dsd::BucketOf(*key);
  const std::vector<Entry>& bucket = buckets_[start];
  for (size_t i = 0; i < bucket.size(); ++i) {
    if (!dsd::KeysEqual(bucket[i].key, *key)) continue;
    if (i + 1 < bucket.size()) return &bucket[i + 1];
    for (int32_t b = static_cast<int32_t>(start) + 1; b < dsd::kBuckets; ++b) {
      if (!buckets_[b].empty()) return &buckets_[b].front();
    }
    return nullptr;
  }
  return nullptr;
}

CDS_List::~CDS_List() { Clear(); }

void CDS_List::Add(const RValue* value) {
  RValue v;
  v.flags = 0;
  RValue_CopyInit(&v, value);
  values_.push_back(v);
}

void CDS_List::Clear() {
  std::vector<RValue> values;
  values.swap(values_);
  for (RValue& v : values) {
    dsd::DestroyMarked(v);
    RValue_ReleaseIfRef(&v);
  }
}

const RValue* CDS_List::At(int32_t i) const {
  return i >= 0 && i < Size() ? &values_[static_cast<size_t>(i)] : nullptr;
}

DsMutexGuard::DsMutexGuard() { dsd::DsMutex()->Lock(); }
DsMutexGuard::~DsMutexGuard() { dsd::DsMutex()->Unlock(); }

// The lock covers only the lookup. A caller that goes on to use the map holds its own DsMutexGuard
// around both, as the hooks below do, so that the map cannot be destroyed in between.
CDS_Dictionary* DsMap_Get(int32_t index) {
  DsMutexGuard hold;
  return dsd::Slot(dsd::g_maps, index);
}

CDS_List* DsList_Get(int32_t index) {
  DsMutexGuard hold;
  return dsd::Slot(dsd::g_lists, index);
}

// Every real must be passed as a double; an int such as 0 in its place would be misread by va_arg.
int32_t DsMap_CreateFromTriples(int32_t count, ...) {
  va_list ap;
  va_start(ap, count);
  const int32_t index = DsMap_CreateFromTripleList(count, ap);
  va_end(ap);
  return index;
}

int32_t DsMap_CreateFromTripleList(int32_t count, va_list triples) {
  // The map is filled without the lock, since no other thread can reach it until it is stored in
  // the table. When a key comes twice, the first value stays.
  auto* map = new CDS_Dictionary;
  for (int32_t i = 0; i < count; ++i) {
    const char* key = va_arg(triples, const char*);
    const double real = va_arg(triples, double);
    const char* text = va_arg(triples, const char*);
    map->AddKeyValue(key, real, text);
  }
  DsMutexGuard hold;
  const int32_t index = dsd::FirstFree(dsd::g_maps);
  dsd::g_maps[static_cast<size_t>(index)] = map;
  return index;
}

void DsMap_Destroy(int32_t index) {
  CDS_Dictionary* map = nullptr;
  {
    DsMutexGuard hold;
    map = dsd::Slot(dsd::g_maps, index);
    if (map == nullptr) return;
    // The slot is free before the nested containers go, so a map marked inside itself ends.
    dsd::g_maps[static_cast<size_t>(index)] = nullptr;
    delete map;
  }
}

void DsList_Destroy(int32_t index) {
  DsMutexGuard hold;
  CDS_List* list = dsd::Slot(dsd::g_lists, index);
  if (list == nullptr) return;
  dsd::g_lists[static_cast<size_t>(index)] = nullptr;
  delete list;
}

void Ds_FreeAll() {
  DsMutexGuard hold;
  // A destroy may already have taken later containers with it; their slots are null by then and
  // are passed over.
  for (size_t i = 0; i < dsd::g_maps.size(); ++i) DsMap_Destroy(static_cast<int32_t>(i));
  for (size_t i = 0; i < dsd::g_lists.size(); ++i) DsList_Destroy(static_cast<int32_t>(i));
  dsd::g_maps.clear();
  dsd::g_lists.clear();
}

namespace bw {

int32_t DsMap_Create() {
  DsMutexGuard hold;
  const int32_t index = dsd::FirstFree(dsd::g_maps);
  dsd::g_maps[static_cast<size_t>(index)] = new CDS_Dictionary;
  return index;
}

int32_t DsList_Create() {
  DsMutexGuard hold;
  const int32_t index = dsd::FirstFree(dsd::g_lists);
  dsd::g_lists[static_cast<size_t>(index)] = new CDS_List;
  return index;
}

int32_t SeamDsMap_LiveCount() {
  DsMutexGuard hold;
  int32_t n = 0;
  for (CDS_Dictionary* m : dsd::g_maps) n += m != nullptr;
  return n;
}

bool SeamDsMap_Find(int32_t index, const char* key, double* real, const char** text) {
  DsMutexGuard hold;
  CDS_Dictionary* m = dsd::Slot(dsd::g_maps, index);
  const RValue* v = m != nullptr ? m->FindText(key) : nullptr;
  if (v == nullptr) return false;
  if (real != nullptr) *real = v->Kind() == KIND_STRING ? 0.0 : dsd::NumberOf(*v);
  // The text points into the map's own string and is not a copy. A key holding a text gives the
  // real 0, a key holding a number gives a null text.
  if (text != nullptr) *text = v->Kind() == KIND_STRING ? StringText(v) : nullptr;
  return true;
}

}  // namespace bw

// A grid table just large enough for load_csv.
namespace bw {
namespace data_structures_standin_grid {
struct Grid {
  int32_t width, height;
  std::vector<std::string> cells;
  std::vector<bool> isText;
};
std::vector<std::unique_ptr<Grid>> g_grids;
}  // namespace data_structures_standin_grid

int32_t DsGrid_Create(int32_t width, int32_t height) {
  using data_structures_standin_grid::Grid;
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  data_structures_standin_grid::g_grids.push_back(std::unique_ptr<Grid>(
      new Grid{width, height, std::vector<std::string>(n), std::vector<bool>(n)}));
  return static_cast<int32_t>(data_structures_standin_grid::g_grids.size() - 1);
}

void DsGrid_SetString(int32_t grid, int32_t x, int32_t y, const char* text) {
  auto& grids = data_structures_standin_grid::g_grids;
  if (grid < 0 || grid >= static_cast<int32_t>(grids.size())) return;
  data_structures_standin_grid::Grid* g = grids[static_cast<size_t>(grid)].get();
  if (x < 0 || y < 0 || x >= g->width || y >= g->height) return;
  // Cells lie row by row: in a grid 4 wide, x 1 and y 2 is cell 2 * 4 + 1 = 9.
  size_t i = static_cast<size_t>(y) * static_cast<size_t>(g->width) + static_cast<size_t>(x);
  g->cells[i] = text ? text : "";
  g->isText[i] = true;
}
}  // namespace bw

bool Handle_IsValid(uint32_t typeCode, int32_t index) {
  uint32_t family = typeCode >> 24;
  // The two exact codes are tested before the family because their top byte is also 0x02, so the
  // family test would refuse them.
  if (typeCode == 0x2000002u) return DsMap_Get(index) != nullptr;
  if (typeCode == 0x2000001u) return DsList_Get(index) != nullptr;
  if (family == 0x02) return false;
  return index >= 0;
}

namespace bw {

void Builtins_FillRuntimeHooks() {
  namespace d = data_structures_standin_detail;
  RuntimeHooks& hooks = Runtime_Hooks();
  hooks.dsLock = [] { d::DsMutex()->Lock(); };
  hooks.dsUnlock = [] { d::DsMutex()->Unlock(); };
  hooks.dsMapCreate = &DsMap_Create;
  hooks.dsListCreate = &DsList_Create;
  hooks.dsMapCreateFromTriples = &DsMap_CreateFromTripleList;
  hooks.dsMapExists = [](int32_t map) { return DsMap_Get(map) != nullptr; };
  hooks.dsListExists = [](int32_t list) { return DsList_Get(list) != nullptr; };
  hooks.dsMapAdd = [](int32_t map, const RValue* key, const RValue* value) {
    DsMutexGuard hold;
    CDS_Dictionary* m = DsMap_Get(map);
    return m != nullptr && m->Add(key, value);
  };
  hooks.dsListAdd = [](int32_t list, const RValue* value) {
    DsMutexGuard hold;
    if (CDS_List* l = DsList_Get(list)) l->Add(value);
  };
  // The pointer leads into the map and the guard ends on return, so a caller that reads through it
  // brackets the call with dsLock and dsUnlock.
  hooks.dsMapFind = [](int32_t map, const RValue* key) -> const RValue* {
    DsMutexGuard hold;
    const CDS_Dictionary* m = DsMap_Get(map);
    return m != nullptr ? m->Find(key) : nullptr;
  };
  hooks.dsMapDestroy = &DsMap_Destroy;
  hooks.dsListDestroy = &DsList_Destroy;
  hooks.dsMapForEach = [](int32_t map,
                          void (*fn)(void* user, const RValue* key, const RValue* value),
                          void* user) {
    DsMutexGuard hold;
    const CDS_Dictionary* m = DsMap_Get(map);
    if (m == nullptr) return;
    // fn runs with the lock held and must not change this map: e points into a bucket, and its key
    // is used to find the next entry.
    for (const CDS_Dictionary::Entry* e = m->FirstEntry(); e != nullptr; e = m->NextEntry(&e->key))
      fn(user, &e->key, &e->value);
  };
  hooks.dsListForEach = [](int32_t list, void (*fn)(void* user, int32_t i, const RValue* value),
                           void* user) {
    DsMutexGuard hold;
    const CDS_List* l = DsList_Get(list);
    if (l == nullptr) return;
    for (int32_t i = 0; i < l->Size(); ++i) fn(user, i, l->At(i));
  };
  hooks.dsGridCreate = &DsGrid_Create;
  hooks.dsGridSetString = &DsGrid_SetString;
  hooks.handleIsValid = &Handle_IsValid;
}

}  // namespace bw
