/*
 * Draws surfaces as images by looking each id up in the surface table and handing the entry's
 * texture to the matching texture drawing routine. The simple and the stretched draw first offer
 * the work to the waiting small pictures and go on to the texture only when that is declined. The
 * rotated, general, part and tiled draws go straight to the texture. No state is kept between
 * calls, so each draw looks its id up afresh.
 */
#include "runner/draw/surface_drawing.h"

#include "runner/draw/shader_builtins.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/port_pictures.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/textured_quads.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

// A surface whose picture waits as views at their own pixel size (the application surface), laid
// upright and one to one on the target through the device's own program: the small pictures are
// drawn there instead, with the same colours, which puts the same texel on every pixel.
bool DrawnAsWaitingPictures(int32_t id, float x, float y, float xScale, float yScale, uint32_t colour, float alpha) {
  const GPUTexture* texture = Graphics_SurfaceDeviceTexture(id);
  // Without the null test, a surface with no texture would compare equal to a null waiting target.
  if (texture == nullptr || texture != Graphics_GpuTextureWaitingTarget()) return false;
  // A shader that is current or still pending rules the pictures out, since they stand in only for
  // the device's own program.
  if (Graphics_ShaderCurrent() != nullptr || Draw_ShaderPending() != nullptr) return false;
  // The scale is not tested here but passed on. True tells the caller that the drawing is done and
  // the texture must not be drawn as well.
  return Graphics_PortPicturesDrawInstead(texture, x, y, xScale, yScale, colour, alpha);
}

}  // namespace
}  // namespace bw

void bw::Surface_DrawSimple(int32_t id, float x, float y, float alpha) {
  const SurfaceEntry* e = Surface_Get(id);
  // Scale 1 and the white 0xFFFFFF state the plain draw in the pictures' terms.
  if (e == nullptr || bw::DrawnAsWaitingPictures(id, x, y, 1, 1, 0xFFFFFFu, alpha)) return;
  GR_Texture_DrawSimple(e->texture, x, y, alpha);
}

void bw::Surface_Draw(int32_t id, float x, float y, float xScale, float yScale, float angle,
                          uint32_t colour, float alpha) {
  const SurfaceEntry* e = Surface_Get(id);
  if (e != nullptr) GR_Texture_Draw(e->texture, 0, 0, x, y, xScale, yScale, angle, colour, alpha);
}

void bw::Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x,
                                 float y, float xScale, float yScale, float angle, uint32_t c1, uint32_t c2,
                                 uint32_t c3, uint32_t c4, float alpha) {
  const SurfaceEntry* e = Surface_Get(id);
  if (e != nullptr)
    GR_Texture_DrawGeneral(e->texture, left, top, width, height, x, y, xScale, yScale, angle, c1,
                                c2, c3, c4, alpha);
}

void bw::Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x,
                              float y, float xScale, float yScale, uint32_t colour, float alpha) {
  const SurfaceEntry* e = Surface_Get(id);
  if (e == nullptr) {
    bw::Runtime_ReportError("Trying to use non-existing surface.");
    return;
  }
  GR_Texture_DrawPart(e->texture, left, top, width, height, x, y, xScale, yScale, 0, colour, alpha);
}

void bw::Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour,
                                   float alpha) {
  const SurfaceEntry* e = Surface_Get(id);
  // The surface's own size is a divisor below, so zero has to be turned away before the scales are
  // worked out.
  if (e == nullptr || width <= 0 || height <= 0 || e->width <= 0 || e->height <= 0) return;
  // The wanted size becomes a scale: a 320 by 240 surface stretched to 640 by 120 gets 2 and 0.5.
  if (bw::DrawnAsWaitingPictures(id, x, y, width / static_cast<float>(e->width),
                                                         height / static_cast<float>(e->height), colour, alpha))
    return;
  GR_Texture_Draw(e->texture, 0, 0, x, y, width / static_cast<float>(e->width),
                       height / static_cast<float>(e->height), 0, colour, alpha);
}

void bw::Surface_DrawTiled(int32_t id, float x, float y, float xScale, float yScale, bool tileH,
                               bool tileV, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                               uint32_t colour, float alpha) {
  const SurfaceEntry* e = Surface_Get(id);
  if (e != nullptr)
    GR_Texture_DrawTiled(e->texture, 0, 0, x, y, xScale, yScale, tileH, tileV, areaLeft, areaTop,
                              areaWidth, areaHeight, colour, alpha);
}
