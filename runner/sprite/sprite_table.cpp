// The sprite table (sprite_table.h): the slots, the names and the name map, and the slot making
// of the loaders. Main thread only. Invariants: count is the length of sprites, names and
// borrowed alike; a slot's name, when not null, is the table's own malloc'd copy, and the
// sprite in the slot points at that copy; the name map holds only names of live slots.
#include "runner/sprite/sprite_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runner/graphics/texture_load_manager.h"
#include "runner/sprite/skeleton_page_requests.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_chunk.h"
#include "runner/value/memory/name_map.h"

namespace bw {
namespace {

// The slots every bounding box and collision test looks a sprite up in, as plain data at
// namespace scope: a lookup loads them directly, without the first-use guard of a function-local
// static, and they are valid (empty) before any code runs.
struct SpriteSlots {
  int32_t count;
  CSprite** sprites;  // by index, null for an empty slot
};
constinit SpriteSlots g_slots{0, nullptr};

struct SpriteTable {
  int32_t& count = g_slots.count;
  CSprite**& sprites = g_slots.sprites;
  char** names = nullptr;       // the table's copies, null for none
  std::vector<bool> borrowed;   // slots placed by test support, never deleted here
  NameMap nameMap;
};

SpriteTable& T() {
  static SpriteTable table;
  return table;
}

char* CopyName(const char* name) {
  const size_t n = std::strlen(name) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  std::memcpy(copy, name, n);
  return copy;
}

// Copies both arrays into new ones of n slots: one append costs a copy of the table, paid once
// per sprite made at run time.
void Resize(int32_t n) {
  SpriteTable& t = T();
  auto** sprites = n > 0 ? new CSprite*[n]() : nullptr;
  auto** names = n > 0 ? new char*[n]() : nullptr;
  for (int32_t i = 0; i < t.count && i < n; ++i) {
    sprites[i] = t.sprites[i];
    names[i] = t.names[i];
  }
  delete[] t.sprites;
  delete[] t.names;
  t.sprites = sprites;
  t.names = names;
  t.borrowed.resize(static_cast<size_t>(n > 0 ? n : 0), false);
  t.count = n;
}

// Removes the slot's name from the map and frees it.
void ForgetName(int32_t index) {
  SpriteTable& t = T();
  if (t.names[index] == nullptr) return;
  t.nameMap.Remove(t.names[index]);
  std::free(t.names[index]);
  t.names[index] = nullptr;
}

void DeleteSprite(int32_t index) {
  SpriteTable& t = T();
  if (t.sprites[index] != nullptr && !t.borrowed[index]) delete t.sprites[index];
  t.sprites[index] = nullptr;
  t.borrowed[index] = false;
}

void Empty() {
  SpriteTable& t = T();
  for (int32_t i = 0; i < t.count; ++i) {
    DeleteSprite(i);
    std::free(t.names[i]);
  }
  delete[] t.sprites;
  delete[] t.names;
  t.sprites = nullptr;
  t.names = nullptr;
  t.borrowed.clear();
  t.count = 0;
}

}  // namespace
}  // namespace bw

CSprite* bw::Sprite_Get(int32_t index) {
  const bw::SpriteSlots& t = bw::g_slots;
  return index >= 0 && index < t.count ? t.sprites[index] : nullptr;
}

bool bw::Sprite_Exists(int32_t index) { return Sprite_Get(index) != nullptr; }

const char* bw::Sprite_GetName(int32_t index) {
  const bw::SpriteTable& t = bw::T();
  if (Sprite_Get(index) == nullptr || t.names[index] == nullptr) return "<undefined>";
  return t.names[index];
}

int32_t bw::Sprite_FindByName(const char* name) {
  if (name == nullptr) return -1;
  const NameMap::Entry* e = bw::T().nameMap.FindByHash(NameMap::Hash(name));
  return e != nullptr ? e->value : -1;
}

int32_t bw::Sprite_Count() {
  const bw::SpriteTable& t = bw::T();
  int32_t n = 0;
  for (int32_t i = 0; i < t.count; ++i) n += t.sprites[i] != nullptr;
  return n;
}

void bw::Sprite_CollectIds(std::vector<int32_t>* out) {
  const bw::SpriteTable& t = bw::T();
  for (int32_t i = 0; i < t.count; ++i)
    if (t.sprites[i] != nullptr) out->push_back(i);
}

int32_t bw::Sprite_AddNew() { return bw::Sprite_TableAppendSlot(new CSprite(), true); }

// The slot stays, empty, and its name leaves the map; image requests still on their way to the
// sprite are cancelled first, so none lands in a freed record.
bool bw::Sprite_Delete(int32_t index) {
  if (Sprite_Get(index) == nullptr) return false;
  if (TextureLoadManager* m = bw::Graphics_TextureLoaderGet()) m->CancelImageRequests(index);
  bw::DeleteSprite(index);
  bw::ForgetName(index);
  return true;
}

void bw::Sprite_Init() {
  bw::Empty();
  bw::Sprite_ChunkFreeFrameArrays();
  bw::T().nameMap.Clear();
}

void bw::Sprite_InitTextures() {
  const bw::SpriteTable& t = bw::T();
  for (int32_t i = 0; i < t.count; ++i) {
    CSprite* s = t.sprites[i];
    if (s == nullptr || s->bitmapCount == 0) continue;
    s->MakeTexturesFromBitmaps(false);
    s->MakeFrameEntriesFromBitmaps();
  }
}

void bw::Sprite_FreeAll() {
  bw::SpriteTable& t = bw::T();
  for (int32_t i = 0; i < t.count; ++i) {
    std::free(t.names[i]);
    t.names[i] = nullptr;
    if (t.sprites[i] != nullptr && !t.borrowed[i]) t.sprites[i]->FreeTextures();
  }
  bw::Empty();
  bw::Sprite_ChunkFreeFrameArrays();
  // Every name the map referred to is gone: the map is emptied with them rather than left
  // pointing at freed texts.
  t.nameMap.Clear();
}

namespace bw {

int32_t Sprite_TableSize() { return T().count; }
void* const* Sprite_TableSlots() { return reinterpret_cast<void* const*>(T().sprites); }

int32_t Sprite_TableAppendSlot(CSprite* sprite, bool registerName) {
  SpriteTable& t = T();
  const int32_t index = t.count;
  Resize(index + 1);
  char text[256];
  std::snprintf(text, sizeof text, "__newsprite%d", index);
  t.names[index] = CopyName(text);
  t.sprites[index] = sprite;
  sprite->index = index;
  sprite->name = t.names[index];
  if (registerName) t.nameMap.Insert(t.names[index], index);
  return index;
}

void Sprite_TableRegisterName(int32_t index) {
  SpriteTable& t = T();
  if (index < 0 || index >= t.count) return;
  if (t.names[index] != nullptr) t.nameMap.Insert(t.names[index], index);
  if (CSprite* s = t.sprites[index]) {
    s->index = index;
    s->name = t.names[index];
  }
}

void Sprite_TableDropLastSlot() {
  SpriteTable& t = T();
  if (t.count == 0) return;
  DeleteSprite(t.count - 1);
  ForgetName(t.count - 1);
  Resize(t.count - 1);
}

void Sprite_TableResize(int32_t n) {
  if (n > T().count) Resize(n);
}

void Sprite_TableFill(int32_t index, CSprite* sprite, const char* name) {
  SpriteTable& t = T();
  if (index < 0 || index >= t.count) return;
  DeleteSprite(index);
  ForgetName(index);
  t.sprites[index] = sprite;
  if (name != nullptr) {
    t.names[index] = CopyName(name);
    t.nameMap.Insert(t.names[index], index);
  }
  sprite->index = index;
  sprite->name = t.names[index];
}

void Sprite_TablePlace(int32_t index, CSprite* sprite) {
  SpriteTable& t = T();
  if (index < 0 || index >= t.count) return;
  DeleteSprite(index);
  t.sprites[index] = sprite;
  sprite->index = index;
  sprite->name = t.names[index];
}

void Sprite_TablePut(int32_t index, CSprite* sprite) {
  SpriteTable& t = T();
  if (index < 0) return;
  if (index >= t.count) Resize(index + 1);
  DeleteSprite(index);
  const char* keep = sprite != nullptr ? sprite->name : nullptr;
  char* copy = keep != nullptr ? CopyName(keep) : nullptr;
  ForgetName(index);
  t.sprites[index] = sprite;
  t.borrowed[index] = sprite != nullptr;
  if (sprite == nullptr) {
    std::free(copy);
    return;
  }
  t.names[index] = copy;
  if (copy != nullptr) t.nameMap.Insert(copy, index);
  sprite->index = index;
  sprite->name = copy;
}

void Sprite_TableClear() { Sprite_Init(); }

namespace {
// The texture loader below hands image requests to their sprites and takes the fallback sprite's
// texture through its hook table: filled as soon as the sprites' code is part of the program.
const bool g_textureHooksFilled = [] {
  TextureSpriteHooks& h = Graphics_TextureSpriteHooks();
  h.firstFrameTexture = [](int32_t sprite, int32_t* texture) {
    const CSprite* s = Sprite_Get(sprite);
    if (s == nullptr) return false;
    *texture = s->frameCount > 0 ? s->GetFrameTexture(0).TextureIndex() : -1;
    return true;
  };
  h.freeSkeletonRequest = &Sprite_SkeletonLoadFreeRequest;
  return true;
}();
}  // namespace
}  // namespace bw
