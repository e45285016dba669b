// Surfaces as pixels: copied into one another on the device, read back one pixel at a time, and
// written to PNG files with the screen.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "runner/graphics/graphics_device.h"
#include "runner/draw/surface_draw_builtins.h"
#include "runner/draw/surface_pixel_value.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/surface_stack.h"
#include "runner/graphics/surface_table.h"
#include "runner/io/buffer.h"
#include "runner/graphics/window_placement.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {

// The one format both kinds of save accept, because the pixel bytes go to the PNG writer as four
// per pixel, unconverted.
constexpr int32_t kRgba8 = 6;

int32_t SurfaceAt(const RValue* args, int index) {
  return Arg_GetHandleChecked(args, index, kHandleSurface, nullptr, true, false);
}

void ReportMissingSurface() { Runtime_ReportError("Trying to use non-existing surface."); }

// The source's region drawn at (x, y) of the destination, opaque, with no blending or depth
// test, the destination set as the target for the while.
void CopyRegion(int32_t destination, int32_t x, int32_t y, int32_t source, int32_t left,
                int32_t top, int32_t width, int32_t height) {
  // Both ids are checked before anything is pushed, so a missing surface leaves the target and the
  // render states as they were. One report covers the case where both are missing.
  if (!Surface_Exists(destination) || !Surface_Exists(source)) {
    ReportMissingSurface();
    return;
  }
  // A refused push has put nothing on the stack for a pop to take off.
  if (!Surface_PushTarget(0, destination, -1)) return;
  // The states are pushed after the target and popped before it, so the two unwind in reverse
  // order. A return added between here and the pops would leave the copy's settings in force for
  // later drawing.
  RenderStateManager& states = Graphics_RenderStates();
  states.PushStates();
  // With blending on, a half-transparent source pixel would mix with the destination instead of
  // replacing it, alpha included.
  states.SetRenderState(kRsBlendEnable, 0);
  states.SetRenderState(kRsZTestEnable, 0);
  Graphics::DrawCopyRegion(Graphics_SurfaceDeviceTexture(destination), static_cast<float>(x),
                           static_cast<float>(y), Graphics_SurfaceDeviceTexture(source),
                           static_cast<float>(left), static_cast<float>(top),
                           static_cast<float>(width), static_cast<float>(height));
  states.PopStates(false);
  Surface_PopTarget();
}

// The pixel value of (x, y), 0 on failure; false when the surface is absent (reported).
bool ReadPixelValue(RValue& result, const RValue* args) {
  // Set before the checks, so that each failure below leaves a real 0 for the script.
  Value_ResultSetReal(result, 0);
  const int32_t id = SurfaceAt(args, 0);
  GPUTexture* t = Graphics_SurfaceDeviceTexture(id);
  if (t == nullptr) {
    ReportMissingSurface();
    return false;
  }
  const std::vector<uint8_t> pixel =
      Graphics::ReadTextureRegion(t, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), 1, 1);
  // An empty read is passed on as null, which converts to 0 and keeps the silent real 0. Only a
  // negative answer, for a format with no conversion, is reported.
  if (Surface_PixelToValue(result, pixel.empty() ? nullptr : pixel.data(), t->format) < 0)
    Runtime_ReportError(
        "F_SurfaceGetPixelExt trying to get pixel from surface with unsupported format %s",
        Surface_FormatName(t->format));
  return true;
}

// The region of an rgba8unorm surface written as a PNG in the save area.
void SaveRegion(int32_t id, const char* name, int32_t x, int32_t y, int32_t width, int32_t height,
                const char* routine) {
  GPUTexture* t = Graphics_SurfaceDeviceTexture(id);
  if (t == nullptr) {
    ReportMissingSurface();
    return;
  }
  // Tested before the read, so a refused format costs no transfer from the device and creates no
  // file.
  if (t->format != kRgba8) {
    Runtime_ReportError("%s: surface format is %s but must be %s", routine,
                             Surface_FormatName(t->format), "surface_rgba8unorm");
    return;
  }
  const std::vector<uint8_t> pixels = Graphics::ReadTextureRegion(t, x, y, width, height);
  // A region that could not be read ends here with neither a file nor an error.
  if (pixels.empty()) return;
  write_png_file(name, pixels.data(), width, height);
}

// A rectangle of the back buffer as an opaque PNG.
void SaveScreenRect(const char* name, int32_t x, int32_t y, int32_t width, int32_t height,
                    const char* builtin) {
  // Screen_ReadRect hands back a buffer that is released with std::free at the end, after a save
  // and after a format error alike. A return added in between would leak it.
  uint32_t* pixels = nullptr;
  int32_t format = 0;
  if (!Screen_ReadRect(x, y, width, height, &pixels, &format) || pixels == nullptr) return;
  if (format == kRgba8) {
    // Widened before multiplying, as the product of two int32_t sizes can overflow: 50000 by 50000
    // is 2500000000.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Only the top byte, the alpha, is forced to 255: 0x00112233 becomes 0xFF112233.
    for (size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
    write_png_file(name, reinterpret_cast<const uint8_t*>(pixels), width, height);
  } else {
    Runtime_ReportError("%s() trying to save screen from surface with unsupported format %s",
                             builtin, Surface_FormatName(format));
  }
  std::free(pixels);
}

}  // namespace

void F_SurfaceCopy(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // The source id is the fourth argument, after the destination and its position, in both copy
  // builtins.
  const int32_t destination = SurfaceAt(args, 0), source = SurfaceAt(args, 3);
  CopyRegion(destination, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), source, 0, 0,
                      Surface_GetWidth(source), Surface_GetHeight(source));
}

void F_SurfaceCopyPart(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t destination = SurfaceAt(args, 0), source = SurfaceAt(args, 3);
  // The last four arguments are the source region: left, top, width and height.
  CopyRegion(destination, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), source,
                      Arg_GetInt32(args, 4), Arg_GetInt32(args, 5), Arg_GetInt32(args, 6),
                      Arg_GetInt32(args, 7));
}

void F_SurfaceGetPixelExt(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  ReadPixelValue(result, args);
}

// The colour without its alpha, or the first three channels.
void F_SurfaceGetPixel(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // False means that the missing surface has been reported and the result is already a real 0.
  if (!ReadPixelValue(result, args)) return;
  if (result.Kind() == KIND_REAL) {
    // A word with a high alpha does not fit in int32_t, hence the 64-bit step: 0x80332211 is
    // 2150834705, and the mask leaves 0x332211, or 3351057. One- and two-byte formats stay below
    // the mask and pass unchanged.
    const int64_t word = static_cast<int64_t>(std::trunc(result.real));
    result.real = static_cast<double>(word & 0xFFFFFF);
  } else if (result.Kind() == KIND_ARRAY && result.arr != nullptr) {
    // Float formats arrive as four reals, and shortening the array in place drops the last one.
    Value_ScriptArrayResize(result.arr, 3);
  }
}

void F_SurfaceSave(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = SurfaceAt(args, 0);
  const char* name = Arg_GetString(args, 1);
  // The last argument is the routine name that opens the message when the format is refused.
  SaveRegion(id, name, 0, 0, Surface_GetWidth(id), Surface_GetHeight(id), "F_SurfaceSave");
}

void F_SurfaceSavePart(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = SurfaceAt(args, 0);
  const char* name = Arg_GetString(args, 1);
  const int32_t x = Arg_GetInt32(args, 2), y = Arg_GetInt32(args, 3);
  const int32_t width = Arg_GetInt32(args, 4), height = Arg_GetInt32(args, 5);
  SaveRegion(id, name, x, y, width, height, "F_SurfaceSavePart");
}

void F_ScreenSave(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const char* name = Arg_GetString(args, 0);
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  // The rectangle comes as edges, not as a size: a left of 100 and a right of 740 make 640
  // columns.
  Window_GetAppSurfaceRect(&left, &top, &right, &bottom);
  SaveScreenRect(name, left, top, right - left, bottom - top, "screen_save");
}

void F_ScreenSavePart(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const char* name = Arg_GetString(args, 0);
  int32_t x = Arg_GetInt32(args, 1), y = Arg_GetInt32(args, 2);
  int32_t width = Arg_GetInt32(args, 3), height = Arg_GetInt32(args, 4);
  // Moving the start to 0 takes the same amount off the width, so the right edge stays put: x -1
  // with width 4 becomes x 0 with width 3. This has to come before the cut below, which subtracts
  // x from the window's width.
  if (x < 0) {
    width += x;
    x = 0;
  }
  if (y < 0) {
    height += y;
    y = 0;
  }
  // What is left to the right of x is the most that can be saved: in a window 640 wide, x 630 with
  // width 20 is cut to 10.
  width = std::min(width, Window_GetClientWidth() - x);
  height = std::min(height, Window_GetClientHeight() - y);
  // A start past the far edge makes the remaining size negative. Nothing is saved then, and no
  // error is raised.
  if (width <= 0 || height <= 0) return;
  SaveScreenRect(name, x, y, width, height, "screen_save_part");
}

}  // namespace bw
