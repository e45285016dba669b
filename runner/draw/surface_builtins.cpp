/*
 * Connects the surface functions of scripts to the surface table, the target stack and the
 * application surface's state. Each function reads its arguments, checks what it must, calls the
 * matching graphics function and turns the answer into a script value. Surfaces are passed around
 * as ids and nothing is owned here. The target functions share one stack: a set pushes and a reset
 * pops, so scripts have to pair them, and a surface still on the stack cannot be freed.
 */
#include "runner/draw/surface_builtins.h"

#include "runner/base/debug_messages.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/surface_stack.h"
#include "runner/graphics/surface_table.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

constexpr int32_t kGraphicsResources = 4;  // the debugger's message category
// Inclusive and applied to each side by surface_resize: 8192 is accepted, 8193 refused.
// surface_create does not use it.
constexpr int32_t kMaxResizeSide = 8192;

// The shared reader for surface arguments. surface_exists is the exception, as it must accept
// values that are not surfaces at all.
int32_t SurfaceArg(const RValue* args, int index) {
  return Arg_GetHandleChecked(args, index, kHandleSurface, nullptr, true, false);
}

}  // namespace
}  // namespace bw

using bw::Value_ResultSetBool;
using bw::Value_ResultSetReal;

bool bw::Direct_surface_set_target(int32_t surface, int32_t depthSurface) {
  // Always uses stage 0. A depth surface of -1 means the surface's own depth: (5, -1) pushes 5
  // with 5, while (5, 7) pushes 5 with 7.
  return Surface_PushTarget(0, surface, depthSurface == -1 ? surface : depthSurface);
}

namespace bw {

// Every refusal returns before the result is written, so it keeps whatever value it had on entry.
void F_SurfaceCreate(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  const int32_t width = Arg_GetInt32(args, 0), height = Arg_GetInt32(args, 1);
  if (width <= 0 || height <= 0) {
    Runtime_ReportError(
        "Can't create a surface with either a width or height with a value less than or equal to "
        "zero");
    return;
  }
  // The format is optional, which is why this function is registered with -1 and looks at argc;
  // args[2] may only be read when argc is at least 3.
  const int32_t format = argc >= 3 ? Arg_GetInt32(args, 2) : 6;
  // The known-format test comes first so that an arbitrary number from a script never reaches the
  // platform query below.
  if (!Surface_IsKnownFormat(format)) {
    Runtime_ReportError("Surface can't be created with format %d\n", format);
    return;
  }
  if (!GR_Surface_FormatSupported(format)) {
    Runtime_ReportError("Platform doesn't support surface created with format %d\n", format);
    return;
  }
  const int32_t id = Surface_Create(width, height, -1, format);
  // The id goes back as a surface reference, not a plain number, so its type travels with it.
  bw::Value_ResultSetRef(result, bw::kHandleSurface, id);
  if (!Base_DebugMessagesOff())
    bw::Debug_QueueMessage(kGraphicsResources, "Create %ix%i surface (id %i)", width, height,
                               id);
}

void F_SurfaceCreateExt(RValue& result, CInstance*, CInstance*, int, RValue*) {
  // Set before the report, which may not return, so that -1 is in place either way.
  Value_ResultSetReal(result, -1);
  Runtime_ReportError("surface_create_ext() not supported");
}

void F_SurfaceFree(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = SurfaceArg(args, 0);
  // A negative id is ignored without a report.
  if (id < 0) return;
  // Freeing a surface that is still on the target stack would leave the stack naming a surface
  // that is gone, so it has to be reset first.
  if (Surface_IsInUse(id)) {
    Runtime_ReportError(
        "Surface in use via surface_set_target(). It can not be freed until it has been removed "
        "from the surface stack.");
    return;
  }
  Surface_Free(id, false);
  if (!Base_DebugMessagesOff())
    bw::Debug_QueueMessage(kGraphicsResources, "Free surface (id %i)", id);
}

void F_SurfaceExists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Any value may be asked about: what is not a number or a surface is no surface.
  const uint32_t kind = args[0].Kind();
  const bool handle = kind == KIND_REF || bw::Value_KindIsNumberLike(kind);
  // The kind is tested before the handle reader runs, so a string, for example, becomes -1 without
  // reaching it. The result then is the real 0.
  const int32_t id = handle ? Arg_GetHandle(args, 0, bw::kHandleSurface, true) : -1;
  Value_ResultSetReal(result, handle && Surface_Exists(id) ? 1.0 : 0.0);
}

// The size is checked before the surface, so a bad size is what gets reported when both are wrong.
void F_SurfaceResize(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = SurfaceArg(args, 0);
  const int32_t width = Arg_GetInt32(args, 1), height = Arg_GetInt32(args, 2);
  if (width < 1 || height < 1 || width > kMaxResizeSide || height > kMaxResizeSide) {
    Runtime_ReportError("Invalid surface dimensions");
    return;
  }
  // The application surface is only marked here, and 1 means the request was recorded, not that
  // the size has changed. Until it is applied, a second request replaces the first: 640 x 480
  // followed by 800 x 600 leaves only 800 x 600 pending.
  bw::ApplicationSurfaceState& app = Graphics_SurfaceApplication();
  if (id == app.id) {
    // Room drawing resizes the application surface at its next frame.
    app.pendingWidth = width;
    app.pendingHeight = height;
    app.resizePending = true;
    Value_ResultSetReal(result, 1);
    return;
  }
  if (!Surface_Exists(id)) {
    Runtime_ReportError("Surface does not exist");
    return;
  }
  // A failed resize returns with the result unwritten; only success gives 1.
  if (!Surface_Resize(id, width, height)) return;
  Value_ResultSetReal(result, 1);
  if (!Base_DebugMessagesOff())
    bw::Debug_QueueMessage(kGraphicsResources, "Resize surface to %ix%i (id %i)", width,
                               height, id);
}

void F_SurfaceGetWidth(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Surface_GetWidth(SurfaceArg(args, 0)));
}

void F_SurfaceGetHeight(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Surface_GetHeight(SurfaceArg(args, 0)));
}

void F_SurfaceGetFormat(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Surface_GetFormat(SurfaceArg(args, 0)));
}

void F_SurfaceGetTexture(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t texture = Surface_GetTexture(SurfaceArg(args, 0));
  // The texture is read before this release, and the old value is released before it is
  // overwritten, or its reference would be lost. The number is stored as a 64-bit integer, not a
  // real.
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  RValue_InitInt64(&result, texture);
}

void F_SurfaceGetTextureDepth(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t texture = Surface_GetDepthTexture(SurfaceArg(args, 0));
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  RValue_InitInt64(&result, texture);
}

void F_SurfaceFormatIsSupported(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t format = Arg_GetInt32(args, 0);
  // As in surface_create, the platform is asked only about formats that are known.
  Value_ResultSetReal(result,
                 Surface_IsKnownFormat(format) && GR_Surface_FormatSupported(format) ? 1 : 0);
}

void F_SurfaceDepthDisable(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // The stored flag means enabled while the script passes disable, so it is inverted here and
  // again on reading: disabling with true stores false, and surface_get_depth_disable then gives
  // 1.
  Graphics_SurfaceDepthEnabled() = !Arg_GetBool(args, 0);
}

void F_SurfaceGetDepthDisable(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetReal(result, Graphics_SurfaceDepthEnabled() ? 0 : 1);
}

void F_SurfaceHasDepth(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = SurfaceArg(args, 0);
  // False is in place before the existence check, so the result is defined even if the report does
  // not return.
  Value_ResultSetBool(result, false);
  if (!Surface_Exists(id)) {
    Runtime_ReportError("surface_has_depth() - surface does not exist!");
    return;
  }
  Value_ResultSetBool(result, Surface_HasDepth(id));
}

void F_SurfaceSetTarget(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  const int32_t id = SurfaceArg(args, 0);
  // Without a second argument the surface serves as its own depth surface. An explicit -1 comes to
  // the same thing in the direct form.
  const int32_t depth = argc >= 2 ? SurfaceArg(args, 1) : id;
  Value_ResultSetReal(result, Direct_surface_set_target(id, depth) ? 1 : 0);
}

void F_SurfaceSetTargetExt(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t stage = Arg_GetInt32(args, 0);
  const int32_t id = SurfaceArg(args, 1);
  // Pushes for the given stage and passes the depth as a plain -1; it does not go through the
  // direct form, so -1 is not replaced by the surface's id.
  Value_ResultSetReal(result, Surface_PushTarget(stage, id, -1) ? 1 : 0);
}

void F_SurfaceResetTarget(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetReal(result, Surface_PopTarget() ? 1 : 0);
}

void F_SurfaceGetTarget(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetReal(result, Surface_GetTarget());
}

void F_SurfaceGetTargetDepth(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetReal(result, Surface_GetTargetDepth());
}

void F_SurfaceGetTargetExt(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Surface_GetTargetExt(Arg_GetInt32(args, 0)));
}

void Draw_SurfaceBuiltinsRegister() {
  // -1 marks a variable number of arguments, used for the two functions that look at argc. The
  // others rely on the fixed count given here, since they read their arguments unchecked.
  Function_Add("surface_create", F_SurfaceCreate, -1);
  Function_Add("surface_create_ext", F_SurfaceCreateExt, 3);
  Function_Add("surface_free", F_SurfaceFree, 1);
  Function_Add("surface_exists", F_SurfaceExists, 1);
  Function_Add("surface_resize", F_SurfaceResize, 3);
  Function_Add("surface_get_width", F_SurfaceGetWidth, 1);
  Function_Add("surface_get_height", F_SurfaceGetHeight, 1);
  Function_Add("surface_get_format", F_SurfaceGetFormat, 1);
  Function_Add("surface_get_texture", F_SurfaceGetTexture, 1);
  Function_Add("surface_get_texture_depth", F_SurfaceGetTextureDepth, 1);
  Function_Add("surface_format_is_supported", F_SurfaceFormatIsSupported, 1);
  Function_Add("surface_depth_disable", F_SurfaceDepthDisable, 1);
  Function_Add("surface_get_depth_disable", F_SurfaceGetDepthDisable, 0);
  Function_Add("surface_has_depth", F_SurfaceHasDepth, 1);
  Function_Add("surface_set_target", F_SurfaceSetTarget, -1);
  Function_Add("surface_set_target_ext", F_SurfaceSetTargetExt, 2);
  Function_Add("surface_reset_target", F_SurfaceResetTarget, 0);
  Function_Add("surface_get_target", F_SurfaceGetTarget, 0);
  Function_Add("surface_get_target_depth", F_SurfaceGetTargetDepth, 0);
  Function_Add("surface_get_target_ext", F_SurfaceGetTargetExt, 1);
}

}  // namespace bw
