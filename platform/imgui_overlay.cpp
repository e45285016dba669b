/*
 * Runs Dear ImGui over an SDL window, either with frames and buffer swaps of its own or inside the
 * game's frame. After Open, a frame is input through Pump or TakeEvent, then NewFrame, the
 * dialog's interface calls and Present. The state sits in file-level globals, so one layer can be
 * open at a time, and a non-null g_imgui marks it as open. A null g_imguiOverlayContext skips the
 * OpenGL renderer while input and layout go on.
 */
#include "platform/imgui_overlay.h"
#include "platform/gl_device.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <vector>

namespace bw {
namespace {

SDL_Window* g_imguiOverlayWindow = nullptr;
void* g_imguiOverlayContext = nullptr;
ImGuiContext* g_imgui = nullptr;
// Stays set from the first SDL_QUIT until the layer closes, so each later Pump answers false too.
bool g_quitAsked = false;
bool g_ownFrames = true;
GLuint g_lastFrame = 0;   // the game's last frame, drawn under the layer
int g_frameWidth = 0, g_frameHeight = 0;

// The game presented its last frame: the front buffer holds it. It is read once so that the
// layer's own frames have something to draw under the dialog.
void KeepLastFrame() {
  SDL_GL_GetDrawableSize(g_imguiOverlayWindow, &g_frameWidth, &g_frameHeight);
  // With no area there is nothing to read; g_lastFrame stays 0 and NewFrame then adds no
  // background image.
  if (g_frameWidth <= 0 || g_frameHeight <= 0) return;
  // Four bytes a pixel with no row padding, so 640 by 480 takes 1,228,800 bytes. The cast comes
  // first so that the product is computed in size_t, not int.
  std::vector<unsigned char> pixels(static_cast<size_t>(g_frameWidth) * g_frameHeight * 4);
  GLint readBuffer = 0;
  // The selected read buffer is remembered and put back after the read, so later reads by the game
  // find their own choice.
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  glReadBuffer(GL_FRONT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, g_frameWidth, g_frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glReadBuffer(static_cast<GLenum>(readBuffer));
  GlDevice_CountWrite();
  glGenTextures(1, &g_lastFrame);
  glBindTexture(GL_TEXTURE_2D, g_lastFrame);
  // The default minifying filter expects mipmaps; with only level 0 loaded the texture would be
  // incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, g_frameWidth, g_frameHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace

bool ImGuiOverlay_Open(void* window, void* glContext, bool ownFrames, std::string* error) {
  if (g_imgui != nullptr) {
    if (error) *error = "the interface layer is already open";
    return false;
  }
  if (window == nullptr) {
    if (error) *error = "there is no window to show the interface layer in";
    return false;
  }
  g_imguiOverlayWindow = static_cast<SDL_Window*>(window);
  g_imguiOverlayContext = glContext;
  g_quitAsked = false;
  g_ownFrames = ownFrames;
  IMGUI_CHECKVERSION();
  g_imgui = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the layer keeps no settings file in the game's folder
  io.LogFilename = nullptr;
  ImGui_ImplSDL2_InitForOpenGL(g_imguiOverlayWindow, glContext);
  if (glContext != nullptr) {
    // The context must be current before the front buffer is read and before the renderer makes
    // its objects.
    SDL_GL_MakeCurrent(g_imguiOverlayWindow, static_cast<SDL_GLContext>(glContext));
    if (ownFrames) KeepLastFrame();
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
      if (error) *error = "the interface layer's renderer could not start";
      ImGuiOverlay_Close();
      return false;
    }
  } else {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // the font atlas must exist to lay text out
  }
  SDL_StartTextInput();
  return true;
}

void ImGuiOverlay_Close() {
  if (g_imgui == nullptr) return;
  // Both backends keep their state in the ImGui context, so they shut down before it is destroyed.
  if (g_imguiOverlayContext != nullptr) ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(g_imgui);
  g_imgui = nullptr;
  if (g_lastFrame != 0) glDeleteTextures(1, &g_lastFrame);
  g_lastFrame = 0;
  g_imguiOverlayWindow = nullptr;
  g_imguiOverlayContext = nullptr;
  // However many quit requests came in while the layer was open, one goes back into the queue.
  if (g_quitAsked) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    g_quitAsked = false;
  }
}

bool ImGuiOverlay_IsOpen() { return g_imgui != nullptr; }

bool ImGuiOverlay_Pump() {
  if (g_imgui == nullptr) return false;
  SDL_Event event;
  // Empties the whole queue even after a quit request, so the layer still sees the events behind
  // it.
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) g_quitAsked = true;
    ImGui_ImplSDL2_ProcessEvent(&event);
  }
  return !g_quitAsked;
}

bool ImGuiOverlay_TakeEvent(const void* event) {
  if (g_imgui == nullptr) return false;
  const auto* e = static_cast<const SDL_Event*>(event);
  // The layer sees every event, also those it does not claim: a window event is processed here and
  // still answered with false, so the game handles it too.
  ImGui_ImplSDL2_ProcessEvent(e);
  switch (e->type) {
    case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT: case SDL_TEXTEDITING: case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

void ImGuiOverlay_NewFrame() {
  if (g_imgui == nullptr) return;
  // The backends go before ImGui::NewFrame because they supply its input, such as the display size
  // and the time step.
  if (g_imguiOverlayContext != nullptr) ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // A window that reports no size still gets a usable area to lay the dialog out in.
  if (io.DisplaySize.x <= 0 || io.DisplaySize.y <= 0) io.DisplaySize = ImVec2(640, 480);
  ImGui::NewFrame();
  if (g_lastFrame != 0) {
    // Read pixels start at the bottom row: the kept frame is drawn upside down to stand upright.
    ImGui::GetBackgroundDrawList()->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(g_lastFrame)),
                                             ImVec2(0, 0), io.DisplaySize, ImVec2(0, 1), ImVec2(1, 0));
  }
}

void ImGuiOverlay_Present() {
  GlDevice_CountWrite();
  if (g_imgui == nullptr) return;
  // Also runs without a drawing context, because it ends the frame that NewFrame began.
  ImGui::Render();
  if (g_imguiOverlayContext == nullptr) return;
  int w = 0, h = 0;
  // Measured in pixels, which can differ from the window's size on high-density displays.
  SDL_GL_GetDrawableSize(g_imguiOverlayWindow, &w, &h);
  glViewport(0, 0, w, h);
  // Inside the game's frame a clear would wipe the picture already drawn, and the swap below is
  // left to the game.
  if (g_ownFrames) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  if (g_ownFrames) SDL_GL_SwapWindow(g_imguiOverlayWindow);
}

}  // namespace bw
