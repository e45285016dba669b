#pragma once
// What scripts hand the texture built-ins: a texture index or the address of a texture page
// entry in one value (an index is always below the texture table's size, so anything above it is
// an address), and the eight UV values of a page entry that the uvs built-ins return.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

struct TextureEntry;
struct TexturePageEntry;

namespace bw {

struct ResolvedTexture {
  int32_t texture = -1;  // a texture ready to draw; -1 none
  bool pageEntry = false;  // the argument was a page entry's address
  const TexturePageEntry* entry = nullptr;  // that entry, when it was
};

// Argument `index` read as a number or pointer: a texture index that is ready (a load is queued
// when it is not); -1 or another index below the table's size gives none; a pointer value above
// it is a page entry, whose page texture is used when it is ready. Only pointer values are taken
// as addresses: a number a script computed is never followed into memory.
ResolvedTexture Draw_TextureArgumentResolve(const RValue* args, int index);
// The page entry that argument `index` names, or null when it names none (the same rules).
const TexturePageEntry* Draw_TextureArgumentPageEntry(const RValue* args, int index);

// The page entry's copy (entries inside the game data file need not be aligned).
TexturePageEntry Draw_PageEntryRead(const TexturePageEntry* entry);

// The default rectangle: the whole texture, untrimmed.
constexpr double kWholeTextureUVs[8] = {0, 0, 1, 1, 0, 0, 1, 1};
// Left, top, right and bottom of the entry's region on its page (single-precision products with
// the page's texel size), the trim offsets, and the kept fraction of the untrimmed frame.
void Draw_PageEntryUVs(const TexturePageEntry& entry, const TextureEntry& page, double uvs[8]);

}  // namespace bw
