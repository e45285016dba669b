/*
 * Shows the start-up picture by loading it on first use, uploading it as a texture and blitting it
 * into the window's back buffer. Picture, texture and step count live in one static state that
 * Splash_Draw fills step by step and a negative step clears. Load runs once per such run, even
 * after a failure. The fit is a pure function, so it can be checked without a window.
 */
#include "runner/main/splash.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/gl_image_blit.h"
#include "platform/sdl_window.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "runner/io/file_sandbox.h"
#include "runner/base/consoles.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

constexpr const char* kFile = "splash.png";

struct SplashState {
  bool loaded = false;     // the file was read and decoded (or found unusable) once
  CBitmap32 image;         // empty when unusable
  uint32_t texture = 0;
  int32_t calls = 0;       // steps drawn since the last release
};
SplashState g_splash;

void Load() {
  SplashState& s = g_splash;
  // Set before the read, so a missing or damaged file is not tried again at each step.
  s.loaded = true;
  int32_t size = 0;
  uint8_t* data = LoadSave_ReadBundleFile(kFile, &size);
  const bool ok = data != nullptr &&
                  Graphics_ImageDetectFormat(data, static_cast<size_t>(size)) == ImageFormat::Png &&
                  Graphics_ImageDecode(data, static_cast<size_t>(size), &s.image);
  if (!ok) {
    // Drops whatever a failed decode may have left, since Splash_Draw takes any pixels as a usable
    // picture.
    s.image = CBitmap32{};
    if (data != nullptr) Value_ErrorConsoleWrite("splash.png: not a usable PNG picture\n");
  }
  std::free(data);
}

}  // namespace

SplashRect Main_SplashFit(int32_t w, int32_t h, int32_t pw, int32_t ph) {
  SplashRect r{0, 0, w, h};
  // Guards the divisions below; a size of zero or less gives the whole area.
  if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return r;
  const double screen = static_cast<double>(w) / h;
  const double picture = static_cast<double>(pw) / ph;
  if (screen > picture) {
    // For 1280 by 720 and a picture of 800 by 600, 1.333 / 1.778 is 0.75, so the margin is 0.125 *
    // 1280 = 160 and x runs from 160 to 1120.
    const double margin = (1.0 - picture / screen) / 2.0 * w;
    r.x0 = static_cast<int32_t>(std::lround(margin));
    r.x1 = w - r.x0;
  } else if (screen < picture) {
    const double margin = (1.0 - screen / picture) / 2.0 * h;
    r.y0 = static_cast<int32_t>(std::lround(margin));
    r.y1 = h - r.y0;
  }
  return r;
}

}  // namespace bw

bool bw::Splash_IsAvailable() { return bw::LoadSave_BundleFileExists(bw::kFile); }

void bw::Splash_Draw(int32_t step) {
  bw::SplashState& s = bw::g_splash;
  if (step < 0) {
    // The texture must go first, because the reset on the next line forgets its id.
    bw::GlImage_Free(s.texture);
    s = bw::SplashState{};
    return;
  }
  if (!s.loaded) bw::Load();
  if (s.texture == 0 && !s.image.pixels.empty()) s.texture = bw::GlImage_Upload(s.image.width, s.image.height, reinterpret_cast<const uint8_t*>(s.image.pixels.data()));
  if (s.texture != 0) {
    int32_t x = 0, y = 0, w = 0, h = 0;
    if (bw::Window_GetGeometry(&x, &y, &w, &h)) {
      const bw::SplashRect r = bw::Main_SplashFit(w, h, s.image.width, s.image.height);
      bw::GlImage_Blit(s.texture, s.image.width, s.image.height, r.x0, r.y0, r.x1, r.y1, h);
    }
  }
  // The first step only counts; later ones sleep after drawing, even when there was no picture to
  // draw.
  if (s.calls++ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(500));
}
