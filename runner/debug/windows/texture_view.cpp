/*
 * Shows one texture from the texture table with its details, over an optional checkerboard, as
 * colour or as alpha, and with a magnified tooltip under the mouse. DrawImage changes no render
 * state itself: it queues callbacks in ImGui's draw list, and they run in that order when the list
 * is rendered. The callbacks keep the old states in the view's savedFilter and savedBlend, so the
 * view must still exist at that point.
 */
#include "runner/debug/windows/texture_view.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/texture_groups.h"
#include "runner/graphics/texture_table.h"

namespace bw {

// Half the smallest power of two that is not below the available width: 300 leads to 512 and gives
// 256. A width of 1 or less, negative ones included, gives 0. The bound of 1 << 29 ends the loop
// before the shift could overflow.
int32_t Debug_TextureViewShownWidth(int32_t available) {
  int32_t power = 1;
  while (power < available && power < (1 << 29)) power <<= 1;
  return power / 2;
}

// Side of the magnified square, in pixels of the image as shown: 64 at zoom 1, halved at each step
// down to 4 at zoom 5.
float Debug_TextureViewZoomSource(int32_t zoom) { return 128.0f / std::ldexp(1.0f, zoom); }

// Side of the tooltip image: 128 at zoom 1, and 256 from zoom 2 on. Past that point only the
// shrinking source raises the magnification.
float Debug_TextureViewZoomSide(int32_t zoom) { return std::min(64.0f * std::ldexp(1.0f, zoom), 256.0f); }


namespace {

// Render-state values of the device layer: filters 0 point; blend factors 1 zero, 2 one,
// 5 source alpha.
constexpr int32_t kFilterPoint = 0;
constexpr int32_t kBlendZero = 1, kBlendOne = 2, kBlendSrcAlpha = 5;

// The pointer is the one DrawImage gave to AddCallback as this.
BwTextureView* Owner(const ImDrawCmd* cmd) { return static_cast<BwTextureView*>(cmd->UserCallbackData); }

// Reads both filters before changing them, so RestoreFilter can put them back. Point filtering
// keeps magnified texels as sharp squares instead of blurring them.
void SetPointFilter(const ImDrawList*, const ImDrawCmd* cmd) {
  RenderStateManager& rs = Graphics_RenderStates();
  Owner(cmd)->savedFilter[0] = rs.GetSamplerState(0, kSsMagFilter);
  Owner(cmd)->savedFilter[1] = rs.GetSamplerState(0, kSsMinFilter);
  rs.SetSamplerState(0, kSsMagFilter, kFilterPoint);
  rs.SetSamplerState(0, kSsMinFilter, kFilterPoint);
}

// Queued for every image, even when alpha isn't shown, because RestoreBlend always runs and would
// otherwise write back stale values. Both use the same order of the four slots.
void SaveBlend(const ImDrawList*, const ImDrawCmd* cmd) {
  RenderStateManager& rs = Graphics_RenderStates();
  int32_t* saved = Owner(cmd)->savedBlend;
  saved[0] = rs.GetRenderState(kRsSrcBlend);
  saved[1] = rs.GetRenderState(kRsDestBlend);
  saved[2] = rs.GetRenderState(kRsSrcBlendAlpha);
  saved[3] = rs.GetRenderState(kRsDestBlendAlpha);
}

// The image that follows shows its alpha as grey over the white rectangle.
void AlphaAsGrey(const ImDrawList*, const ImDrawCmd*) {
  RenderStateManager& rs = Graphics_RenderStates();
  // The colour becomes source * 0 + destination * source alpha. Over white, an alpha of 0.25 thus
  // shows as a grey of 0.25.
  rs.SetRenderState(kRsSrcBlend, kBlendZero);
  rs.SetRenderState(kRsDestBlend, kBlendSrcAlpha);
  // Zero and one leave the target's own alpha as it was.
  rs.SetRenderState(kRsSrcBlendAlpha, kBlendZero);
  rs.SetRenderState(kRsDestBlendAlpha, kBlendOne);
}

void RestoreBlend(const ImDrawList*, const ImDrawCmd* cmd) {
  RenderStateManager& rs = Graphics_RenderStates();
  const int32_t* saved = Owner(cmd)->savedBlend;
  rs.SetRenderState(kRsSrcBlend, saved[0]);
  rs.SetRenderState(kRsDestBlend, saved[1]);
  rs.SetRenderState(kRsSrcBlendAlpha, saved[2]);
  rs.SetRenderState(kRsDestBlendAlpha, saved[3]);
}

void RestoreFilter(const ImDrawList*, const ImDrawCmd* cmd) {
  RenderStateManager& rs = Graphics_RenderStates();
  rs.SetSamplerState(0, kSsMagFilter, Owner(cmd)->savedFilter[0]);
  rs.SetSamplerState(0, kSsMinFilter, Owner(cmd)->savedFilter[1]);
}

uint32_t Opaque(const float* rgb) { return ImGui::ColorConvertFloat4ToU32(ImVec4(rgb[0], rgb[1], rgb[2], 1.0f)); }

// Fills the first column and moves to the second. The caller must call NextColumn after the value,
// or the next label lands in the wrong column.
void TextureViewRow(const char* label) {
  ImGui::TextUnformatted(label);
  ImGui::NextColumn();
}

}  // namespace
}  // namespace bw

// Everything between the first and the last callback is drawn under the changed states. The main
// image and the tooltip share the same saved slots, which works because each save is followed by
// its restore before the next save.
void BwTextureView::DrawImage(void* texture, float x, float y, float width, float height, float u0, float v0,
                              float u1, float v1, float square) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddCallback(&bw::SetPointFilter, this);
  draw->AddCallback(&bw::SaveBlend, this);
  if (grid) {
    const uint32_t colours[2] = {bw::Opaque(light), bw::Opaque(dark)};
    int32_t row = 0;
    for (float sy = 0; sy < height; sy += square, ++row) {
      int32_t column = 0;
      for (float sx = 0; sx < width; sx += square, ++column) {
        // The parity of row + column alternates between neighbours in both directions, starting
        // with the light colour at the top left.
        draw->AddRectFilled(ImVec2(x + sx, y + sy), ImVec2(x + sx + square, y + sy + square),
                            colours[(row + column) & 1]);
      }
    }
  }
  if (drawAlpha) {
    // The alpha view multiplies what lies beneath, so it needs pure white there; this also covers
    // the checkerboard.
    draw->AddRectFilled(ImVec2(x, y), ImVec2(x + width, y + height), IM_COL32_WHITE);
    draw->AddCallback(&bw::AlphaAsGrey, this);
  }
  draw->AddImage(texture, ImVec2(x, y), ImVec2(x + width, y + height), ImVec2(u0, v0), ImVec2(u1, v1));
  draw->AddCallback(&bw::RestoreBlend, this);
  draw->AddCallback(&bw::RestoreFilter, this);
}

void BwTextureView::Draw() {
  // Cleared first, so a missing texture or a closed tooltip leaves zeros and not the last frame's
  // sizes.
  shownWidth = shownHeight = tooltipSide = 0;
  ImGui::SetNextWindowSize(ImVec2(500, 400), ImGuiCond_Once);
  if (ImGui::Begin("Textures", &visible)) {
    ImGui::Columns(2);
    bw::TextureViewRow("Texture Index");
    // With an empty table the upper end would be -1, so it is held at 0.
    ImGui::SliderInt("##1", &textureIndex, 0, std::max(0, bw::Graphics_TextureTableCount() - 1));
    ImGui::NextColumn();
    TextureEntry* entry = bw::GR_Texture_Get(textureIndex, true, false, false, true);
    if (entry == nullptr) {
      ImGui::TextUnformatted("texture is NULL");
    } else {
      bw::TextureViewRow("width");
      ImGui::Text("%d", int(entry->imageWidth));
      ImGui::NextColumn();
      bw::TextureViewRow("height");
      ImGui::Text("%d", int(entry->imageHeight));
      ImGui::NextColumn();
      bw::TextureViewRow("group");
      // The index is checked before the lookup; a texture with no valid group shows as
      // "<unknown>".
      const TextureGroup* group = entry->textureGroup >= 0 && entry->textureGroup < bw::Graphics_TextureGroupsCount()
                                      ? bw::Graphics_TextureGroupsAt(entry->textureGroup)
                                      : nullptr;
      ImGui::TextUnformatted(group != nullptr && group->name != nullptr ? group->name : "<unknown>");
      ImGui::NextColumn();
      bw::TextureViewRow("index in group");
      ImGui::Text("%d", int(entry->indexInGroup));
      ImGui::NextColumn();
      bw::TextureViewRow("num mips");
      ImGui::Text("%d", int(entry->generatedMips));
      ImGui::NextColumn();
    }
    ImGui::Columns(1);
    ImGui::Checkbox("Grid Enable", &grid);
    ImGui::SameLine();
    ImGui::ColorEdit3("dark", dark, ImGuiColorEditFlags_NoInputs);
    ImGui::SameLine();
    ImGui::ColorEdit3("light", light, ImGuiColorEditFlags_NoInputs);
    ImGui::SameLine();
    ImGui::Checkbox("Draw Alpha Enable", &drawAlpha);
    ImGui::SameLine();
    ImGui::Checkbox("Tooltip Zoom Enable", &tooltipZoom);
    ImGui::TextUnformatted("zoom");
    ImGui::SameLine();
    ImGui::SliderInt("##2", &zoom, 1, 5);
    // The width is a divisor below, so a texture without one is not drawn.
    if (entry != nullptr && entry->imageWidth > 0) {
      const int32_t available = int32_t(ImGui::GetWindowContentRegionMax().x - ImGui::GetCursorPosX());
      shownWidth = float(bw::Debug_TextureViewShownWidth(available));
      // Keeps the proportions: a 1024 x 512 texture shown 256 wide is 128 high.
      shownHeight = float(entry->imageHeight) * shownWidth / float(entry->imageWidth);
      const ImVec2 at = ImGui::GetCursorScreenPos();
      DrawImage(entry->texture, at.x, at.y, shownWidth, shownHeight, 0, 0, 1, 1, 32);
      // Drawing into the draw list doesn't move ImGui's layout cursor, so Dummy reserves the space
      // the image covers.
      ImGui::Dummy(ImVec2(shownWidth, shownHeight));
      const ImVec2 mouse = ImGui::GetIO().MousePos;
      // The right and bottom edges are excluded, so an image shown at width 0 never gets here and
      // the divisions by its size are sound.
      if (tooltipZoom && mouse.x >= at.x && mouse.y >= at.y && mouse.x < at.x + shownWidth &&
          mouse.y < at.y + shownHeight) {
        // Limited to the shorter side of the image; otherwise the upper bounds below could turn
        // negative, and std::clamp needs its low bound not to exceed the high one.
        const float source = std::min(bw::Debug_TextureViewZoomSource(zoom), std::min(shownWidth, shownHeight));
        // Centres the square on the mouse but keeps it inside the image. With a width of 256 and a
        // source of 64, a mouse at 10 gives -22, raised to 0, and one at 250 gives 218, lowered to
        // 192.
        const float left = std::clamp(mouse.x - at.x - source / 2, 0.0f, shownWidth - source);
        const float top = std::clamp(mouse.y - at.y - source / 2, 0.0f, shownHeight - source);
        tooltipSide = bw::Debug_TextureViewZoomSide(zoom);
        ImGui::BeginTooltip();
        const ImVec2 tip = ImGui::GetCursorScreenPos();
        // Dividing by the shown size turns positions into texture coordinates: 192 to 256 out of
        // 256 becomes 0.75 to 1.
        DrawImage(entry->texture, tip.x, tip.y, tooltipSide, tooltipSide, left / shownWidth, top / shownHeight,
                  (left + source) / shownWidth, (top + source) / shownHeight, 16);
        ImGui::Dummy(ImVec2(tooltipSide, tooltipSide));
        ImGui::EndTooltip();
      }
    }
  }
  RecordCollapsed();
  ImGui::End();
}
