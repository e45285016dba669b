#pragma once
// The splash picture shown while the game starts: "splash.png" of the game's bundle, fitted
// into the window with its aspect kept.

#include <cstdint>

namespace bw {
// True when the bundle holds "splash.png".
bool Splash_IsAvailable();
// Step 0 and up: draws the picture into the back buffer (loading and decoding it once); from
// the second step of a run of steps on, waits 500 ms first. Step -1 frees the picture.
// A picture that cannot be read or decoded draws nothing.
void Splash_Draw(int32_t step);

struct SplashRect {
  int32_t x0, y0, x1, y1;  // pixels from the top-left of the back buffer
};
// The picture (pw by ph) fitted into a w by h back buffer, centred, aspect kept.
SplashRect Main_SplashFit(int32_t w, int32_t h, int32_t pw, int32_t ph);

}  // namespace bw
