#pragma once
// The data structures (ds_map, ds_list, ds_grid) by index, as the folders that hand io's work to
// the game reach them: JSON trees, asynchronous events' maps, dialogs' answers, extensions' maps.

#include <cstdint>

struct RValue;

namespace bw::ds_access {

// A nested map or list is held as a real index whose kind word carries one of these bits.
constexpr uint32_t kMarkMap = 0x80000000u;
constexpr uint32_t kMarkList = 0x40000000u;

// Scoped hold of "DsMutex" (recursive).
class Hold {
 public:
  Hold();
  ~Hold();
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
};

int32_t MapCreate();
int32_t ListCreate();
// count triples {const char* key, double real, const char* text-or-null}.
int32_t MapFromTriples(int32_t count, ...);
bool MapExists(int32_t map);
bool ListExists(int32_t list);
bool MapAdd(int32_t map, const RValue* key, const RValue* value);
void ListAdd(int32_t list, const RValue* value);
// A copy of the value stored under the text key into *out; false (out untouched) when none.
bool MapFind(int32_t map, const char* key, RValue* out);
void MapDestroy(int32_t map);
void ListDestroy(int32_t list);
void MapForEach(int32_t map, void (*fn)(void* user, const RValue* key, const RValue* value),
                void* user);
void ListForEach(int32_t list, void (*fn)(void* user, int32_t i, const RValue* value), void* user);
int32_t GridCreate(int32_t width, int32_t height);
void GridSetString(int32_t grid, int32_t x, int32_t y, const char* text);
bool HandleIsValid(uint32_t typeCode, int32_t index);

}  // namespace bw::ds_access
