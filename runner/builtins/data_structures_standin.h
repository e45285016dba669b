#pragma once
// Stand-in until runner/builtins builds the data-structure built-ins: the release-mode switch
// that chooses between the two forms of ds_grid_set and ds_grid_get, none of them registered
// yet; the ds_map and ds_list tables, in which every async_load map and every JSON map tree is
// built (maps keyed by value: texts by their bytes, numbers by their value; a nested map or list
// is held as a real index whose kind word carries bit 31 (ds_map) or bit 30 (ds_list);
// destroying a container destroys the containers marked inside it; all table access happens
// under "DsMutex"); a grid table just large enough for load_csv; the handle check; and the
// runtime hook entries through which io reaches them.

#include <cstdarg>
#include <cstdint>
#include <vector>

#include "runner/io/ds_access.h"
#include "runner/value/rvalue.h"

void DataStructures_SetReleaseMode(bool release);

constexpr uint32_t DS_MARK_MAP = bw::ds_access::kMarkMap;
constexpr uint32_t DS_MARK_LIST = bw::ds_access::kMarkList;

class CDS_Dictionary {
 public:
  struct Entry {
    RValue key;
    RValue value;
  };
  CDS_Dictionary();  // empty, 256 buckets
  ~CDS_Dictionary();
  CDS_Dictionary(const CDS_Dictionary&) = delete;
  CDS_Dictionary& operator=(const CDS_Dictionary&) = delete;

  // Copies of key and value; false when the key is present (the first value stays).
  bool Add(const RValue* key, const RValue* value);
  // key -> the text when one is given, else key -> the real; nothing when the key is present.
  bool AddKeyValue(const char* key, double real, const char* text);
  void Clear();
  const RValue* Find(const RValue* key) const;
  const RValue* FindText(const char* key) const;
  // Walk in bucket order: the first entry, then the one after the entry with `key`.
  const Entry* FirstEntry() const;
  const Entry* NextEntry(const RValue* key) const;
  int32_t Size() const { return size_; }

 private:
  std::vector<Entry>* buckets_;
  int32_t size_ = 0;
};

class CDS_List {
 public:
  CDS_List() = default;
  ~CDS_List();
  CDS_List(const CDS_List&) = delete;
  CDS_List& operator=(const CDS_List&) = delete;
  void Add(const RValue* value);  // appends a copy
  void Clear();
  int32_t Size() const { return static_cast<int32_t>(values_.size()); }
  const RValue* At(int32_t i) const;

 private:
  std::vector<RValue> values_;
};

// Scoped hold of "DsMutex" (made on first use).
class DsMutexGuard {
 public:
  DsMutexGuard();
  ~DsMutexGuard();
  DsMutexGuard(const DsMutexGuard&) = delete;
  DsMutexGuard& operator=(const DsMutexGuard&) = delete;
};

CDS_Dictionary* DsMap_Get(int32_t index);
CDS_List* DsList_Get(int32_t index);
// count triples {const char* key, double real, const char* text-or-null}.
int32_t DsMap_CreateFromTriples(int32_t count, ...);
int32_t DsMap_CreateFromTripleList(int32_t count, va_list triples);
void DsMap_Destroy(int32_t index);
void DsList_Destroy(int32_t index);
// Destroys every data structure.
void Ds_FreeAll();
namespace bw {
// A new empty map or list in the first free slot; its index.
int32_t DsMap_Create();
int32_t DsList_Create();
// Test support: live maps and one key's value.
int32_t SeamDsMap_LiveCount();
bool SeamDsMap_Find(int32_t index, const char* key, double* real, const char** text);

// A new ds_grid of strings-or-reals; cells start as the real 0. SetString stores a copy of the
// text in a cell inside the grid.
int32_t DsGrid_Create(int32_t width, int32_t height);
void DsGrid_SetString(int32_t grid, int32_t x, int32_t y, const char* text);

// Sets the data-structure entries of the runtime hook table.
void Builtins_FillRuntimeHooks();
}  // namespace bw

// Whether a handle of the type names a live thing: ds_map and ds_list handles are live while
// their table slot holds one; the other data structures have no tables yet; other runtime
// handles are taken as valid for non-negative indexes.
bool Handle_IsValid(uint32_t typeCode, int32_t index);
