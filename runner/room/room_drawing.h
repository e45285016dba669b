#pragma once
// The room drawn for a frame: the application surface kept, the pre-draw event, the room drawn
// once per visible view through the view's camera, port and optional target surface (or once
// through the default camera when views are off), the post-draw event into the window, the
// surface-target balance check, the application surface drawn into the window, the GUI pass and
// the cursor sprite.

#include <cstdint>

namespace bw {

void Room_DrawViews();
// One view: cleared as the room asks, then draw begin, the layers and draw end, all over the
// culling rectangle the view's camera set (GR_GetViewCullRect) and any a script sets meanwhile.
void Room_DrawView();
// The surface stretched into the rectangle, white and opaque; with keepAspect it keeps its
// proportions and is centred; with resetStates culling, depth test, lighting, fog, blending,
// alpha test, stencil and the shader are off for the draw and restored after it.
void AppSurface_DrawLetterboxed(int32_t surface, float x, float y, float width, float height,
                                bool keepAspect, bool resetStates);
// Whether every view is drawn at its port's size, none at its own pixel size (see
// runner/graphics/view_pixel_target.h): on when BW_FULL_SIZE_VIEWS=1 was set at start, so that the
// pictures of both ways can be compared.
bool& Room_FullSizeViews();

}  // namespace bw
