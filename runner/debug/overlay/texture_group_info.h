#pragma once
// The debug overlay's texture group section: every group but the internal ones, with its status,
// in debug text.

namespace bw {
void TextureGroup_DrawInfo();
}  // namespace bw
