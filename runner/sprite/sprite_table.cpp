#include "runner/sprite/sprite_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "runner/graphics/texture_load_manager.h"
#include "runner/io/async_request.h"
#include "runner/io/file_sandbox.h"
#include "runner/io/http_requests.h"
#include "runner/builtins/ds_services.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_image_requests.h"
#include "runner/sprite/sprite_web_load.h"

namespace bw::sprite_table_detail {
std::vector<CSprite*> g_sprites;  // by sprite index, null for a free slot
std::vector<bool> g_spriteOwned;  // the table made the slot's sprite and deletes it
std::vector<std::unique_ptr<std::string>> g_spriteNames;  // stable copies the sprites point at
std::unordered_map<std::string, int32_t> g_spriteNameMap;

void SpriteName_Set(int32_t index, const char* name) {
  auto& slot = g_spriteNames[index];
  if (slot) {
    auto it = g_spriteNameMap.find(*slot);
    if (it != g_spriteNameMap.end() && it->second == index) g_spriteNameMap.erase(it);
    slot.reset();
  }
  if (name != nullptr) {
    slot = std::make_unique<std::string>(name);
    g_spriteNameMap.emplace(*slot, index);
  }
  if (g_sprites[index]) g_sprites[index]->name = slot ? slot->c_str() : nullptr;
}

// Puts a sprite in a slot (growing the table), keeping the name it carries.
void SpriteSlot_Set(int32_t index, CSprite* sprite, bool owned) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= g_sprites.size()) {
    g_sprites.resize(index + 1, nullptr);
    g_spriteOwned.resize(index + 1, false);
    g_spriteNames.resize(index + 1);
  }
  if (g_spriteOwned[index] && g_sprites[index] != sprite) delete g_sprites[index];
  g_sprites[index] = sprite;
  g_spriteOwned[index] = owned;
  if (sprite) {
    sprite->index = index;
    std::string keep = sprite->name ? sprite->name : "";
    SpriteName_Set(index, sprite->name ? keep.c_str() : nullptr);
  } else {
    SpriteName_Set(index, nullptr);
  }
}
}  // namespace bw::sprite_table_detail

CSprite* Sprite_Get(int32_t index) {
  auto& t = bw::sprite_table_detail::g_sprites;
  return index >= 0 && static_cast<size_t>(index) < t.size() ? t[index] : nullptr;
}
namespace bw {
void SpriteTable_Put(int32_t index, CSprite* sprite) {
  sprite_table_detail::SpriteSlot_Set(index, sprite, false);
}
void SpriteTable_Clear() {
  using namespace sprite_table_detail;
  for (size_t i = 0; i < g_sprites.size(); ++i)
    if (g_spriteOwned[i]) delete g_sprites[i];
  g_sprites.clear();
  g_spriteOwned.clear();
  g_spriteNames.clear();
  g_spriteNameMap.clear();
}
}  // namespace bw

namespace bw::sprite_table_detail {

// The whole image file, from the save area first, then the game's own files.
enum class ImageRead { Ok, Missing, Undecodable };
ImageRead ReadImage(const char* name, CBitmap32* out) {
  if (name == nullptr || *name == '\0') return ImageRead::Missing;
  int32_t size = 0;
  uint8_t* data = nullptr;
  if (LoadSave_SaveFileExists(name)) data = LoadSave_ReadSaveFile(name, &size);
  else if (LoadSave_BundleFileExists(name)) data = LoadSave_ReadBundleFile(name, &size);
  else return ImageRead::Missing;
  const bool ok = data != nullptr && size > 0 && Image_Decode(data, static_cast<size_t>(size), out);
  std::free(data);
  return ok ? ImageRead::Ok : ImageRead::Undecodable;
}
bool ReadImageFile(const char* name, CBitmap32* out) { return ReadImage(name, out) == ImageRead::Ok; }

bool IsWebAddress(const char* name) {
  return std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0;
}

int32_t AppendSlot(CSprite* sprite, bool registerName) {
  const int32_t index = static_cast<int32_t>(g_sprites.size());
  char text[256];
  std::snprintf(text, sizeof text, "__newsprite%d", index);
  SpriteSlot_Set(index, sprite, true);
  if (registerName) SpriteName_Set(index, text);
  return index;
}

}  // namespace bw::sprite_table_detail

namespace stbl = bw::sprite_table_detail;

bool Sprite_Exists(int32_t index) { return Sprite_Get(index) != nullptr; }

const char* Sprite_GetName(int32_t index) {
  const CSprite* s = Sprite_Get(index);
  return s && s->name ? s->name : "<undefined>";
}

int32_t Sprite_FindByName(const char* name) {
  if (name == nullptr) return -1;
  auto it = stbl::g_spriteNameMap.find(name);
  return it == stbl::g_spriteNameMap.end() ? -1 : it->second;
}

void Sprite_ListIds(std::vector<int32_t>* out) {
  for (size_t i = 0; i < stbl::g_sprites.size(); ++i)
    if (stbl::g_sprites[i]) out->push_back(static_cast<int32_t>(i));
}

int32_t Sprite_AddNew() { return stbl::AppendSlot(new CSprite(), true); }

int32_t Sprite_AddFromFile(const char* name, int32_t frames, bool removeBackground, bool smooth,
                           int32_t xOrigin, int32_t yOrigin) {
  if (name == nullptr) return -1;
  if (stbl::IsWebAddress(name))
    return Sprite_AddFromWeb(name, frames, removeBackground, smooth, xOrigin, yOrigin);
  CBitmap32 image;
  if (!stbl::ReadImageFile(name, &image)) return -1;
  auto* sprite = new CSprite();
  sprite->LoadFromBitmap(image, frames, removeBackground, smooth, xOrigin, yOrigin,
                         !removeBackground);
  return stbl::AppendSlot(sprite, true);
}

// The image-loaded event (asynchronous subtype 60) of a load that could not start.
namespace bw::sprite_table_detail {
void PostLoadFailed(const char* name, double status) {
  const int32_t map = DsMap_CreateFromTriples(4, "filename", 0.0, name, "id", -1.0, nullptr, "http_status",
                                              0.0, nullptr, "status", status, nullptr);
  Async_PostEvent(map, 60);
}

// Takes back the slot appended last (the table's count goes back by one).
void DropLastSlot() {
  if (g_sprites.empty()) return;
  SpriteSlot_Set(static_cast<int32_t>(g_sprites.size() - 1), nullptr, false);
  g_sprites.pop_back();
  g_spriteOwned.pop_back();
  g_spriteNames.pop_back();
}
}  // namespace bw::sprite_table_detail

// The sprite is made empty at once and filled by a sprite image request of the loading manager,
// which posts the image-loaded event ("status" 0 when built). A local file in neither area
// posts "status" -3 here and gives -1.
int32_t Sprite_AddFromFileExt(const char* name, int32_t frames, int32_t xOrigin, int32_t yOrigin,
                              bool prefetch) {
  if (name == nullptr) return -1;
  if (frames == 0) frames = 1;
  auto* sprite = new CSprite();
  sprite->frameCount = 0;
  const int32_t index = stbl::AppendSlot(sprite, false);
  TextureLoadManager* m = TextureLoader_Get();
  if (stbl::IsWebAddress(name) && m != nullptr) {
    auto* request = new SpriteImageRequest(name, index, frames, xOrigin, yOrigin, prefetch);
    m->ProcessImageRequest(request, true);
    LoadSave_HttpGet(name, Sprite_OnHttpImageRequest, SpriteRequestId_Free, new int32_t(request->id),
                     bw::Http_ConnectTimeout());
  } else {
    const bool inSave = LoadSave_SaveFileExists(name);
    if (!inSave && !LoadSave_BundleFileExists(name)) {
      stbl::PostLoadFailed(name, -3.0);
      stbl::DropLastSlot();
      return -1;
    }
    if (!sprite->LoadFromFileAsync(name, frames, xOrigin, yOrigin, prefetch, !inSave)) {
      stbl::PostLoadFailed(name, -4.0);
      stbl::DropLastSlot();
      return -1;
    }
  }
  char text[256];
  std::snprintf(text, sizeof text, "__newsprite%d", index);
  stbl::SpriteName_Set(index, text);
  return index;
}

bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool removeBackground,
                    bool smooth, int32_t xOrigin, int32_t yOrigin) {
  if (index < 0 || static_cast<size_t>(index) >= stbl::g_sprites.size() || name == nullptr)
    return false;
  CBitmap32 image;
  if (!stbl::ReadImageFile(name, &image)) return false;
  CSprite* sprite = stbl::g_sprites[index];
  if (sprite == nullptr) {
    sprite = new CSprite();
    std::string keep = stbl::g_spriteNames[index] ? *stbl::g_spriteNames[index] : "";
    stbl::SpriteSlot_Set(index, sprite, true);
    char text[256];
    std::snprintf(text, sizeof text, "__newsprite%d", index);
    stbl::SpriteName_Set(index, keep.empty() ? text : keep.c_str());
  }
  sprite->LoadFromBitmap(image, frames, removeBackground, smooth, xOrigin, yOrigin,
                         !removeBackground);
  return true;
}

int32_t Sprite_Duplicate(int32_t index) {
  const CSprite* source = Sprite_Get(index);
  if (source == nullptr) return -1;
  auto* copy = new CSprite();
  copy->Assign(source);
  return stbl::AppendSlot(copy, true);
}

bool Sprite_Delete(int32_t index) {
  if (Sprite_Get(index) == nullptr) return false;
  if (TextureLoadManager* m = TextureLoader_Get()) m->CancelImageRequests(index);
  stbl::SpriteSlot_Set(index, nullptr, false);
  return true;
}

namespace bw {
int32_t SpriteTable_Size() { return static_cast<int32_t>(stbl::g_sprites.size()); }
void* const* SpriteTable_Slots() {
  return reinterpret_cast<void* const*>(stbl::g_sprites.data());
}
}  // namespace bw
