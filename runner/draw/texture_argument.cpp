/*
 * Turns a script's texture argument into a texture index or a page entry, and a page entry into UV
 * values. The numeric value is compared with the texture table's size first, and only a pointer at
 * or above that size is read as an address. Entries are then read through a copy.
 */
#include "runner/draw/texture_argument.h"

#include <cstring>

#include "runner/graphics/texture_table.h"
#include "runner/value/entry/arg_readers.h"

namespace bw {

TexturePageEntry Draw_PageEntryRead(const TexturePageEntry* entry) {
  TexturePageEntry e;
  std::memcpy(&e, entry, sizeof e);
  return e;
}

namespace {
const TexturePageEntry* EntryOf(const RValue& arg, int64_t value) {
  if (value < Graphics_TextureTableCount() || arg.Kind() != KIND_PTR) return nullptr;
  return reinterpret_cast<const TexturePageEntry*>(static_cast<intptr_t>(value));
}
}  // namespace

const TexturePageEntry* Draw_TextureArgumentPageEntry(const RValue* args, int index) {
  return EntryOf(args[index], Arg_GetNumberOrPointer(args, index));
}

ResolvedTexture Draw_TextureArgumentResolve(const RValue* args, int index) {
  const int64_t value = Arg_GetNumberOrPointer(args, index);
  ResolvedTexture r;
  // Index -1 returns here with no texture. Values below -1 go on to EntryOf, which gives null for
  // them.
  if (value >= -1 && value < Graphics_TextureTableCount()) {
    if (value >= 0 && GR_Texture_EnsureLoaded(static_cast<int32_t>(value), false, false, false, true))
      r.texture = static_cast<int32_t>(value);
    return r;
  }
  r.entry = EntryOf(args[index], value);
  if (r.entry == nullptr) return r;
  // Set before the page is loaded, so pageEntry can be true while texture is still -1.
  r.pageEntry = true;
  const int32_t page = Draw_PageEntryRead(r.entry).textureIndex;
  if (GR_Texture_EnsureLoaded(page, false, false, false, true)) r.texture = page;
  return r;
}

void Draw_PageEntryUVs(const TexturePageEntry& e, const TextureEntry& page, double uvs[8]) {
  // A region 32 wide at x 64 on a page 256 wide gives 64/256 = 0.25 and 96/256 = 0.375.
  uvs[0] = static_cast<float>(e.x) * page.texelWidth;
  uvs[1] = static_cast<float>(e.y) * page.texelHeight;
  uvs[2] = static_cast<float>(e.x + e.width) * page.texelWidth;
  uvs[3] = static_cast<float>(e.y + e.height) * page.texelHeight;
  uvs[4] = e.xOffset;
  uvs[5] = e.yOffset;
  uvs[6] = static_cast<double>(e.targetWidth) / static_cast<double>(e.boundingWidth);
  uvs[7] = static_cast<double>(e.targetHeight) / static_cast<double>(e.boundingHeight);
}

}  // namespace bw
