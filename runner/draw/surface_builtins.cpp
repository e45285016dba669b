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
constexpr int32_t kMaxResizeSide = 8192;

int32_t SurfaceArg(const RValue* args, int index) {
  return Value_ArgGetHandleChecked(args, index, kHandleSurface, nullptr, true, false);
}

}  // namespace
}  // namespace bw

using bw::Value_ResultSetBool;
using bw::Value_ResultSetReal;

bool bw::Draw_Direct_surface_set_target(int32_t surface, int32_t depthSurface) {
  return Graphics_SurfacePushTarget(0, surface, depthSurface == -1 ? surface : depthSurface);
}

namespace bw {

void F_SurfaceCreate(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  const int32_t width = Value_ArgGetInt32(args, 0), height = Value_ArgGetInt32(args, 1);
  if (width <= 0 || height <= 0) {
    Value_RuntimeReportError(
        "Can't create a surface with either a width or height with a value less than or equal to "
        "zero");
    return;
  }
  const int32_t format = argc >= 3 ? Value_ArgGetInt32(args, 2) : 6;
  if (!Graphics_SurfaceIsKnownFormat(format)) {
    Value_RuntimeReportError("Surface can't be created with format %d\n", format);
    return;
  }
  if (!Graphics_SurfaceFormatSupported(format)) {
    Value_RuntimeReportError("Platform doesn't support surface created with format %d\n", format);
    return;
  }
  const int32_t id = Graphics_SurfaceCreate(width, height, -1, format);
  bw::Value_ResultSetRef(result, bw::kHandleSurface, id);
  if (!Base_DebugMessagesOff())
    bw::Base_DebugQueueMessage(kGraphicsResources, "Create %ix%i surface (id %i)", width, height,
                               id);
}

void F_SurfaceCreateExt(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetReal(result, -1);
  Value_RuntimeReportError("surface_create_ext() not supported");
}

void F_SurfaceFree(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = SurfaceArg(args, 0);
  if (id < 0) return;
  if (Graphics_SurfaceIsInUse(id)) {
    Value_RuntimeReportError(
        "Surface in use via surface_set_target(). It can not be freed until it has been removed "
        "from the surface stack.");
    return;
  }
  Graphics_SurfaceFree(id, false);
  if (!Base_DebugMessagesOff())
    bw::Base_DebugQueueMessage(kGraphicsResources, "Free surface (id %i)", id);
}

void F_SurfaceExists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Any value may be asked about: what is not a number or a surface is no surface.
  const uint32_t kind = args[0].Kind();
  const bool handle = kind == KIND_REF || bw::Value_KindIsNumberLike(kind);
  const int32_t id = handle ? Value_ArgGetHandle(args, 0, bw::kHandleSurface, true) : -1;
  Value_ResultSetReal(result, handle && Graphics_SurfaceExists(id) ? 1.0 : 0.0);
}

void F_SurfaceResize(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = SurfaceArg(args, 0);
  const int32_t width = Value_ArgGetInt32(args, 1), height = Value_ArgGetInt32(args, 2);
  if (width < 1 || height < 1 || width > kMaxResizeSide || height > kMaxResizeSide) {
    Value_RuntimeReportError("Invalid surface dimensions");
    return;
  }
  bw::ApplicationSurfaceState& app = Graphics_SurfaceApplication();
  if (id == app.id) {
    // Room drawing resizes the application surface at its next frame.
    app.pendingWidth = width;
    app.pendingHeight = height;
    app.resizePending = true;
    Value_ResultSetReal(result, 1);
    return;
  }
  if (!Graphics_SurfaceExists(id)) {
    Value_RuntimeReportError("Surface does not exist");
    return;
  }
  if (!Graphics_SurfaceResize(id, width, height)) return;
  Value_ResultSetReal(result, 1);
  if (!Base_DebugMessagesOff())
    bw::Base_DebugQueueMessage(kGraphicsResources, "Resize surface to %ix%i (id %i)", width,
                               height, id);
}

void F_SurfaceGetWidth(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Graphics_SurfaceGetWidth(SurfaceArg(args, 0)));
}

void F_SurfaceGetHeight(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Graphics_SurfaceGetHeight(SurfaceArg(args, 0)));
}

void F_SurfaceGetFormat(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Graphics_SurfaceGetFormat(SurfaceArg(args, 0)));
}

void F_SurfaceGetTexture(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t texture = Graphics_SurfaceGetTexture(SurfaceArg(args, 0));
  Value_ReleaseIfRef(&result);
  result.flags = 0;
  Value_InitInt64(&result, texture);
}

void F_SurfaceGetTextureDepth(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t texture = Graphics_SurfaceGetDepthTexture(SurfaceArg(args, 0));
  Value_ReleaseIfRef(&result);
  result.flags = 0;
  Value_InitInt64(&result, texture);
}

void F_SurfaceFormatIsSupported(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t format = Value_ArgGetInt32(args, 0);
  Value_ResultSetReal(result,
                 Graphics_SurfaceIsKnownFormat(format) && Graphics_SurfaceFormatSupported(format) ? 1 : 0);
}

void F_SurfaceDepthDisable(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Graphics_SurfaceDepthEnabled() = !Value_ArgGetBool(args, 0);
}

void F_SurfaceGetDepthDisable(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetReal(result, Graphics_SurfaceDepthEnabled() ? 0 : 1);
}

void F_SurfaceHasDepth(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = SurfaceArg(args, 0);
  Value_ResultSetBool(result, false);
  if (!Graphics_SurfaceExists(id)) {
    Value_RuntimeReportError("surface_has_depth() - surface does not exist!");
    return;
  }
  Value_ResultSetBool(result, Graphics_SurfaceHasDepth(id));
}

void F_SurfaceSetTarget(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  const int32_t id = SurfaceArg(args, 0);
  const int32_t depth = argc >= 2 ? SurfaceArg(args, 1) : id;
  Value_ResultSetReal(result, Draw_Direct_surface_set_target(id, depth) ? 1 : 0);
}

void F_SurfaceSetTargetExt(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t stage = Value_ArgGetInt32(args, 0);
  const int32_t id = SurfaceArg(args, 1);
  Value_ResultSetReal(result, Graphics_SurfacePushTarget(stage, id, -1) ? 1 : 0);
}

void F_SurfaceResetTarget(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetReal(result, Graphics_SurfacePopTarget() ? 1 : 0);
}

void F_SurfaceGetTarget(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetReal(result, Graphics_SurfaceGetTarget());
}

void F_SurfaceGetTargetDepth(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetReal(result, Graphics_SurfaceGetTargetDepth());
}

void F_SurfaceGetTargetExt(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Graphics_SurfaceGetTargetExt(Value_ArgGetInt32(args, 0)));
}

void Draw_SurfaceBuiltinsRegister() {
  Value_FunctionAdd("surface_create", F_SurfaceCreate, -1);
  Value_FunctionAdd("surface_create_ext", F_SurfaceCreateExt, 3);
  Value_FunctionAdd("surface_free", F_SurfaceFree, 1);
  Value_FunctionAdd("surface_exists", F_SurfaceExists, 1);
  Value_FunctionAdd("surface_resize", F_SurfaceResize, 3);
  Value_FunctionAdd("surface_get_width", F_SurfaceGetWidth, 1);
  Value_FunctionAdd("surface_get_height", F_SurfaceGetHeight, 1);
  Value_FunctionAdd("surface_get_format", F_SurfaceGetFormat, 1);
  Value_FunctionAdd("surface_get_texture", F_SurfaceGetTexture, 1);
  Value_FunctionAdd("surface_get_texture_depth", F_SurfaceGetTextureDepth, 1);
  Value_FunctionAdd("surface_format_is_supported", F_SurfaceFormatIsSupported, 1);
  Value_FunctionAdd("surface_depth_disable", F_SurfaceDepthDisable, 1);
  Value_FunctionAdd("surface_get_depth_disable", F_SurfaceGetDepthDisable, 0);
  Value_FunctionAdd("surface_has_depth", F_SurfaceHasDepth, 1);
  Value_FunctionAdd("surface_set_target", F_SurfaceSetTarget, -1);
  Value_FunctionAdd("surface_set_target_ext", F_SurfaceSetTargetExt, 2);
  Value_FunctionAdd("surface_reset_target", F_SurfaceResetTarget, 0);
  Value_FunctionAdd("surface_get_target", F_SurfaceGetTarget, 0);
  Value_FunctionAdd("surface_get_target_depth", F_SurfaceGetTargetDepth, 0);
  Value_FunctionAdd("surface_get_target_ext", F_SurfaceGetTargetExt, 1);
}

}  // namespace bw
