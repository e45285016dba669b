#pragma once
// Pictures waiting for their target: a view drawn at its own pixel size (view_pixel_target.h) is
// put into its port scaled once, nearest neighbour, and its port then holds nothing but those
// texels, each repeated over a block of port pixels. The target (the application surface) is not
// drawn into at once: the small picture waits, with the parts of the port it shows, until
// something needs the target's texels. A frame that then lays the target one to one over the
// window (its usual last step) draws the small pictures straight there instead, so the window's
// pixels are filled once rather than the surface's and then the window's.
//
// Whatever else touches the target first (a draw sampling it, a draw on it, a read, an upload, a
// clear of part of it) has the pictures put in first (gpu_texture.h: the waiting target), so
// everything reads the texels it would have read; a clear of all of it, or its textures let go,
// forget them. The texels a picture waits with are not drawn over while a part of it waits.

#include <cstdint>
#include <vector>

struct GPUTexture;

namespace bw {

// A rectangle of a target, in its pixels from the top left.
struct PixelRect {
  int32_t x, y, w, h;
};
// The parts of `r` that `cut` leaves, at most four, added to `out`.
void Graphics_PixelRectSubtract(const PixelRect& r, const PixelRect& cut, std::vector<PixelRect>* out);

// From now on `target`'s picture is `picture`'s texture rectangle `uvs` (left, top, right,
// bottom) scaled into `port`, seen in `parts` of it (each inside the port), over what the target
// held before. Pictures of another target waiting are put into theirs first.
void Graphics_PortPicturesPut(GPUTexture* target, GPUTexture* picture, const float uvs[4], const PixelRect& port,
                      const PixelRect* parts, int32_t count);
// Whether a part of `picture` still waits to be put into its target.
bool Graphics_PortPicturesShows(const GPUTexture* picture);
// The waiting pictures put into their target now.
void Graphics_PortPicturesSettle();
// The waiting pictures dropped: nothing will see them.
void Graphics_PortPicturesForget();
// In place of a quad of all of `target`'s texels with its top left corner at (x, y) and
// `xScale`, `yScale` draw units per texel in the current coordinates, upright, each corner
// coloured `colour` with `alpha` (Draw_QuadColours): the waiting pictures drawn where the
// target's texels would land, nearest neighbour. True when drawn; false (nothing drawn) when no
// picture waits for `target` or the quad would not put its texels one to one on whole pixels of
// the bound target, where its texels are needed.
bool Graphics_PortPicturesDrawInstead(const GPUTexture* target, float x, float y, float xScale, float yScale, uint32_t colour,
                              float alpha);

// Whether pictures wait at all (on at start; BW_PORT_PICTURES_AT_ONCE=1 turns it off): off, each
// is put into its target at once, as a picture to compare and a figure to time against.
bool& Graphics_PortPicturesWait();

}  // namespace bw
