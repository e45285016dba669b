#pragma once
// The sprite table: sprites by index with their names, as the asset built-ins, drawing and
// collisions reach them.

#include <cstdint>
#include <vector>

struct CSprite;

CSprite* Sprite_Get(int32_t index);
namespace bw {
void SpriteTable_Put(int32_t index, CSprite* sprite);  // test support
void SpriteTable_Clear();
}  // namespace bw

// Slots the table made are owned by it; SpriteTable_Put places a caller's sprite without giving
// it up.
bool Sprite_Exists(int32_t index);
const char* Sprite_GetName(int32_t index);  // "<undefined>" for a missing sprite
int32_t Sprite_FindByName(const char* name);
void Sprite_ListIds(std::vector<int32_t>* out);
int32_t Sprite_AddNew();
// Loads an image file (PNG, JPEG or GIF; save area first, then the game's files) as a new sprite.
int32_t Sprite_AddFromFile(const char* name, int32_t frames, bool removeBackground, bool smooth,
                           int32_t xOrigin, int32_t yOrigin);
// The same, finished by an asynchronous image-loaded event (subtype 60); -1 for a null name.
int32_t Sprite_AddFromFileExt(const char* name, int32_t frames, int32_t xOrigin, int32_t yOrigin,
                              bool prefetch);
bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool removeBackground,
                    bool smooth, int32_t xOrigin, int32_t yOrigin);
int32_t Sprite_Duplicate(int32_t index);
bool Sprite_Delete(int32_t index);
namespace bw {
int32_t SpriteTable_Size();            // slots, used or not
void* const* SpriteTable_Slots();      // for the handle readers
}  // namespace bw
