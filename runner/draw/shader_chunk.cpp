// The SHDR chunk reader. Every offset, count and text of the chunk is checked against the file
// before it is followed; a damaged chunk ends the load (the loader's error) before the current
// table is touched.

#include <algorithm>

#include "runner/draw/shader_builtins.h"
#include "runner/draw/shader_table.h"
#include "runner/graphics/shaders.h"
#include "runner/base/game_data_view.h"

namespace bw {
namespace {

constexpr uint32_t kExtensionFollows = 0x80000000u;
constexpr uint32_t kEntryHead = 44;  // name, type word, eight program offsets, attribute count

std::unique_ptr<ShaderAsset> ReadEntry(const ChunkView& c, uint32_t entry, int32_t index) {
  c.Need(entry, kEntryHead, "a shader entry");
  auto s = std::make_unique<ShaderAsset>();
  s->index = index;
  const char* name = c.String(c.U32(entry));
  s->name = name != nullptr ? name : "";
  const uint32_t type = c.U32(uint64_t{entry} + 4);
  s->sourceLanguage = static_cast<int32_t>(type & ~kExtensionFollows);
  // The six further program texts are for other devices: only their places are checked.
  for (uint32_t k = 0; k < 6; ++k) {
    const uint32_t text = c.U32(uint64_t{entry} + 8 + 4 * k);
    if (text != 0) c.Need(text, 1, "a shader's program text");
  }
  s->vertexText = c.String(c.U32(uint64_t{entry} + 32));
  s->pixelText = c.String(c.U32(uint64_t{entry} + 36));
  const int32_t attributes = c.I32(uint64_t{entry} + 40);
  if (attributes < 0) c.Fail("a shader's attribute count is negative");
  const uint64_t names = uint64_t{entry} + kEntryHead;
  c.NeedList(names, uint64_t{static_cast<uint32_t>(attributes)} * 4, "a shader's attribute names");
  s->attributeNames.reserve(static_cast<size_t>(attributes));
  for (int32_t k = 0; k < attributes; ++k) s->attributeNames.push_back(c.String(c.U32(names + 4 * uint64_t(k))));
  if (type & kExtensionFollows) {
    // The extension block describes data for other devices; it is checked, not kept.
    const uint64_t block = names + 4 * uint64_t(static_cast<uint32_t>(attributes));
    if (c.I32(block) >= 1) {
      for (uint64_t k = 0; k < 4; ++k) {
        const uint32_t at = c.U32(block + 4 + 8 * k);
        const int32_t size = c.I32(block + 8 + 8 * k);
        if (size < 0) c.Fail("a shader's extension size is negative");
        if (at != 0) c.Need(at, static_cast<uint32_t>(size), "a shader's extension data");
      }
    }
  }
  return s;
}

}  // namespace
}  // namespace bw

bool bw::Shader_LoadChunk(const bw::ChunkView& c) {
  const uint32_t n = c.ListCount();
  std::vector<std::unique_ptr<ShaderAsset>> table(n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t entry = c.ListEntry(i);
    if (entry != 0) table[i] = bw::ReadEntry(c, entry, static_cast<int32_t>(i));
  }
  // The old records go with the selection that may point at them and their compiled programs.
  bw::Draw_ShaderSelectionReset();
  bw::Graphics_ShadersClear();
  bw::Draw_ShaderAssets() = std::move(table);
  for (auto& s : bw::Draw_ShaderAssets()) {
    if (s != nullptr) s->compileOnFirstUse = true;
  }
  return true;
}
