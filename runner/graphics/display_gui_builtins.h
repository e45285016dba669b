#pragma once
// The GUI layer's size settings, the application surface switches and the screen's DPI, as
// scripts set and read them. The GUI pass of the draw turns the settings into its projection and
// into the window-to-GUI transform.

#include <cstdint>

namespace bw {

struct GuiSettings {
  int32_t width = -1, height = -1;  // below 0: the application surface's size
  float offsetX = 2147483648.0f, offsetY = 2147483648.0f;  // 2147483648 is unset
  float scaleX = 1, scaleY = 1;
  bool maximise = false;
  bool drawAppSurfaceAutomatically = true;
  int32_t restoreWidth = 0, restoreHeight = 0;
};

GuiSettings& Graphics_GuiSettings();
// Back to the values a game starts with.
void Graphics_GuiResetSettings();
int32_t Graphics_GuiWidth();
int32_t Graphics_GuiHeight();


double OS_GetDpiX();
double OS_GetDpiY();
void Graphics_DisplayGuiBuiltinsRegister();
}  // namespace bw
