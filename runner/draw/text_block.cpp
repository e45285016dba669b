/*
 * Draws a laid-out text block under temporary text state and bounds an overflowing one with a
 * counting stencil. Opening a clip adds one to the stencil value across the frame, then lets
 * drawing through only where the value equals the nesting level; closing it takes the one away
 * again. The level is kept in one counter shared by the whole process, so clips must close
 * innermost first, each with the size it was opened with.
 */
#include "runner/draw/text_block.h"

#include "runner/base/draw_depth.h"
#include "runner/base/draw_state.h"
#include "runner/draw/string_list.h"
#include "runner/draw/text_draw.h"
#include "runner/draw/text_layout_element.h"
#include "runner/draw/text_state.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/vertex_batch.h"

namespace bw {
namespace {

// Device-numbered stencil values.
constexpr int32_t kCompareEqual = 3, kCompareAlways = 8;
constexpr int32_t kKeep = 1, kIncrement = 7, kDecrement = 8;
constexpr int32_t kTriangleStrip = 5;

// Also the stencil value of a pixel inside all open clips, which relies on the stencil holding 0
// there before the outermost one opens.
int32_t g_clipDepth = 0;

// The frame rectangle (0, 0)-(w, h) at the drawing depth into the stencil buffer only, each
// covered pixel's stencil value moved one up or down.
void StencilRectangle(float w, float h, int32_t op) {
  RenderStateManager& rs = Graphics_RenderStates();
  rs.SetRenderState(kRsColorWriteEnable, 0);
  rs.SetRenderState(kRsZWriteEnable, 0);
  rs.SetRenderState(kRsAlphaTestEnable, 0);
  rs.SetRenderState(kRsStencilEnable, 1);
  // The test passes everywhere, even outside an enclosing clip. With two clips open, a pixel
  // inside only the inner one holds 1, fails the comparison with 2 and stays undrawn.
  rs.SetRenderState(kRsStencilFunc, kCompareAlways);
  rs.SetRenderState(kRsStencilPass, op);
  const float z = Base_DrawGetDepth();
  auto* v = static_cast<Graphics::ColourVertex*>(Graphics::AllocVerts(
      kTriangleStrip, Graphics_DefaultTexture(), Graphics::kFormatColour, 4));
  v[0] = {0, 0, z, 0xFFFFFFFFu};
  v[1] = {w, 0, z, 0xFFFFFFFFu};
  v[2] = {0, h, z, 0xFFFFFFFFu};
  v[3] = {w, h, z, 0xFFFFFFFFu};
  // Sent now, while the states set above still hold; both callers change them straight afterwards.
  Graphics::FlushBatch();
}

// Drawing from here on lands only inside every open clip.
void PushClip(float w, float h) {
  RenderStateManager& rs = Graphics_RenderStates();
  Graphics::FlushBatch();
  // Only the outermost clip saves the states, before any is changed, and the matching PopStates
  // runs when the level is back at 0.
  if (g_clipDepth == 0) rs.PushStates();
  const int32_t colourWrite = rs.GetRenderState(kRsColorWriteEnable);
  const int32_t zWrite = rs.GetRenderState(kRsZWriteEnable);
  const int32_t alphaTest = rs.GetRenderState(kRsAlphaTestEnable);
  ++g_clipDepth;
  StencilRectangle(w, h, kIncrement);
  rs.SetRenderState(kRsColorWriteEnable, colourWrite);
  rs.SetRenderState(kRsZWriteEnable, zWrite);
  rs.SetRenderState(kRsAlphaTestEnable, alphaTest);
  rs.SetRenderState(kRsStencilFunc, kCompareEqual);
  rs.SetRenderState(kRsStencilRef, g_clipDepth);
  rs.SetRenderState(kRsStencilPass, kKeep);
}

void PopClip(float w, float h) {
  RenderStateManager& rs = Graphics_RenderStates();
  Graphics::FlushBatch();
  StencilRectangle(w, h, kDecrement);
  --g_clipDepth;
  if (g_clipDepth == 0) {
    rs.PopStates(true);
    return;
  }
  rs.SetRenderState(kRsColorWriteEnable, 0xF);
  rs.SetRenderState(kRsStencilFunc, kCompareEqual);
  rs.SetRenderState(kRsStencilRef, g_clipDepth);
  rs.SetRenderState(kRsStencilPass, kKeep);
}

}  // namespace
}  // namespace bw

void bw::Text_DrawBlock(const char* text, int32_t font, uint32_t colour, float alpha,
                            int32_t frameWidth, int32_t frameHeight, uint32_t alignment, bool wrap,
                            float characterSpacing, float lineSpacing, float extra, const void*,
                            bool fromSequence) {
  const int32_t savedFont = Text_GetFont();
  const uint32_t savedColour = bw::Draw_GetColour();
  const float savedAlpha = bw::Draw_GetAlpha();
  Text_SetFont(font);
  bw::Draw_SetColour(colour);
  bw::Draw_SetAlpha(alpha);
  Text_SelectFont();

  TStringList lines;
  float width = 0, height = 0;
  Text_LayoutElement(text, &lines, frameWidth, frameHeight, alignment, wrap, characterSpacing,
                         lineSpacing, extra, &width, &height);
  // For a frame 100 wide, a layout 102 wide is drawn whole, while one 103 wide is cut at 101.
  const bool clip = wrap && (width > static_cast<float>(frameWidth) + 2 ||
                             height > static_cast<float>(frameHeight) + 2);
  const float clipW = static_cast<float>(frameWidth) + 1, clipH = static_cast<float>(frameHeight) + 1;
  if (clip) bw::PushClip(clipW, clipH);
  Text_DrawLayout(0, 0, &lines, characterSpacing, nullptr, fromSequence);
  if (clip) bw::PopClip(clipW, clipH);

  // Only the font number goes back here; the drawing functions call Text_SelectFont themselves
  // before using it.
  Text_SetFont(savedFont);
  bw::Draw_SetColour(savedColour);
  bw::Draw_SetAlpha(savedAlpha);
}

int32_t bw::Draw_TextClipDepth() { return bw::g_clipDepth; }
