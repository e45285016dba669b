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
  if (texture == nullptr || texture != Graphics_GpuTextureWaitingTarget()) return false;
  if (Graphics_ShaderCurrent() != nullptr || Draw_ShaderPending() != nullptr) return false;
  return Graphics_PortPicturesDrawInstead(texture, x, y, xScale, yScale, colour, alpha);
}

}  // namespace
}  // namespace bw

void bw::Draw_SurfaceDrawSimple(int32_t id, float x, float y, float alpha) {
  const SurfaceEntry* e = Graphics_SurfaceGet(id);
  if (e == nullptr || bw::DrawnAsWaitingPictures(id, x, y, 1, 1, 0xFFFFFFu, alpha)) return;
  Graphics_TextureDrawSimple(e->texture, x, y, alpha);
}

void bw::Draw_SurfaceDraw(int32_t id, float x, float y, float xScale, float yScale, float angle,
                          uint32_t colour, float alpha) {
  const SurfaceEntry* e = Graphics_SurfaceGet(id);
  if (e != nullptr) Graphics_TextureDraw(e->texture, 0, 0, x, y, xScale, yScale, angle, colour, alpha);
}

void bw::Draw_SurfaceDrawGeneral(int32_t id, float left, float top, float width, float height, float x,
                                 float y, float xScale, float yScale, float angle, uint32_t c1, uint32_t c2,
                                 uint32_t c3, uint32_t c4, float alpha) {
  const SurfaceEntry* e = Graphics_SurfaceGet(id);
  if (e != nullptr)
    Graphics_TextureDrawGeneral(e->texture, left, top, width, height, x, y, xScale, yScale, angle, c1,
                                c2, c3, c4, alpha);
}

void bw::Draw_SurfaceDrawPart(int32_t id, float left, float top, float width, float height, float x,
                              float y, float xScale, float yScale, uint32_t colour, float alpha) {
  const SurfaceEntry* e = Graphics_SurfaceGet(id);
  if (e == nullptr) {
    bw::Value_RuntimeReportError("Trying to use non-existing surface.");
    return;
  }
  Graphics_TextureDrawPart(e->texture, left, top, width, height, x, y, xScale, yScale, 0, colour, alpha);
}

void bw::Draw_SurfaceDrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour,
                                   float alpha) {
  const SurfaceEntry* e = Graphics_SurfaceGet(id);
  if (e == nullptr || width <= 0 || height <= 0 || e->width <= 0 || e->height <= 0) return;
  if (bw::DrawnAsWaitingPictures(id, x, y, width / static_cast<float>(e->width),
                                                         height / static_cast<float>(e->height), colour, alpha))
    return;
  Graphics_TextureDraw(e->texture, 0, 0, x, y, width / static_cast<float>(e->width),
                       height / static_cast<float>(e->height), 0, colour, alpha);
}

void bw::Draw_SurfaceDrawTiled(int32_t id, float x, float y, float xScale, float yScale, bool tileH,
                               bool tileV, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                               uint32_t colour, float alpha) {
  const SurfaceEntry* e = Graphics_SurfaceGet(id);
  if (e != nullptr)
    Graphics_TextureDrawTiled(e->texture, 0, 0, x, y, xScale, yScale, tileH, tileV, areaLeft, areaTop,
                              areaWidth, areaHeight, colour, alpha);
}
