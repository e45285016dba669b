#include "runner/builtins/release_mode.h"

#include "runner/builtins/ds_grid_builtins.h"
#include "runner/graphics/graphics_device.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"

namespace bw {
namespace {

void F_ReleaseMode(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // The argument below 0.5 selects the validating variants.
  Builtins_ReleaseModeSet(!(Value_ArgGetReal(args, 0) < 0.5));
}

}  // namespace

void Builtins_ReleaseModeSet(bool release) {
  Builtins_DsGridSelectAccessors(!release);
  Graphics_VertexBuilderSetReleaseMode(release);
}

void Builtins_RegisterReleaseMode() { Value_FunctionAdd("bws_release_mode", F_ReleaseMode, 1); }

}  // namespace bw
