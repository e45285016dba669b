#include "runner/debug/overlay/texture_group_info.h"

#include <cstdint>
#include <vector>

#include "runner/debug/overlay/debug_text.h"
#include "runner/graphics/texture_groups.h"

namespace bw {
void Debug_TextureGroupDrawInfo() {
  std::vector<bw::TextureGroupInfoText> texts;
  const auto width = [](const char* text) { return float(Debug_TextWidth(text, INT32_MAX)); };
  bw::Graphics_TextureGroupInfoTexts(width, float(bw::Debug_TextLineHeight()), &texts);
  for (const bw::TextureGroupInfoText& t : texts) Debug_TextDrawOutlined(t.x, t.y, 0xff000000u, 0xffffffffu, "%s", t.text);
}
}  // namespace bw
