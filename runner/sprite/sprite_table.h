#pragma once
// The sprite table: every sprite by asset index, a parallel array of the table's own copies of
// their names, and a name map from name to index. Slots are appended and never reused: a deleted
// sprite leaves an empty slot, so an index a script still holds names nothing rather than the
// next sprite made.

#include <cstdint>
#include <vector>

struct CSprite;

namespace bw {
CSprite* Sprite_Get(int32_t index);
bool Sprite_Exists(int32_t index);
const char* Sprite_GetName(int32_t index);  // "<undefined>" for a missing sprite
// Names are matched by their 31-bit hash alone; -1 when absent.
int32_t Sprite_FindByName(const char* name);
int32_t Sprite_Count();  // slots that hold a sprite
void Sprite_CollectIds(std::vector<int32_t>* out);  // appends in ascending order
int32_t Sprite_AddNew();
bool Sprite_Delete(int32_t index);
// Empties the table for a new game data load.
void Sprite_Init();
// Remakes every run-time sprite's textures and frame entries from its bitmaps once the device
// exists.
void Sprite_InitTextures();
// At shutdown: frees every sprite and name (the name map is left as it is).
void Sprite_FreeAll();

int32_t Sprite_TableSize();        // slots, used or not
void* const* Sprite_TableSlots();  // for the handle readers

// Slot making for the loaders and the run-time entries.
// Appends a slot holding `sprite` (owned by the table) named "__newsprite<index>"; the name
// enters the name map at once when `registerName` is set. The sprite's `index` and `name` are
// set. Returns the index.
int32_t Sprite_TableAppendSlot(CSprite* sprite, bool registerName);
// Enters the slot's name into the name map and sets its sprite's `index` and `name` again.
void Sprite_TableRegisterName(int32_t index);
// Takes back the slot appended last (failure path of the run-time adds).
void Sprite_TableDropLastSlot();
// Grows the table to n slots (new slots empty).
void Sprite_TableResize(int32_t n);
// Puts an owned sprite in an existing slot with a copy of `name` as its name (a name already in
// that slot is removed from the map and freed first); the name enters the map.
void Sprite_TableFill(int32_t index, CSprite* sprite, const char* name);

// Puts an owned sprite in an empty slot; the slot keeps its name.
void Sprite_TablePlace(int32_t index, CSprite* sprite);

// Test support: places a caller's sprite (not owned by the table) in a slot, growing the
// table; and empties the table.
void Sprite_TablePut(int32_t index, CSprite* sprite);
void Sprite_TableClear();
}  // namespace bw
