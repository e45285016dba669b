#pragma once
// What the room drawing keeps from frame to frame and while a frame is drawn: the draw frame
// counter, the GUI pass flag, the texture of the view surface being drawn into, the instance
// whose draw event runs, and whether the application surface was on last frame.

#include <cstdint>

class CInstance;

namespace bw {

struct RoomDrawState {
  bool guiPass = false;
  int32_t viewSurfaceTexture = -1;  // -1: the view draws into the application surface
  CInstance* instanceBeingDrawn = nullptr;
  bool appSurfaceEnabledLastFrame = false;
  bool creatingAppSurface = false;
};
RoomDrawState& Base_RoomDrawState();

// Frames drawn since the game was prepared; the saved game state carries it and the cursor
// sprite's image follows it.
int32_t& Base_DrawFrameCounter();

}  // namespace bw
