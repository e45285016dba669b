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

bool Window_PollEvents() {
  bool quit = false;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    if (e.type == SDL_QUIT) quit = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
  }
  return quit;
}

}  // namespace bw
