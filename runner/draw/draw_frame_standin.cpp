// Stand-in until runner/draw builds the draw pass (see draw_frame_standin.h).
#include "runner/draw/draw_frame_standin.h"

namespace bw::draw_frame_standin_detail {
int32_t g_drawFrameCounter = 0;
}  // namespace bw::draw_frame_standin_detail

namespace bw {
int32_t& Draw_FrameCounter() { return draw_frame_standin_detail::g_drawFrameCounter; }
}  // namespace bw
