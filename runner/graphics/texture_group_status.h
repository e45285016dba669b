#pragma once
// A texture group's status as scripts and the debug overlay read it: whether its pages are
// fetched, loaded or still loading, which asks the loading manager for the group's pending
// request.

#include <cstdint>
#include <vector>

namespace bw {
// -1 no such group, 0 unloaded, 1 loading, 2 loaded, 3 fetched.
int32_t TextureGroup_GetStatus(int32_t group);

// One text of the texture group section, at its place on the overlay.
struct TextureGroupInfoText {
  float x = 0, y = 0;
  const char* text = nullptr;  // a group's name, or a fixed text
};
// The section laid out with the overlay font's text width and line height.
void Graphics_TextureGroupInfoTexts(float (*textWidth)(const char*), float lineHeight,
                            std::vector<TextureGroupInfoText>* out);
}  // namespace bw
