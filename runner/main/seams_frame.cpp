// Stand-ins for routines other branches own (see seams_frame.h).

#include "runner/main/seams_frame.h"

#include "runner/main/game_data.h"

namespace bw {
// The loaded image and the header's window size, read from the game data loader.
uint8_t* SeamFrame_GameImage() { return g_GameData.image; }
uint32_t SeamFrame_GameImageSize() { return g_GameData.size; }
int32_t SeamFrame_WindowWidth() { return g_GameData.windowWidth > 0 ? g_GameData.windowWidth : 640; }
int32_t SeamFrame_WindowHeight() { return g_GameData.windowHeight > 0 ? g_GameData.windowHeight : 480; }
}  // namespace bw
