/*
 * Script functions that read and change graphics state, and the routine that registers them by
 * name. A typical call checks its argument count, converts its arguments and passes them to the
 * one render-state manager behind Rs(); scissor, depth and sprite culling go elsewhere. Simple
 * state and sampler functions are generated from descriptor constants by four templates, while
 * blending, fog, colour masks and snapshots have their own bodies. State slots hold 32-bit
 * integers, so floats travel through them as raw bits and are decoded on the way out.
 */
#include "runner/graphics/gpu_builtins.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runner/graphics/device_rects.h"
#include "runner/base/draw_depth.h"
#include "runner/graphics/lights.h"
#include "runner/graphics/matrix_builtins.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/ds/ds_access.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

using GpuArgs = RValue*;
// Kept inverted, so the initial false means that sprite culling is on.
bool g_spriteCullingOff = false;

// Replaces a result with a number. The old content is released before the overwrite, so a function
// can store a default first, return early on an error, and otherwise store the real answer through
// a second call.
void GpuReal(RValue& r, double v) {
  RValue_ReleaseIfRef(&r);
  RValue_InitReal(&r, v);
}
RenderStateManager& Rs() { return Graphics_RenderStates(); }
// Copies the bits of a float without converting the number: 1.0f becomes 0x3f800000, not 1. memcpy
// is used because reading a float through an int32_t pointer breaks the aliasing rules. BitsFloat
// is the exact inverse.
int32_t GpuFloatBits(float f) {
  int32_t v;
  std::memcpy(&v, &f, 4);
  return v;
}
float BitsFloat(int32_t v) {
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}
// Replaces a result with a new array of n numbers, for the getters that answer with several values
// at once.
void Reals(RValue& r, const double* v, int32_t n) {
  RValue_ReleaseIfRef(&r);
  ScriptArray* a = Value_ResultSetNewArray(r, n);
  for (int32_t i = 0; i < n; ++i) RValue_InitReal(&a->elements[i], v[i]);
}

// --- render-state setters: value kinds 0 integer, 1 switch, 2 comparison 1-8, 3 stencil op 1-8 ---
struct RsSetter {
  // index is the slot in the render-state manager. It has to agree with the RsGetter row and the
  // kStateIndexes entry for the same state, or a script reads back something other than what it
  // set.
  int32_t index, kind;
  const char* message;
};
// Makes one function per descriptor. The constant is a template argument, so each instance has the
// plain builtin signature and Function_Add needs no extra context to tell them apart. The script
// gets -1 whether or not the state was set.
template <const RsSetter& S>
void SetRs(RValue& r, CInstance*, CInstance*, int argc, GpuArgs args) {
  GpuReal(r, -1);
  if (argc != 1) {
    Runtime_ReportError("%s", S.message);
    return;
  }
  int32_t v = S.kind == 1 ? (Arg_GetBool(args, 0) ? 1 : 0) : Arg_GetInt32(args, 0);
  // Subtracting 1 and comparing unsigned checks both ends at once: 1 gives 0 and 8 gives 7, which
  // pass, while 0 wraps to 4294967295 and 9 gives 8, which are refused. A refused value leaves the
  // state as it was.
  if (S.kind == 2 && static_cast<uint32_t>(v - 1) > 7) {
    Runtime_ReportError("Invalid argument cmp_func - should be one of the cmpfunc_* constants");
    return;
  }
  if (S.kind == 3 && static_cast<uint32_t>(v - 1) > 7) {
    Runtime_ReportError("Invalid argument stencil_op - should be one of the stencilop_* constants");
    return;
  }
  Rs().SetRenderState(S.index, v);
}
#define BW_RS_SETTER(id, index, kind, text) constexpr RsSetter id{index, kind, text};
// The kind decides how strict a setter is: gpu_set_zfunc has kind 0 and takes any integer, while
// gpu_set_stencil_func has kind 2 and refuses anything outside 1 to 8. A new row also needs a
// Function_Add line in GpuFunctions_Register before scripts can call it.
BW_RS_SETTER(kBlendEnable, 12, 1, "gpu_set_blendenable() - wrong number of parameters (takes a single true/false parameter)")
BW_RS_SETTER(kZTest, 1, 1, "gpu_set_ztestenable() - wrong number of parameters (takes a single true/false parameter)")
BW_RS_SETTER(kZFunc, 9, 0, "gpu_set_zfunc() - should be passed a single parameter")
BW_RS_SETTER(kZWrite, 4, 1, "gpu_set_zwriteenable() - wrong number of parameters (takes a single true/false parameter)")
BW_RS_SETTER(kCull, 8, 0, "gpu_set_cullmode() - should be passed a single parameter")
BW_RS_SETTER(kAlphaTest, 5, 1, "gpu_set_alphatestenable() - wrong number of parameters (takes a single true/false parameter)")
BW_RS_SETTER(kAlphaRef, 10, 0, "gpu_set_alphatestref() - wrong number of parameters (takes a single alpha value (0-255) parameter)")
BW_RS_SETTER(kStencilEnable, 25, 1, "gpu_set_stencil_enable() - should be passed a single parameter")
BW_RS_SETTER(kStencilFunc, 29, 2, "gpu_set_stencil_func() - should be given a single parameter")
BW_RS_SETTER(kStencilRef, 30, 0, "gpu_set_stencil_ref() - should be given a single parameter")
BW_RS_SETTER(kStencilRead, 31, 0, "gpu_set_stencil_read_mask() - should be given a single parameter")
BW_RS_SETTER(kStencilWrite, 32, 0, "gpu_set_stencil_write_mask() - should be given a single parameter")
BW_RS_SETTER(kStencilFail, 26, 3, "gpu_set_stencil_fail() - should be passed a single parameter")
BW_RS_SETTER(kStencilZFail, 27, 3, "gpu_set_stencil_depth_fail() - should be passed a single parameter")
BW_RS_SETTER(kStencilPass, 28, 3, "gpu_set_stencil_pass() - should be passed a single parameter")
#undef BW_RS_SETTER

// --- render-state getters: kind 0 the stored value unsigned, 1 on-off ---
struct RsGetter {
  int32_t index, kind;
  const char* message;
};
// Reading counterpart of SetRs. A wrong argument count is reported and leaves 0, the same number a
// state that is off would give.
template <const RsGetter& G>
void GetRs(RValue& r, CInstance*, CInstance*, int argc, GpuArgs) {
  GpuReal(r, 0);
  if (argc != 0) {
    Runtime_ReportError("%s", G.message);
    return;
  }
  const int32_t v = Rs().GetRenderState(G.index);
  // Going through uint32_t keeps a value with its top bit set positive: a mask stored as -1 reads
  // back as 4294967295.
  GpuReal(r, G.kind == 1 ? (v != 0 ? 1 : 0) : static_cast<double>(static_cast<uint32_t>(v)));
}
// The name and the fixed tail are adjacent string literals, which the language joins into one
// message.
#define BW_RS_GETTER(id, index, kind, name) constexpr RsGetter id{index, kind, name "() - shouldn't take any arguments"};
// The blend factor rows at the end have no row in the setter table, because the blend functions
// further down write those slots.
BW_RS_GETTER(kGBlendEnable, 12, 1, "gpu_get_blendenable")
BW_RS_GETTER(kGZTest, 1, 1, "gpu_get_ztestenable")
BW_RS_GETTER(kGZFunc, 9, 0, "gpu_get_zfunc")
BW_RS_GETTER(kGZWrite, 4, 1, "gpu_get_zwriteenable")
BW_RS_GETTER(kGCull, 8, 0, "gpu_get_cullmode")
BW_RS_GETTER(kGAlphaTest, 5, 1, "gpu_get_alphatestenable")
BW_RS_GETTER(kGAlphaRef, 10, 0, "gpu_get_alphatestref")
BW_RS_GETTER(kGStencilEnable, 25, 1, "gpu_get_stencil_enable")
BW_RS_GETTER(kGStencilFunc, 29, 0, "gpu_get_stencil_func")
BW_RS_GETTER(kGStencilRef, 30, 0, "gpu_get_stencil_ref")
BW_RS_GETTER(kGStencilRead, 31, 0, "gpu_get_stencil_read_mask")
BW_RS_GETTER(kGStencilWrite, 32, 0, "gpu_get_stencil_write_mask")
BW_RS_GETTER(kGStencilFail, 26, 0, "gpu_get_stencil_fail")
BW_RS_GETTER(kGStencilZFail, 27, 0, "gpu_get_stencil_depth_fail")
BW_RS_GETTER(kGStencilPass, 28, 0, "gpu_get_stencil_pass")
BW_RS_GETTER(kGSrc, 6, 0, "gpu_get_blendmode_src")
BW_RS_GETTER(kGDest, 7, 0, "gpu_get_blendmode_dest")
BW_RS_GETTER(kGSrcAlpha, 34, 0, "gpu_get_blendmode_srcalpha")
BW_RS_GETTER(kGDestAlpha, 35, 0, "gpu_get_blendmode_destalpha")
#undef BW_RS_GETTER

// --- sampler setters: kind 0 integer, 1 float, 2 filter switch, 3 repeat switch, 4 anisotropy ---
struct SsSetter {
  // state is the first slot written, and kinds 2 and 3 also write state + 1. State 0 thus covers 0
  // and 1, magfilter and minfilter in the snapshot names, and state 2 covers 2 and 3, addressu and
  // addressv.
  int32_t state, kind;
  // Marks the forms that take the stage first and the value second.
  bool ext;
  const char* message;
};
// Converts argument i to the integer the sampler slot stores. False means the value was refused,
// and the caller then has to leave the state alone.
bool SamplerValue(const SsSetter& s, const RValue* args, int i, int32_t* out) {
  switch (s.kind) {
    case 1: *out = GpuFloatBits(Arg_GetFloat(args, i)); return true;
    case 2: *out = Arg_GetBool(args, i) ? 1 : 0; return true;
    // Repeat is stored the other way round: true becomes 0 and false becomes 1. GetSs undoes this
    // by answering 1 for a stored 0.
    case 3: *out = Arg_GetBool(args, i) ? 0 : 1; return true;
    case 4:
      *out = Arg_GetInt32(args, i);
      // Accepts 1 to 16 by the same unsigned test as SetRs: 16 gives 15 and passes, 0 wraps and
      // fails. The refusal goes to the console and not through Runtime_ReportError.
      if (static_cast<uint32_t>(*out - 1) > 15) {
        Value_MainConsolePrintf("gpu_set_tex_max_aniso() - value must be between 1 and 16");
        return false;
      }
      return true;
    default: *out = Arg_GetInt32(args, i); return true;
  }
}
// Sampler counterpart of SetRs. Value and stage are both checked before the first write, so a
// refused call changes nothing.
template <const SsSetter& S>
void SetSs(RValue& r, CInstance*, CInstance*, int argc, GpuArgs args) {
  GpuReal(r, -1);
  if (argc != (S.ext ? 2 : 1)) {
    Runtime_ReportError("%s", S.message);
    return;
  }
  int32_t v;
  if (!SamplerValue(S, args, S.ext ? 1 : 0, &v)) return;
  const bool pair = S.kind == 2 || S.kind == 3;  // filters and addressing set both of a pair
  if (S.ext) {
    const int32_t stage = Arg_GetInt32(args, 0);
    // A stage outside 0 to 7 is dropped without a message; a negative one turns into a large
    // unsigned number and fails the same test.
    if (static_cast<uint32_t>(stage) > 7) return;
    Rs().SetSamplerState(stage, S.state, v);
    if (pair) Rs().SetSamplerState(stage, S.state + 1, v);
    return;
  }
  // Without a stage the value goes to all eight, overwriting what an _ext call had set on one of
  // them.
  for (int32_t stage = 0; stage < 8; ++stage) {
    Rs().SetSamplerState(stage, S.state, v);
    if (pair) Rs().SetSamplerState(stage, S.state + 1, v);
  }
}
#define BW_SS(id, state, kind, ext, text) constexpr SsSetter id{state, kind, ext, text};
BW_SS(kTexFilter, 0, 2, false, "gpu_set_texfilter() - should be passed a single parameter")
BW_SS(kTexFilterExt, 0, 2, true, "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)")
BW_SS(kTexRepeat, 2, 3, false, "gpu_set_texrepeat() - should be passed a single parameter")
BW_SS(kTexRepeatExt, 2, 3, true, "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)")
BW_SS(kMipFilter, 4, 0, false, "gpu_set_texmipfilter() - should be passed a single parameter")
BW_SS(kMipFilterExt, 4, 0, true, "gpu_set_texmipfilter_ext() - incorrect number of parameters, should be (stage,filter)")
BW_SS(kMipBias, 7, 1, false, "gpu_set_texmipbias() - should be passed a single parameter")
BW_SS(kMipBiasExt, 7, 1, true, "gpu_set_texmipbias_ext() - incorrect number of parameters, should be (stage,bias)")
BW_SS(kMinMip, 5, 1, false, "gpu_set_texminmip() - should be passed a single parameter")
BW_SS(kMinMipExt, 5, 1, true, "gpu_set_texminmip_ext() - incorrect number of parameters, should be (stage,minmip)")
BW_SS(kMaxMip, 6, 1, false, "gpu_set_texmaxmip() - should be passed a single parameter")
BW_SS(kMaxMipExt, 6, 1, true, "gpu_set_texmaxmip_ext() - incorrect number of parameters, should be (stage,maxmip)")
BW_SS(kAniso, 8, 4, false, "gpu_set_texmaxaniso() - should be passed a single parameter")
BW_SS(kAnisoExt, 8, 4, true, "gpu_set_texmaxaniso_ext() - incorrect number of parameters, should be (stage,maxaniso)")
BW_SS(kMipEnable, 9, 0, false, "gpu_set_texmipenable() - should be passed a single parameter")
BW_SS(kMipEnableExt, 9, 0, true, "gpu_set_texmipenable_ext() - incorrect number of parameters, should be (stage,mipenable)")
#undef BW_SS

// --- sampler getters: kind 0 integer, 1 float, 2 filter on-off, 3 repeat on-off ---
struct SsGetter {
  // onError is the result for a wrong argument count and also for a stage out of range: 0 in the
  // filter and repeat rows, -1 in the others.
  int32_t state, kind, onError;
  bool ext;
  const char* message;
};
// Reads one slot of one stage. The form without a stage reads stage 0, which speaks for all eight
// only as long as nothing has set them apart.
template <const SsGetter& G>
void GetSs(RValue& r, CInstance*, CInstance*, int argc, GpuArgs args) {
  GpuReal(r, G.onError);
  if (argc != (G.ext ? 1 : 0)) {
    Runtime_ReportError("%s", G.message);
    return;
  }
  const int32_t stage = G.ext ? Arg_GetInt32(args, 0) : 0;
  if (static_cast<uint32_t>(stage) > 7) return;
  const int32_t v = Rs().GetSamplerState(stage, G.state);
  switch (G.kind) {
    case 1: GpuReal(r, BitsFloat(v)); break;
    // The setter wrote a pair, but only its first slot is read. The filter counts as on just for a
    // stored 1, so another number put there by gpu_set_state reads as off.
    case 2: GpuReal(r, v == 1 ? 1 : 0); break;
    case 3: GpuReal(r, v == 0 ? 1 : 0); break;
    default: GpuReal(r, static_cast<double>(static_cast<uint32_t>(v))); break;
  }
}
#define BW_SG(id, state, kind, onError, ext, text) constexpr SsGetter id{state, kind, onError, ext, text};
// State and kind have to match the setter row. A slot written as float bits but read with kind 0
// would show 1.0 as 1065353216.
BW_SG(kGTexFilter, 0, 2, 0, false, "gpu_get_texfilter() - shouldn't take any arguments")
BW_SG(kGTexFilterExt, 0, 2, 0, true, "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index")
BW_SG(kGTexRepeat, 2, 3, 0, false, "gpu_get_texrepeat() - shouldn't take any arguments")
BW_SG(kGTexRepeatExt, 2, 3, 0, true, "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index")
BW_SG(kGMipFilter, 4, 0, -1, false, "gpu_get_texmipfilter() - shouldn't take any arguments")
BW_SG(kGMipFilterExt, 4, 0, -1, true, "gpu_get_texmipfilter_ext() - incorrect number of parameters, should take stage index")
BW_SG(kGMipBias, 7, 1, -1, false, "gpu_get_texmipbias() - shouldn't take any parameters")
BW_SG(kGMipBiasExt, 7, 1, -1, true, "gpu_get_texmipbias_ext() - incorrect number of parameters, should take stage index")
BW_SG(kGMinMip, 5, 1, -1, false, "gpu_get_texminmip() - shouldn't take any parameters")
BW_SG(kGMinMipExt, 5, 1, -1, true, "gpu_get_texminmip_ext() - incorrect number of parameters, should take stage index")
BW_SG(kGMaxMip, 6, 1, -1, false, "gpu_get_texmaxmip() - shouldn't take any parameters")
BW_SG(kGMaxMipExt, 6, 1, -1, true, "gpu_get_texmaxmip_ext() - should take stage index")
BW_SG(kGAniso, 8, 0, -1, false, "gpu_get_texmaxaniso() - shouldn't take any parameters")
BW_SG(kGAnisoExt, 8, 0, -1, true, "gpu_get_texmaxaniso_ext() - should take stage index")
BW_SG(kGMipEnable, 9, 0, -1, false, "gpu_get_texmipenable() - shouldn't take any parameters")
BW_SG(kGMipEnableExt, 9, 0, -1, true, "gpu_get_texmipenable_ext() - should take stage index")
#undef BW_SG

// --- blending ---
void SetBlendPair(int32_t src, int32_t dst) {
  Rs().SetRenderState(kRsSrcBlend, src);
  Rs().SetRenderState(kRsSrcBlendAlpha, src);
  Rs().SetRenderState(kRsDestBlend, dst);
  Rs().SetRenderState(kRsDestBlendAlpha, dst);
}

// Turns a mode number into source factor, destination factor and blend operation. The variables
// start as mode 0 (5, 6, 0) and each case changes only what differs: mode 1 gives 5, 2, 0, mode 3
// gives 1, 4, 0 and mode 4 gives 2, 2, 3. An unknown number acts as mode 0.
void F_SetBlendmode(RValue& r, CInstance*, CInstance*, int argc, GpuArgs args) {
  GpuReal(r, -1);
  if (argc != 1) {
    Runtime_ReportError("gpu_set_blendmode() - should be passed a single parameter");
    return;
  }
  int32_t src = 5, dst = 6, op = 0;
  switch (Arg_GetInt32(args, 0)) {
    case 1: dst = 2; break;
    case 2: dst = 4; break;
    case 3: src = 1, dst = 4; break;
    case 4: src = 2, dst = 2, op = 3; break;
    case 5: dst = 2, op = 2; break;
    default: break;
  }
  SetBlendPair(src, dst);
  // The operation is written even when it is 0, so that a mode set after mode 4 or 5 does not
  // inherit their equation. Clearing the flag likewise ends an earlier separate-alpha setup.
  Rs().SetRenderState(kRsBlendEquation, op);
  Rs().SetRenderState(kRsBlendEquationAlpha, op);
  Rs().SetRenderState(kRsSepAlphaEnable, 0);
}

// The arguments of an array form: n values from separate arguments or one array; false after
// the report.
bool ArrayForm(int argc, const RValue* args, int n, bool atLeast, const char* countMessage,
               const char* arrayMessage, RValue* out) {
  // A lone array is taken as the packed form. Anything else falls through to the count check, so a
  // single plain number is reported with countMessage and not with arrayMessage.
  if (argc == 1 && args[0].Kind() == KIND_ARRAY) {
    const ScriptArray* a = args[0].arr;
    // With atLeast, extra elements are allowed and ignored; otherwise the length must be exactly
    // n. Either way the copy below stays inside the array.
    const bool ok = a->elements != nullptr && (atLeast ? a->length >= n : a->length == n);
    if (!ok) {
      Runtime_ReportError("%s", arrayMessage);
      return false;
    }
    for (int i = 0; i < n; ++i) out[i] = a->elements[i];
    return true;
  }
  if (argc != n) {
    Runtime_ReportError("%s", countMessage);
    return false;
  }
  for (int i = 0; i < n; ++i) out[i] = args[i];
  return true;
}

// Sets the factors for colour and alpha alike and leaves the equation as it is, where
// gpu_set_blendmode writes that too. Longer arrays are accepted here: [5, 6, 9] is used as 5 and
// 6.
void F_SetBlendmodeExt(RValue& r, CInstance*, CInstance*, int argc, GpuArgs args) {
  GpuReal(r, -1);
  RValue v[2];
  if (!ArrayForm(argc, args, 2, true, "gpu_set_blendmode_ext() - should be passed two parameters",
                 "gpu_set_blendmode_ext() - invalid array (must be 2 values)", v)) {
    return;
  }
  SetBlendPair(Arg_GetInt32(v, 0), Arg_GetInt32(v, 1));
  Rs().SetRenderState(kRsSepAlphaEnable, 0);
}

// Takes source, destination, alpha source and alpha destination in that order, the order in which
// F_GetBlendmodeExtSepalpha answers, and raises the separate-alpha flag. The equations stay as
// they are.
void F_SetBlendmodeExtSepalpha(RValue& r, CInstance*, CInstance*, int argc, GpuArgs args) {
  GpuReal(r, -1);
  RValue v[4];
  if (!ArrayForm(argc, args, 4, false, "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters",
                 "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)", v)) {
    return;
  }
  Rs().SetRenderState(kRsSrcBlend, Arg_GetInt32(v, 0));
  Rs().SetRenderState(kRsDestBlend, Arg_GetInt32(v, 1));
  Rs().SetRenderState(kRsSrcBlendAlpha, Arg_GetInt32(v, 2));
  Rs().SetRenderState(kRsDestBlendAlpha, Arg_GetInt32(v, 3));
  Rs().SetRenderState(kRsSepAlphaEnable, 1);
}

// Scripts number the equations differently from the stored operations: equation 5 is stored as 2.
// Equation 1 and any unknown number become 0.
int32_t OpOfEquation(int32_t e) {
  switch (e) {
    case 2: return 4;
    case 3: return 1;
    case 4: return 3;
    case 5: return 2;
    default: return 0;
  }
}
// Inverse of OpOfEquation for 1 to 5: equation 2 is stored as 4 and comes back as 2. An unknown
// equation was stored as 0, so it reads back as 1.
int32_t EquationOfOp(int32_t op) {
  switch (op) {
    case 1: return 3;
    case 2: return 5;
    case 3: return 4;
    case 4: return 2;
    default: return 1;
  }
}

// Uses one operation for colour and alpha and leaves the factors alone. The separate-alpha flag is
// shared with the factor functions, so this also clears it after gpu_set_blendmode_ext_sepalpha.
void F_SetBlendequation(RValue& r, CInstance*, CInstance*, int argc, GpuArgs args) {
  GpuReal(r, -1);
  if (argc != 1) {
    Runtime_ReportError("gpu_set_blendequation() - should be passed a single parameter");
    return;
  }
  const int32_t op = OpOfEquation(Arg_GetInt32(args, 0));
  Rs().SetRenderState(kRsBlendEquation, op);
  Rs().SetRenderState(kRsBlendEquationAlpha, op);
  Rs().SetRenderState(kRsSepAlphaEnable, 0);
}

// Raises the same flag as gpu_set_blendmode_ext_sepalpha, since the alpha equation may now differ
// from the colour one.
void F_SetBlendequationSepalpha(RValue& r, CInstance*, CInstance*, int argc, GpuArgs args) {
  GpuReal(r, -1);
  if (argc != 2) {
    Runtime_ReportError("gpu_set_blendequation() - should be passed two parameters");
    return;
  }
  Rs().SetRenderState(kRsBlendEquation, OpOfEquation(Arg_GetInt32(args, 0)));
  Rs().SetRenderState(kRsBlendEquationAlpha, OpOfEquation(Arg_GetInt32(args, 1)));
  Rs().SetRenderState(kRsSepAlphaEnable, 1);
}

void F_SetColourwriteenable(RValue& r, CInstance*, CInstance*, int argc, GpuArgs args) {
  GpuReal(r, -1);
  RValue v[4];
  if (!ArrayForm(argc, args, 4, false, "gpu_set_colourwriteenable() - should be passed four parameters",
                 "gpu_set_colourwriteenable() - invalid array (must be 4 values)", v)) {
    return;
  }
  int32_t mask = 0;
  // Argument i becomes bit i, and any non-zero number counts as on: (1, 0, 0, 1) gives 1 + 8 = 9.
  // F_GetColourwriteenable splits the mask in the same order.
  for (int i = 0; i < 4; ++i) mask |= (Arg_GetInt32(v, i) != 0 ? 1 : 0) << i;
  Rs().SetRenderState(kRsColorWriteEnable, mask);
}

void F_SetFog(RValue& r, CInstance*, CInstance*, int argc, GpuArgs args) {
  GpuReal(r, -1);
  RValue v[4];
  if (!ArrayForm(argc, args, 4, false, "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))",
                 "gpu_set_fog() - invalid array (must be 4 values)", v)) {
    return;
  }
  const int32_t enable = Arg_GetInt32(v, 0);
  Rs().SetRenderState(kRsFogEnable, enable);
  // Turning fog off leaves colour, start and end at their last values; the other three arguments
  // must be passed but are not read.
  if (enable == 0) return;
  // The top byte is forced to 255: 0x00ff00 is stored as 0xff00ff00, and gpu_get_fog returns the
  // colour with that byte in it.
  Rs().SetRenderState(kRsFogColor, static_cast<int32_t>(static_cast<uint32_t>(Arg_GetInt32(v, 1)) | 0xff000000u));
  Rs().SetRenderState(kRsFogStart, GpuFloatBits(Arg_GetFloat(v, 2)));
  Rs().SetRenderState(kRsFogEnd, GpuFloatBits(Arg_GetFloat(v, 3)));
}

// Reads slots 6 and 7, the colour factors, and leaves the alpha factors out even where they
// differ.
void F_GetBlendmodeExt(RValue& r, CInstance*, CInstance*, int argc, GpuArgs) {
  GpuReal(r, -1);
  if (argc != 0) {
    Runtime_ReportError("gpu_get_blendmode_ext() - shouldn't take any arguments");
    return;
  }
  const double v[2] = {double(Rs().GetRenderState(6)), double(Rs().GetRenderState(7))};
  Reals(r, v, 2);
}

void F_GetBlendmodeExtSepalpha(RValue& r, CInstance*, CInstance*, int argc, GpuArgs) {
  GpuReal(r, -1);
  if (argc != 0) {
    Runtime_ReportError("gpu_get_blendmode_ext_sepalpha() - shouldn't take any arguments");
    return;
  }
  const double v[4] = {double(Rs().GetRenderState(6)), double(Rs().GetRenderState(7)),
                       double(Rs().GetRenderState(34)), double(Rs().GetRenderState(35))};
  Reals(r, v, 4);
}

// Works the mode back from the stored factors, as the mode number itself is not kept. The pair 5,
// 6 gives 0, 5, 2 gives 1, 5, 4 gives 2 and 1, 4 gives 3; any other pair gives -1.
void F_GetBlendmode(RValue& r, CInstance*, CInstance*, int argc, GpuArgs) {
  GpuReal(r, -1);
  if (argc != 0) {
    Runtime_ReportError("gpu_get_blendmode() - shouldn't take any arguments");
    return;
  }
  const int32_t src = Rs().GetRenderState(6), dst = Rs().GetRenderState(7);
  // No single mode describes alpha factors that differ from the colour ones, so the -1 stored
  // above stands.
  if (Rs().GetRenderState(34) != src || Rs().GetRenderState(35) != dst) return;
  if (src == 1) GpuReal(r, dst == 4 ? 3 : -1);
  else if (src == 5) GpuReal(r, dst == 2 ? 1 : dst == 4 ? 2 : dst == 6 ? 0 : -1);
}

void F_GetBlendequation(RValue& r, CInstance*, CInstance*, int argc, GpuArgs) {
  GpuReal(r, 0);
  if (argc != 0) {
    Runtime_ReportError("gpu_get_blendequation() - shouldn't take any arguments");
    return;
  }
  // Answers for the colour equation alone; the separate-alpha getter returns both.
  GpuReal(r, EquationOfOp(Rs().GetRenderState(kRsBlendEquation)));
}

void F_GetBlendequationSepalpha(RValue& r, CInstance*, CInstance*, int argc, GpuArgs) {
  GpuReal(r, -1);
  if (argc != 0) {
    Runtime_ReportError("gpu_get_blendequation_sepalpha() - shouldn't take any arguments");
    return;
  }
  const double v[2] = {double(EquationOfOp(Rs().GetRenderState(kRsBlendEquation))),
                       double(EquationOfOp(Rs().GetRenderState(kRsBlendEquationAlpha)))};
  Reals(r, v, 2);
}

void F_GetColourwriteenable(RValue& r, CInstance*, CInstance*, int argc, GpuArgs) {
  GpuReal(r, 0);
  if (argc != 0) {
    Runtime_ReportError("gpu_get_colorwriteenable_r() - shouldn't take any arguments");
    return;
  }
  const int32_t m = Rs().GetRenderState(kRsColorWriteEnable);
  const double v[4] = {double(m & 1), double((m >> 1) & 1), double((m >> 2) & 1), double((m >> 3) & 1)};
  Reals(r, v, 4);
}

// Answers in the order gpu_set_fog takes its arguments. Enable comes out as 0 or 1 whatever number
// was stored, and start and end are decoded from their float bits.
void F_GetFog(RValue& r, CInstance*, CInstance*, int, GpuArgs) {
  const double v[4] = {Rs().GetRenderState(kRsFogEnable) != 0 ? 1.0 : 0.0,
                       double(static_cast<uint32_t>(Rs().GetRenderState(kRsFogColor))),
                       BitsFloat(Rs().GetRenderState(kRsFogStart)), BitsFloat(Rs().GetRenderState(kRsFogEnd))};
  Reals(r, v, 4);
}

// --- the rest of the family ---
void F_PushState(RValue&, CInstance*, CInstance*, int, GpuArgs) { Rs().PushStates(); }
void F_PopState(RValue&, CInstance*, CInstance*, int, GpuArgs) { Rs().PopStates(false); }

void F_SetScissor(RValue&, CInstance*, CInstance*, int argc, GpuArgs args) {
  // What is queued goes out before the rectangle changes, so that it is still clipped by the old
  // one. This comes before the arguments are looked at, so a call that sets nothing flushes too.
  Graphics::FlushBatch();
  if (argc >= 1 && args[0].Kind() == KIND_OBJECT) {
    // The struct form uses the member names that F_GetScissor writes, so a saved scissor can be
    // handed back. All four are looked up first: if one is missing, the scissor stays as it was.
    RValue* m[4] = {VxObjectBase::FindSlotByName(args[0].obj, "x"), VxObjectBase::FindSlotByName(args[0].obj, "y"),
                    VxObjectBase::FindSlotByName(args[0].obj, "w"), VxObjectBase::FindSlotByName(args[0].obj, "h")};
    for (RValue* v : m) {
      if (v == nullptr) return;
    }
    Graphics_SetScissor(RValue_ToInt32(m[0]), RValue_ToInt32(m[1]), RValue_ToInt32(m[2]), RValue_ToInt32(m[3]));
    return;
  }
  if (argc < 4) return;  // never read an argument that was not passed
  Graphics_SetScissor(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
}

// Builds a new struct on each call. Changing its members moves nothing until it is passed to
// gpu_set_scissor.
void F_GetScissor(RValue& r, CInstance*, CInstance*, int, GpuArgs) {
  const bw::DeviceRect s = bw::Graphics_LastScissor();
  RValue_ReleaseIfRef(&r);
  RValue_InitNewStruct(&r);
  bw::Struct_InitPlain(r.obj);
  VxObjectBase::SetInt(r.obj, "x", s.x, 0);
  VxObjectBase::SetInt(r.obj, "y", s.y, 0);
  VxObjectBase::SetInt(r.obj, "w", s.w, 0);
  VxObjectBase::SetInt(r.obj, "h", s.h, 0);
}

void F_SetDepth(RValue& r, CInstance*, CInstance*, int argc, GpuArgs args) {
  GpuReal(r, -1);
  if (argc != 1) {
    Runtime_ReportError("gpu_set_depth() - wrong number of parameters (takes a single numeric parameter)");
    return;
  }
  // The script's double is narrowed to float, so a large depth can lose its low digits: 16777217
  // becomes 16777216.
  Draw_SetDepth(static_cast<float>(Arg_GetReal(args, 0)));
}
void F_GetDepth(RValue& r, CInstance*, CInstance*, int argc, GpuArgs) {
  GpuReal(r, 0);
  if (argc != 0) {
    Runtime_ReportError("gpu_get_depth() - shouldn't take any arguments");
    return;
  }
  GpuReal(r, Base_DrawGetDepth());
}
// Negated here and again in F_GetSpriteCull, so scripts see true for culling on. Like depth, this
// setting is not part of the gpu_get_state map.
void F_SetSpriteCull(RValue& r, CInstance*, CInstance*, int argc, GpuArgs args) {
  GpuReal(r, -1);
  if (argc != 1) {
    Runtime_ReportError("gpu_set_sprite_cull() - should be given a single parameter");
    return;
  }
  g_spriteCullingOff = !Arg_GetBool(args, 0);
}
void F_GetSpriteCull(RValue& r, CInstance*, CInstance*, int argc, GpuArgs) {
  GpuReal(r, 0);
  if (argc != 0) {
    Runtime_ReportError("gpu_get_sprite_cull() - shouldn't take any arguments");
    return;
  }
  GpuReal(r, g_spriteCullingOff ? 0 : 1);
}
void F_DrawFlush(RValue& r, CInstance*, CInstance*, int, GpuArgs) {
  Graphics::FlushBatch();
  GpuReal(r, 0);
}

// --- whole-state snapshots in a ds_map ---
const char* const kStateKeys[26] = {"blendenable", "ztestenable", "zfunc", "zwriteenable", "fogenable", "fogcolor",
                                    "fogstart", "fogend", "cullmode", "srcblend", "destblend", "srcblendalpha",
                                    "destblendalpha", "sepalphaenable", "colorwriteenable", "alphatestenable",
                                    "alphatestref", "alphatestfunc", "stencilenable", "stencilfunc", "stencilref",
                                    "stencilreadmask", "stencilwritemask", "stencilfail", "stencilzfail", "stencilpass"};
// Parallel to kStateKeys: position i in both stands for one state, so fogcolor at position 5 is
// slot 15. Change both together, along with the loops that run to 26.
const int32_t kStateIndexes[26] = {12, 1, 9, 4, 13, 15, 17, 18, 8, 6, 7, 34, 35, 33, 24, 5, 10, 11, 25, 29, 30, 31, 32, 26, 27, 28};
const char* const kSamplerStems[10] = {"magfilter", "minfilter", "mipfilter", "addressu", "addressv",
                                       "mipmip", "maxmip", "mipbias", "maxaniso", "mipenable"};
// Parallel to kSamplerStems and not in slot order: addressu, at position 3, is slot 2.
const int32_t kSamplerStates[10] = {0, 1, 4, 2, 3, 5, 6, 7, 8, 9};
// Slots 17 and 18, fogstart and fogend, hold float bits. F_GetState and ApplyEntry both ask here,
// so a float slot not listed would appear in the map as its raw bits.
bool IsFloatState(int32_t index) { return index == 17 || index == 18; }
bool IsFloatSampler(int32_t state) { return state == 5 || state == 6 || state == 7; }

// Adds one named number to the map. The key string made here is released after the add; the number
// has nothing to release.
void AddEntry(int32_t map, const char* key, double value) {
  RValue k, v;
  k.flags = v.flags = 0;
  RValue_InitString(&k, key);
  RValue_InitReal(&v, value);
  ds_access::MapAdd(map, &k, &v);
  RValue_ReleaseIfRef(&k);
}

// Fills a new map with 26 render states and 10 sampler states for each of 8 stages, 26 + 10 * 8 =
// 106 entries, and returns its index. The entries are plain numbers, so later state changes do not
// reach them, and the map is left to the script.
void F_GetState(RValue& r, CInstance*, CInstance*, int, GpuArgs) {
  GpuReal(r, -1);
  ds_access::Hold hold;
  const int32_t map = ds_access::MapCreate();
  for (int i = 0; i < 26; ++i) {
    const int32_t v = Rs().GetRenderState(kStateIndexes[i]);
    AddEntry(map, kStateKeys[i], IsFloatState(kStateIndexes[i]) ? BitsFloat(v) : double(static_cast<uint32_t>(v)));
  }
  char key[255];
  for (int s = 0; s < 10; ++s) {
    for (int stage = 0; stage < 8; ++stage) {
      // The stem and the stage run together, from magfilter0 to mipenable7, and ApplyEntry takes
      // them apart again.
      std::snprintf(key, sizeof key, "%s%d", kSamplerStems[s], stage);
      const int32_t v = Rs().GetSamplerState(stage, kSamplerStates[s]);
      AddEntry(map, key, IsFloatSampler(kSamplerStates[s]) ? BitsFloat(v) : double(static_cast<uint32_t>(v)));
    }
  }
  GpuReal(r, map);
}

// Handles one map entry for F_SetState. A key that matches no state is ignored, so a map may hold
// just the states to change. The first parameter is the context pointer, which F_SetState passes
// as null.
void ApplyEntry(void*, const RValue* key, const RValue* value) {
  const char* k = key->Kind() == KIND_STRING ? Value_StringText(key) : nullptr;
  if (k == nullptr) return;  // a key that is not a string names no state
  for (int i = 0; i < 26; ++i) {
    if (std::strcmp(k, kStateKeys[i]) != 0) continue;
    const int32_t index = kStateIndexes[i];
    // Float states store the bits of the number, so 0.5 goes in as 0x3f000000; the integer path
    // would lose the fraction.
    Rs().SetRenderState(index, IsFloatState(index) ? GpuFloatBits(static_cast<float>(RValue_ToReal(value)))
                                                   : RValue_ToInt32(value));
    return;
  }
  for (int s = 0; s < 10; ++s) {
    // Only the stem is compared, since the stage follows it. No stem is the beginning of another,
    // so the first match is the right one; a new stem has to keep that true.
    const size_t n = std::strlen(kSamplerStems[s]);
    if (std::strncmp(k, kSamplerStems[s], n) != 0) continue;
    // For addressu3 the text after the stem is 3. Without digits strtol gives 0, so a bare stem
    // means stage 0.
    const int32_t stage = static_cast<int32_t>(std::strtol(k + n, nullptr, 10));
    const int32_t state = kSamplerStates[s];
    Rs().SetSamplerState(stage, state, IsFloatSampler(state) ? GpuFloatBits(static_cast<float>(RValue_ToReal(value)))
                                                             : RValue_ToInt32(value));
    return;
  }
}

// Merges a map, such as one from gpu_get_state, into the current state: states it does not name
// keep their values.
void F_SetState(RValue& r, CInstance*, CInstance*, int argc, GpuArgs args) {
  if (argc != 1) {
    Runtime_ReportError("gpu_set_state() - wrong number of arguments - should take ds_map");
    return;
  }
  GpuReal(r, -1);
  const int32_t map = Arg_GetInt32(args, 0);
  {
    // Covers both the existence test and the walk. The inner block ends the hold before the error
    // report below.
    ds_access::Hold hold;
    if (ds_access::MapExists(map)) {
      ds_access::MapForEach(map, &ApplyEntry, nullptr);
      return;
    }
  }
  Runtime_ReportError("gpu_set_state() - ds_map index is invalid");
}

}  // namespace

bool Graphics_SpriteCullingOff() { return g_spriteCullingOff; }

}  // namespace bw

// Binds the script names to the functions above, so it has to run before a script's use of them is
// looked up. The last argument is the argument count, and the functions still check what they are
// really given.
void bw::GpuFunctions_Register() {
  using namespace bw;
  Function_Add("gpu_set_blendenable", &SetRs<kBlendEnable>, 1);
  Function_Add("gpu_set_ztestenable", &SetRs<kZTest>, 1);
  Function_Add("gpu_set_zfunc", &SetRs<kZFunc>, 1);
  Function_Add("gpu_set_zwriteenable", &SetRs<kZWrite>, 1);
  Function_Add("gpu_set_cullmode", &SetRs<kCull>, 1);
  Function_Add("gpu_set_alphatestenable", &SetRs<kAlphaTest>, 1);
  Function_Add("gpu_set_alphatestref", &SetRs<kAlphaRef>, 1);
  Function_Add("gpu_set_stencil_enable", &SetRs<kStencilEnable>, 1);
  Function_Add("gpu_set_stencil_func", &SetRs<kStencilFunc>, 1);
  Function_Add("gpu_set_stencil_ref", &SetRs<kStencilRef>, 1);
  Function_Add("gpu_set_stencil_read_mask", &SetRs<kStencilRead>, 1);
  Function_Add("gpu_set_stencil_write_mask", &SetRs<kStencilWrite>, 1);
  Function_Add("gpu_set_stencil_fail", &SetRs<kStencilFail>, 1);
  Function_Add("gpu_set_stencil_depth_fail", &SetRs<kStencilZFail>, 1);
  Function_Add("gpu_set_stencil_pass", &SetRs<kStencilPass>, 1);
  Function_Add("gpu_set_blendmode", &F_SetBlendmode, 1);
  // -1 goes to the functions that accept more than one form: separate numbers or one array, or for
  // the scissor four numbers or one struct.
  Function_Add("gpu_set_blendmode_ext", &F_SetBlendmodeExt, -1);
  Function_Add("gpu_set_blendmode_ext_sepalpha", &F_SetBlendmodeExtSepalpha, -1);
  Function_Add("gpu_set_blendequation", &F_SetBlendequation, 1);
  Function_Add("gpu_set_blendequation_sepalpha", &F_SetBlendequationSepalpha, 2);
  Function_Add("gpu_set_colorwriteenable", &F_SetColourwriteenable, -1);
  Function_Add("gpu_set_colourwriteenable", &F_SetColourwriteenable, -1);
  Function_Add("gpu_set_fog", &F_SetFog, -1);
  Function_Add("gpu_set_tex_filter", &SetSs<kTexFilter>, 1);
  // A second name for the same instance. Filter and repeat have two names in each form, while the
  // other sampler functions have one.
  Function_Add("gpu_set_texfilter", &SetSs<kTexFilter>, 1);
  Function_Add("gpu_set_tex_filter_ext", &SetSs<kTexFilterExt>, 2);
  Function_Add("gpu_set_texfilter_ext", &SetSs<kTexFilterExt>, 2);
  Function_Add("gpu_set_tex_repeat", &SetSs<kTexRepeat>, 1);
  Function_Add("gpu_set_texrepeat", &SetSs<kTexRepeat>, 1);
  Function_Add("gpu_set_tex_repeat_ext", &SetSs<kTexRepeatExt>, 2);
  Function_Add("gpu_set_texrepeat_ext", &SetSs<kTexRepeatExt>, 2);
  Function_Add("gpu_set_tex_mip_filter", &SetSs<kMipFilter>, 1);
  Function_Add("gpu_set_tex_mip_filter_ext", &SetSs<kMipFilterExt>, 2);
  Function_Add("gpu_set_tex_mip_bias", &SetSs<kMipBias>, 1);
  Function_Add("gpu_set_tex_mip_bias_ext", &SetSs<kMipBiasExt>, 2);
  Function_Add("gpu_set_tex_min_mip", &SetSs<kMinMip>, 1);
  Function_Add("gpu_set_tex_min_mip_ext", &SetSs<kMinMipExt>, 2);
  Function_Add("gpu_set_tex_max_mip", &SetSs<kMaxMip>, 1);
  Function_Add("gpu_set_tex_max_mip_ext", &SetSs<kMaxMipExt>, 2);
  Function_Add("gpu_set_tex_max_aniso", &SetSs<kAniso>, 1);
  Function_Add("gpu_set_tex_max_aniso_ext", &SetSs<kAnisoExt>, 2);
  Function_Add("gpu_set_tex_mip_enable", &SetSs<kMipEnable>, 1);
  Function_Add("gpu_set_tex_mip_enable_ext", &SetSs<kMipEnableExt>, 2);
  Function_Add("gpu_get_blendenable", &GetRs<kGBlendEnable>, 0);
  Function_Add("gpu_get_ztestenable", &GetRs<kGZTest>, 0);
  Function_Add("gpu_get_zfunc", &GetRs<kGZFunc>, 0);
  Function_Add("gpu_get_zwriteenable", &GetRs<kGZWrite>, 0);
  Function_Add("gpu_get_cullmode", &GetRs<kGCull>, 0);
  Function_Add("gpu_get_alphatestenable", &GetRs<kGAlphaTest>, 0);
  Function_Add("gpu_get_alphatestref", &GetRs<kGAlphaRef>, 0);
  Function_Add("gpu_get_stencil_enable", &GetRs<kGStencilEnable>, 0);
  Function_Add("gpu_get_stencil_func", &GetRs<kGStencilFunc>, 0);
  Function_Add("gpu_get_stencil_ref", &GetRs<kGStencilRef>, 0);
  Function_Add("gpu_get_stencil_read_mask", &GetRs<kGStencilRead>, 0);
  Function_Add("gpu_get_stencil_write_mask", &GetRs<kGStencilWrite>, 0);
  Function_Add("gpu_get_stencil_fail", &GetRs<kGStencilFail>, 0);
  Function_Add("gpu_get_stencil_depth_fail", &GetRs<kGStencilZFail>, 0);
  Function_Add("gpu_get_stencil_pass", &GetRs<kGStencilPass>, 0);
  Function_Add("gpu_get_blendmode_src", &GetRs<kGSrc>, 0);
  Function_Add("gpu_get_blendmode_dest", &GetRs<kGDest>, 0);
  Function_Add("gpu_get_blendmode_srcalpha", &GetRs<kGSrcAlpha>, 0);
  Function_Add("gpu_get_blendmode_destalpha", &GetRs<kGDestAlpha>, 0);
  Function_Add("gpu_get_blendmode_ext", &F_GetBlendmodeExt, 0);
  Function_Add("gpu_get_blendmode_ext_sepalpha", &F_GetBlendmodeExtSepalpha, 0);
  Function_Add("gpu_get_blendmode", &F_GetBlendmode, 0);
  Function_Add("gpu_get_blendequation", &F_GetBlendequation, 0);
  Function_Add("gpu_get_blendequation_sepalpha", &F_GetBlendequationSepalpha, 0);
  Function_Add("gpu_get_colorwriteenable", &F_GetColourwriteenable, 0);
  Function_Add("gpu_get_colourwriteenable", &F_GetColourwriteenable, 0);
  Function_Add("gpu_get_fog", &F_GetFog, 0);
  Function_Add("gpu_get_depth", &F_GetDepth, 0);
  Function_Add("gpu_get_sprite_cull", &F_GetSpriteCull, 0);
  Function_Add("gpu_get_scissor", &F_GetScissor, 0);
  Function_Add("gpu_get_state", &F_GetState, 0);
  Function_Add("gpu_get_tex_filter", &GetSs<kGTexFilter>, 0);
  Function_Add("gpu_get_texfilter", &GetSs<kGTexFilter>, 0);
  Function_Add("gpu_get_tex_filter_ext", &GetSs<kGTexFilterExt>, 1);
  Function_Add("gpu_get_texfilter_ext", &GetSs<kGTexFilterExt>, 1);
  Function_Add("gpu_get_tex_repeat", &GetSs<kGTexRepeat>, 0);
  Function_Add("gpu_get_texrepeat", &GetSs<kGTexRepeat>, 0);
  Function_Add("gpu_get_tex_repeat_ext", &GetSs<kGTexRepeatExt>, 1);
  Function_Add("gpu_get_texrepeat_ext", &GetSs<kGTexRepeatExt>, 1);
  Function_Add("gpu_get_tex_mip_filter", &GetSs<kGMipFilter>, 0);
  Function_Add("gpu_get_tex_mip_filter_ext", &GetSs<kGMipFilterExt>, 1);
  Function_Add("gpu_get_tex_mip_bias", &GetSs<kGMipBias>, 0);
  Function_Add("gpu_get_tex_mip_bias_ext", &GetSs<kGMipBiasExt>, 1);
  Function_Add("gpu_get_tex_min_mip", &GetSs<kGMinMip>, 0);
  Function_Add("gpu_get_tex_min_mip_ext", &GetSs<kGMinMipExt>, 1);
  Function_Add("gpu_get_tex_max_mip", &GetSs<kGMaxMip>, 0);
  Function_Add("gpu_get_tex_max_mip_ext", &GetSs<kGMaxMipExt>, 1);
  Function_Add("gpu_get_tex_max_aniso", &GetSs<kGAniso>, 0);
  Function_Add("gpu_get_tex_max_aniso_ext", &GetSs<kGAnisoExt>, 1);
  Function_Add("gpu_get_tex_mip_enable", &GetSs<kGMipEnable>, 0);
  Function_Add("gpu_get_tex_mip_enable_ext", &GetSs<kGMipEnableExt>, 1);
  Function_Add("gpu_push_state", &F_PushState, 0);
  Function_Add("gpu_pop_state", &F_PopState, 0);
  Function_Add("gpu_set_state", &F_SetState, 1);
  Function_Add("gpu_set_scissor", &F_SetScissor, -1);
  Function_Add("gpu_set_depth", &F_SetDepth, 1);
  Function_Add("gpu_set_sprite_cull", &F_SetSpriteCull, 1);
  Function_Add("draw_flush", &F_DrawFlush, 0);
  // Releasing the textures' device resources joins this with the texture table.
  Function_Add("draw_texture_flush", &F_DrawFlush, 0);
  // The matrix and light functions are registered from here, so one call brings in all three
  // groups.
  bw::Graphics_MatrixBuiltinsRegister();
  bw::Graphics_LightBuiltinsRegister();
}
