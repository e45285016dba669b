// io's reach into the data structures through the runtime hook table (see ds_access.h).
#include "runner/io/ds_access.h"

#include <cstdarg>

#include "runner/value/runtime_hooks.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/shared_string.h"

namespace bw::ds_access {

// The lock entry may be missing, and then a Hold does nothing. Lock and unlock are tested
// separately, so the table has to fill both or neither and stay unchanged while a Hold lives.
Hold::Hold() {
  if (Runtime_Hooks().dsLock != nullptr) Runtime_Hooks().dsLock();
}

Hold::~Hold() {
  if (Runtime_Hooks().dsUnlock != nullptr) Runtime_Hooks().dsUnlock();
}

// With the entry unfilled the answer is -1, which callers can tell from a real id such as 0.
int32_t MapCreate() {
  return Runtime_Hooks().dsMapCreate != nullptr ? Runtime_Hooks().dsMapCreate() : -1;
}

int32_t ListCreate() {
  return Runtime_Hooks().dsListCreate != nullptr ? Runtime_Hooks().dsListCreate() : -1;
}

// The count is of triples, not of arguments: each is a key, a double and a text, and a null text
// makes the number the value. "n", 3.0, nullptr stores 3. The number must be written as a double,
// since a plain 3 passes through the ellipsis as an int.
int32_t MapFromTriples(int32_t count, ...) {
  if (Runtime_Hooks().dsMapCreateFromTriples == nullptr) return -1;
  va_list triples;
  va_start(triples, count);
  const int32_t map = Runtime_Hooks().dsMapCreateFromTriples(count, triples);
  va_end(triples);
  return map;
}

bool MapExists(int32_t map) {
  return Runtime_Hooks().dsMapExists != nullptr && Runtime_Hooks().dsMapExists(map);
}

bool ListExists(int32_t list) {
  return Runtime_Hooks().dsListExists != nullptr && Runtime_Hooks().dsListExists(list);
}

bool MapAdd(int32_t map, const RValue* key, const RValue* value) {
  return Runtime_Hooks().dsMapAdd != nullptr && Runtime_Hooks().dsMapAdd(map, key, value);
}

void ListAdd(int32_t list, const RValue* value) {
  if (Runtime_Hooks().dsListAdd != nullptr) Runtime_Hooks().dsListAdd(list, value);
}

// On a miss the caller's value is left as it was. On a hit it is overwritten without being
// released, so it must not hold a reference on entry.
bool MapFind(int32_t map, const char* key, RValue* out) {
  if (Runtime_Hooks().dsMapFind == nullptr) return false;
  RValue k;
  k.flags = 0;
  RValue_InitString(&k, key != nullptr ? key : "");
  bool found = false;
  {
    // The hook hands back a pointer, so the copy is finished before the hold ends; after that the
    // map may change or be destroyed.
    Hold hold;
    if (const RValue* v = Runtime_Hooks().dsMapFind(map, &k)) {
      out->flags = 0;
      RValue_CopyInit(out, v);
      found = true;
    }
  }
  // The temporary key string is released on both paths, found or not.
  RValue_ReleaseIfRef(&k);
  return found;
}

void MapDestroy(int32_t map) {
  if (Runtime_Hooks().dsMapDestroy != nullptr) Runtime_Hooks().dsMapDestroy(map);
}

void ListDestroy(int32_t list) {
  if (Runtime_Hooks().dsListDestroy != nullptr) Runtime_Hooks().dsListDestroy(list);
}

void MapForEach(int32_t map, void (*fn)(void* user, const RValue* key, const RValue* value),
                void* user) {
  if (Runtime_Hooks().dsMapForEach != nullptr) Runtime_Hooks().dsMapForEach(map, fn, user);
}

void ListForEach(int32_t list, void (*fn)(void* user, int32_t i, const RValue* value), void* user) {
  if (Runtime_Hooks().dsListForEach != nullptr) Runtime_Hooks().dsListForEach(list, fn, user);
}

int32_t GridCreate(int32_t width, int32_t height) {
  return Runtime_Hooks().dsGridCreate != nullptr ? Runtime_Hooks().dsGridCreate(width, height)
                                                 : -1;
}

void GridSetString(int32_t grid, int32_t x, int32_t y, const char* text) {
  if (Runtime_Hooks().dsGridSetString != nullptr)
    Runtime_Hooks().dsGridSetString(grid, x, y, text);
}

bool HandleIsValid(uint32_t typeCode, int32_t index) {
  return Runtime_Hooks().handleIsValid != nullptr && Runtime_Hooks().handleIsValid(typeCode, index);
}

}  // namespace bw::ds_access
