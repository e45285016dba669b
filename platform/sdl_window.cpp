#include "platform/sdl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace bw::sdl_window_detail {
SDL_Window* g_window = nullptr;
SDL_GLContext g_context = nullptr;
int32_t g_interval = -100;
}  // namespace bw::sdl_window_detail

namespace bw {

bool Window_Create(int32_t width, int32_t height, const char* title, std::string* error) {
  namespace d = sdl_window_detail;
  if (d::g_window != nullptr) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  d::g_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 width > 0 ? width : 640, height > 0 ? height : 480,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (d::g_window == nullptr) {
    if (error) *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  d::g_context = SDL_GL_CreateContext(d::g_window);
  if (d::g_context == nullptr) {
    if (error) *error = SDL_GetError();
    SDL_DestroyWindow(d::g_window);
    d::g_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  d::g_interval = -100;
  return true;
}

void Window_Destroy() {
  namespace d = sdl_window_detail;
  if (d::g_window == nullptr) return;
  SDL_GL_DeleteContext(d::g_context);
  SDL_DestroyWindow(d::g_window);
  d::g_context = nullptr;
  d::g_window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window_Exists() { return sdl_window_detail::g_window != nullptr; }

void Window_Clear(uint32_t colour) {
  if (sdl_window_detail::g_window == nullptr) return;
  glClearColor((colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
               ((colour >> 16) & 0xFF) / 255.0f, ((colour >> 24) & 0xFF) / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void Window_Present(int32_t swapInterval) {
  namespace d = sdl_window_detail;
  if (d::g_window == nullptr) return;
  if (swapInterval != d::g_interval) {
    // Drivers that refuse an interval keep their own; the frame timing still paces the game.
    SDL_GL_SetSwapInterval(swapInterval > 0 ? 1 : 0);
    d::g_interval = swapInterval;
  }
  SDL_GL_SwapWindow(d::g_window);
}

WindowEvents Window_PollEvents() {
  WindowEvents out;
  if (sdl_window_detail::g_window == nullptr) return out;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    if (e.type == SDL_QUIT) out.closeRequested = true;
    if (e.type != SDL_WINDOWEVENT) continue;
    if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.closeRequested = true;
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.focus = 1;
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.focus = 0;
    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      out.resized = true;
      int w = 0, h = 0;
      SDL_GL_GetDrawableSize(sdl_window_detail::g_window, &w, &h);
      out.width = w;
      out.height = h;
    }
  }
  return out;
}

bool Window_GetGeometry(int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
  SDL_Window* w = sdl_window_detail::g_window;
  if (w == nullptr) return false;
  int px = 0, py = 0, pw = 0, ph = 0;
  SDL_GetWindowPosition(w, &px, &py);
  SDL_GL_GetDrawableSize(w, &pw, &ph);
  *x = px;
  *y = py;
  *width = pw;
  *height = ph;
  return true;
}

int Window_DisplayRefreshRate() {
  const bool videoUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!videoUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
  SDL_Window* w = sdl_window_detail::g_window;
  const int display = w != nullptr ? SDL_GetWindowDisplayIndex(w) : 0;
  SDL_DisplayMode mode{};
  const int rate = (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) ? mode.refresh_rate : 0;
  if (!videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return rate;
}

}  // namespace bw
