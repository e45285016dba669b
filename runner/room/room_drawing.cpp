#include "runner/room/room_drawing.h"

#include "runner/base/profiler.h"
#include "runner/draw/clears.h"
#include "runner/draw/effects.h"
#include "runner/base/draw_depth.h"
#include "runner/draw/shader_builtins.h"
#include "runner/draw/surface_drawing.h"
#include "runner/graphics/display_state.h"
#include "runner/graphics/frame_on_window.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/surface_stack.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/textured_quads.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/graphics/display_gui_builtins.h"
#include "runner/room/safe_point.h"
#include "runner/graphics/window_placement.h"
#include "runner/input/window_mouse.h"
#include "runner/graphics/camera_registry.h"
#include "runner/room/camera_view_area.h"
#include "runner/graphics/gui_matrices.h"
#include "runner/room/layer_walks.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/base/room_draw_state.h"
#include "runner/room/room_views.h"
#include "runner/graphics/port_pictures.h"
#include "runner/graphics/view_pixel_target.h"
#include "runner/graphics/view_ports.h"
#include "runner/graphics/view_camera.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/memory/runtime_error.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace bw {
namespace {

constexpr int32_t kDrawEvent = 8;
constexpr int32_t kDraw = 0, kGui = 64, kBegin = 72, kEnd = 73, kGuiBegin = 74, kGuiEnd = 75,
                  kPreDraw = 76, kPostDraw = 77;
constexpr int32_t kViewPass = 3, kGuiLayers = 4;
constexpr int32_t kRgba8 = 6;
constexpr int32_t kSectionDrawViews = 12, kSectionDrawView = 13;

// The application surface made, resized or freed as the display asks; true when it is on.
bool KeepApplicationSurface(int32_t windowWidth, int32_t windowHeight) {
  DisplayState& ds = Graphics_DisplayGetState();
  ApplicationSurfaceState& app = Graphics_SurfaceApplication();
  RoomDrawState& state = Base_RoomDrawState();
  const bool enabled = ds.appSurfaceEnabled;
  if (enabled) {
    if (!state.appSurfaceEnabledLastFrame) {
      const WindowState& window = Graphics_WindowState();
      ds.appSurfaceWidth = window.requestedWidth > 0 ? window.requestedWidth : windowWidth;
      ds.appSurfaceHeight = window.requestedHeight > 0 ? window.requestedHeight : windowHeight;
    }
    if (app.id < 0 || !Surface_Exists(app.id)) {
      // A surface that cannot be made leaves the id at -1; the next frame tries again.
      state.creatingAppSurface = true;
      const int32_t id = Surface_Create(ds.appSurfaceWidth, ds.appSurfaceHeight, -1, kRgba8);
      state.creatingAppSurface = false;
      app.id = id;
      g_gameVars.applicationSurface = id;
      if (id >= 0) {
        app.trackedWidth = ds.appSurfaceWidth;
        app.trackedHeight = ds.appSurfaceHeight;
      }
    }
    if (app.resizePending) {
      app.resizePending = false;
      if (Surface_Resize(app.id, app.pendingWidth, app.pendingHeight)) {
        ds.appSurfaceWidth = app.pendingWidth;
        ds.appSurfaceHeight = app.pendingHeight;
        app.trackedWidth = app.pendingWidth;
        app.trackedHeight = app.pendingHeight;
      }
    }
  } else {
    ds.appSurfaceWidth = windowWidth;
    ds.appSurfaceHeight = windowHeight;
    if (Surface_Exists(app.id)) Surface_Free(app.id, true);
    app.id = kNoApplicationSurface;
    g_gameVars.applicationSurface = kNoApplicationSurface;
  }
  state.appSurfaceEnabledLastFrame = enabled;
  return enabled && Surface_Exists(app.id);
}

// Whether a layer of the room draws at the port's own pixels: an effect on (its filter works on
// the target's pixels and size) or a layer drawn in the port's space.
bool LayersNeedPortPixels(const CRoom& room) {
  for (const RoomLayer* layer = room.firstLayer; layer != nullptr; layer = layer->next) {
    if (!layer->visible) continue;
    if ((layer->drawPassBits & 2) != 0) return true;
    if (layer->effectEnabled && FX_GetFilterHost(&layer->effect) != nullptr) return true;
  }
  return false;
}

// Whether a view is drawn at its own pixel size (view_pixel_target.h), and how: a view drawn into
// the application surface's port through an upright flat camera of a whole-pixel rectangle, the
// port twice its size or more on each axis (a window of any size: 3.2 port pixels a room pixel in
// a 1280 x 800 window), in a room that clears its views with its colour (so that the small target
// begins as the port would) and draws no layer at the port's own pixels.
bool PixelPassFor(const CRoom& room, int32_t view, const ViewCamera* camera, int32_t pw, int32_t ph, ViewPixelPass* pass) {
  if (Room_FullSizeViews() || camera == nullptr || !room.showColour || !camera->is2D || camera->angle != 0) return false;
  if (LayersNeedPortPixels(room)) return false;
  const int32_t application = Graphics_SurfaceApplication().id;
  if (Surface_GetTarget() != application || !Surface_Exists(application)) return false;
  const float w = camera->viewW, h = camera->viewH;
  if (w < 1 || h < 1 || w != std::floor(w) || h != std::floor(h)) return false;
  const int32_t vw = static_cast<int32_t>(w), vh = static_cast<int32_t>(h);
  // The port need not be a whole multiple: each port pixel shows the room pixel under its centre
  // either way, drawn at the port's size or copied nearest neighbour from one texel per room pixel.
  if (pw < 2 * vw || ph < 2 * vh) return false;
  pass->view = view;
  pass->scale = std::min(pw / vw, ph / vh);
  pass->viewWidth = vw;
  pass->viewHeight = vh;
  pass->fractionX = camera->viewX - std::floor(camera->viewX);
  pass->fractionY = camera->viewY - std::floor(camera->viewY);
  pass->viewX = camera->viewX;
  pass->viewY = camera->viewY;
  return true;
}

// View i's port on the application surface, as the view loop scales it.
PixelRect PortOf(const RoomView& view) {
  float scaleX = 1, scaleY = 1;
  Graphics_ViewPortsGetPortScale(&scaleX, &scaleY);
  return {Value_TruncateToInt32(static_cast<float>(view.xport) * scaleX), Value_TruncateToInt32(static_cast<float>(view.yport) * scaleY),
          Value_TruncateToInt32(static_cast<float>(view.wport) * scaleX), Value_TruncateToInt32(static_cast<float>(view.hport) * scaleY)};
}

// The parts of view i's port that no later view draws over: a later view drawn into the
// application surface clears its port with the room's colour before anything else, so what this
// view put there would never be seen.
std::vector<PixelRect> PortLeftShowing(const CRoom& room, int32_t i, const PixelRect& port) {
  std::vector<PixelRect> parts = {port}, next;
  for (int32_t j = i + 1; j < 8; ++j) {
    const RoomView& later = room.views[j];
    if (!later.visible || (later.surfaceId != -1 && Surface_Exists(later.surfaceId))) continue;
    next.clear();
    for (const PixelRect& r : parts) Graphics_PixelRectSubtract(r, PortOf(later), &next);
    parts.swap(next);
  }
  return parts;
}

// The view drawn at its own pixel size put into its port, scaled once, nearest neighbour, over
// what the port held (the view's clear filled all of it); only the parts of the port that no
// later view clears again are seen. The picture waits for the application surface's texels to be
// needed (port_pictures.h).
void PutPixelPass(const std::vector<PixelRect>& parts, int32_t px, int32_t py, int32_t pw, int32_t ph) {
  float uv[4];
  GPUTexture* picture = Graphics_ViewPixelTargetEnd(uv);
  if (picture == nullptr) return;
  Graphics_PortPicturesPut(Graphics_SurfaceDeviceTexture(Graphics_SurfaceApplication().id), picture, uv, {px, py, pw, ph}, parts.data(),
                   static_cast<int32_t>(parts.size()));
}

// Every visible view of the current room drawn through its camera into its port, or into its
// own surface.
void DrawEachView() {
  const CRoom* room = g_currentRoom;
  RoomDrawState& state = Base_RoomDrawState();
  if (room->clearViewportBackground) Draw_Clear(Window_GetColour() | 0xFF000000u);
  for (int32_t i = 0; i < 8; ++i) {
    g_gameVars.viewCurrent = i;
    const RoomView& view = room->views[i];
    if (!view.visible) continue;
    state.viewSurfaceTexture = -1;
    float scaleX = 1, scaleY = 1;
    Graphics_ViewPortsGetPortScale(&scaleX, &scaleY);
    int32_t px = Value_TruncateToInt32(static_cast<float>(view.xport) * scaleX);
    int32_t py = Value_TruncateToInt32(static_cast<float>(view.yport) * scaleY);
    int32_t pw = Value_TruncateToInt32(static_cast<float>(view.wport) * scaleX);
    int32_t ph = Value_TruncateToInt32(static_cast<float>(view.hport) * scaleY);
    bool ownSurface = false;
    if (view.surfaceId != -1 && Surface_Exists(view.surfaceId)) {
      Graphics::FlushBatch();
      CameraRegistry::SetActiveCamera(view.cameraId);
      if (Surface_PushTarget(0, view.surfaceId, -1)) {
        ownSurface = true;
        state.viewSurfaceTexture = Surface_GetTexture(view.surfaceId);
        ViewCullOff = true;
        px = 0, py = 0;
        pw = Surface_GetWidth(view.surfaceId);
        ph = Surface_GetHeight(view.surfaceId);
      }
    }
    GR_SetViewport(px, py, pw, ph);
    CameraRegistry::SetActiveCamera(view.cameraId);
    Room_CameraStartActive();
    ViewPixelPass pass;
    const bool small = !ownSurface && PixelPassFor(*room, i, CameraRegistry::GetActiveCamera(), pw, ph, &pass) &&
                       Graphics_ViewPixelTargetBegin(pass);
    Room_DrawView();
    CameraRegistry::SetActiveCamera(view.cameraId);
    if (ViewCamera* camera = CameraRegistry::GetActiveCamera()) camera->CallEndScript();
    CameraRegistry::SetActiveCamera(-1);
    if (small) PutPixelPass(PortLeftShowing(*room, i, {px, py, pw, ph}), px, py, pw, ph);
    if (ownSurface) {
      state.viewSurfaceTexture = -1;
      ViewCullOff = false;
      Surface_PopTarget();
    }
    Graphics_ViewPortsSetPortScale(scaleX, scaleY);
  }
  Graphics::FlushBatch();
}

// The whole current room once, through the default camera.
void DrawWholeRoom(float windowWidth, float windowHeight) {
  const CRoom* room = g_currentRoom;
  g_gameVars.viewCurrent = 0;
  Graphics::FlushBatch();
  const DisplayState& ds = Graphics_DisplayGetState();
  GR_SetViewport(0, 0, ds.appSurfaceWidth, ds.appSurfaceHeight);
  const float w = room != nullptr ? static_cast<float>(room->width) : windowWidth;
  const float h = room != nullptr ? static_cast<float>(room->height) : windowHeight;
  Camera_SetDefaultViewArea(0, 0, w, h, 0);
  Room_CameraStartActive();
  Room_DrawView();
  ViewCamera* camera = CameraRegistry::GetCamera(DefaultCameraId);
  if (camera == nullptr) camera = CameraRegistry::GetFallbackCamera();
  if (camera != nullptr) camera->CallEndScript();
  CameraRegistry::SetActiveCamera(-1);
}

// A draw-type event walk that begins with the culling rectangle of what it draws, whatever the
// walk before it left set.
void EventWalkOver(const ViewCullRectangle& area, int32_t subtype, int32_t mask) {
  GR_SetViewCullRect(area);
  Room_PerformDrawEvent(kDrawEvent, subtype, mask);
}

void GuiPass() {
  RoomDrawState& state = Base_RoomDrawState();
  state.guiPass = true;
  Gui_ApplyProjection();
  Graphics_SurfaceStackSetGuiViewSetup(&Gui_ApplyProjection);
  const ViewCullRectangle gui = Graphics_GetViewCullRect();
  EventWalkOver(gui, kBegin, kGuiLayers);
  Room_ProcessPendingLists();
  EventWalkOver(gui, kGuiBegin, kViewPass);
  Room_ProcessPendingLists();
  Room_DrawLayers(kGuiLayers);
  Room_ProcessPendingLists();
  EventWalkOver(gui, kGui, kViewPass);
  Room_ProcessPendingLists();
  EventWalkOver(gui, kEnd, kGuiLayers);
  Room_ProcessPendingLists();
  EventWalkOver(gui, kGuiEnd, kViewPass);
  Room_ProcessPendingLists();
  Graphics_SurfaceStackSetGuiViewSetup(nullptr);
  state.guiPass = false;
}

// The cursor sprite at the mouse, in window pixels, whole and uncut.
void DrawCursor(float windowWidth, float windowHeight) {
  const int32_t sprite = g_gameVars.cursorSprite;
  if (!Sprite_Exists(sprite)) return;
  Matrix4 view;
  Graphics_MatrixBuildTranslation(&view, -windowWidth / 2, -windowHeight / 2, 16000);
  Graphics::SetMatrix(kMatrixView, &view);
  ViewCullOff = true;
  Sprite_Get(sprite)->RenderExt(static_cast<float>(Base_DrawFrameCounter()),
                                static_cast<float>(Window_GetMouseX()),
                                static_cast<float>(Window_GetMouseY()), 1, 1, 0, 0xFFFFFF, 1);
  Graphics::FlushBatch();
  ViewCullOff = false;
}

}  // namespace

void Room_DrawView() {
  ProfiledScope section(kProfileEngine, kSectionDrawView);
  bw::Graphics_ViewOrProjectionChanged() = true;
  if (const CRoom* room = g_currentRoom) {
    uint32_t flags = 0, colour = 0;
    if (room->clearDisplayBuffer) flags |= 2;
    if (room->showColour) {
      flags |= 1;
      colour = room->colour | 0xFF000000u;
    }
    if (flags != 0) Graphics::Clear(colour, 1.0f, 0, flags | 6);
  }
  Room_PerformDrawEvent(kDrawEvent, kBegin, kViewPass);
  Room_ProcessPendingLists();
  Room_DrawLayers(kViewPass);
  Room_ProcessPendingLists();
  Room_PerformDrawEvent(kDrawEvent, kEnd, kViewPass);
  Room_ProcessPendingLists();
}

void Room_DrawViews() {
  ProfiledScope section(kProfileEngine, kSectionDrawViews);
  int32_t windowW = 0, windowH = 0;
  GR_GetBackbufferSize(&windowW, &windowH);
  const float ww = static_cast<float>(windowW), wh = static_cast<float>(windowH);
  const ViewCullRectangle window{0, 0, ww, wh};
  CRoom* room = g_currentRoom;

  const bool appSurface = KeepApplicationSurface(windowW, windowH);
  GR_SetViewport(0, 0, windowW, windowH);
  Camera_SetDefaultViewArea(0, 0, ww, wh, 0);
  Graphics_ViewPortsSetPortScale(1, 1);

  const bool clearDisplay = room != nullptr && room->clearDisplayBuffer;
  GR_SetViewCullRect(window);
  const bool cleared = Room_PerformPreDrawEvent(kDrawEvent, kPreDraw, clearDisplay);
  bool clearBackBuffer = false;
  if (clearDisplay && !cleared) {
    if (appSurface) {
      clearBackBuffer = true;
    } else {
      // The window's picture begins afresh: the frame may be drawn straight on it from here.
      bw::Graphics_MoveFrameBeforeClear();
      Draw_Clear(Window_GetColour() | 0xFF000000u);
    }
  }
  if (appSurface) Surface_PushTarget(0, Graphics_SurfaceApplication().id, -1);

  Room_UpdateViewCameras(room);
  Base_RoomDrawState().viewSurfaceTexture = -1;
  if (room != nullptr && room->viewsEnabled)
    DrawEachView();
  else
    DrawWholeRoom(ww, wh);

  if (appSurface) Surface_PopTarget();
  GR_SetViewport(0, 0, windowW, windowH);
  GR_SetViewArea(0, 0, ww, wh, 0);
  float portX = 1, portY = 1;
  Graphics_ViewPortsGetPortScale(&portX, &portY);
  Graphics_ViewPortsSetPortScale(1, 1);
  if (clearBackBuffer) {
    // The window's picture begins afresh here: the rest of the frame may be drawn straight on it.
    bw::Graphics_MoveFrameBeforeClear();
    Draw_Clear(Window_GetColour() | 0xFF000000u);
  }

  EventWalkOver(window, kPostDraw, kViewPass);
  Room_ProcessPendingLists();

  if (const int32_t depth = Graphics_SurfaceStackDepth(); depth != 0) {
    // The targets left set are taken down first, so that the next frame draws where it should
    // whether or not the report returns.
    while (Graphics_SurfaceStackDepth() > 0 && Surface_PopTarget()) {
    }
    g_gameVars.viewCurrent = 0;
    Runtime_ReportError(
        "Unbalanced surface stack. You MUST use surface_reset_target() for each set. {%d}\n",
        depth);
    return;
  }
  Graphics_ViewPortsSetPortScale(portX, portY);
  Draw_SetDepth(0);

  if (appSurface && Graphics_GuiSettings().drawAppSurfaceAutomatically)
    AppSurface_DrawLetterboxed(Graphics_SurfaceApplication().id, 0, 0, ww, wh,
                               Graphics_DisplayGetState().keepAspectRatio, true);
  GuiPass();
  DrawCursor(ww, wh);
  g_gameVars.viewCurrent = 0;
}

void AppSurface_DrawLetterboxed(int32_t surface, float x, float y, float width, float height,
                                bool keepAspect, bool resetStates) {
  Graphics::FlushBatch();
  if (Surface_GetTexture(surface) < 0) return;
  RenderStateManager& states = Graphics_RenderStates();
  ShaderAsset* shader = Draw_ShaderPending();
  if (resetStates) {
    states.PushStates();
    for (int32_t state : {kRsCullMode, kRsZTestEnable, kRsLightingEnable, kRsFogEnable,
                          kRsBlendEnable, kRsAlphaTestEnable, kRsStencilEnable})
      states.SetRenderState(state, 0);
    Shader_SetPending(nullptr);
    Shader_Commit();
  }
  if (keepAspect) {
    const float sw = static_cast<float>(Surface_GetWidth(surface));
    const float sh = static_cast<float>(Surface_GetHeight(surface));
    const float fitted = width * sh / sw;
    if (height > fitted) {
      y += (height - fitted) / 2;
      height = fitted;
    } else if (height < fitted) {
      const float fittedWidth = height * sw / sh;
      x += (width - fittedWidth) / 2;
      width = fittedWidth;
    }
  }
  // With the states reset the surface replaces what it covers: the rest of the frame may be drawn
  // straight on the window from here, so that the present has nothing to copy.
  if (resetStates) bw::Graphics_MoveFrameBeforeCover(x, y, x + width, y + height, Base_DrawGetDepth());
  Surface_DrawStretched(surface, x, y, width, height, 0xFFFFFF, 1);
  Graphics::FlushBatch();
  if (resetStates) {
    states.PopStates(true);
    Shader_SetPending(shader);
    Shader_Commit();
  }
}

bool& Room_FullSizeViews() {
  static bool full = [] {
    const char* v = std::getenv("BW_FULL_SIZE_VIEWS");
    return v != nullptr && *v != '\0' && *v != '0';
  }();
  return full;
}


}  // namespace bw
