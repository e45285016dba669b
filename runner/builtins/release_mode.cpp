/*
 * Turns one script argument into a flag and passes it on, inverted for the grid accessors, so both
 * families switch together.
 */
#include "runner/builtins/release_mode.h"

#include "runner/builtins/ds_grid_builtins.h"
#include "runner/graphics/graphics_device.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"

namespace bw {
namespace {

void F_ReleaseMode(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // The argument below 0.5 selects the validating variants.
  ReleaseMode_Set(!(Arg_GetReal(args, 0) < 0.5));
}

}  // namespace

void ReleaseMode_Set(bool release) {
  DsGrid_SelectAccessors(!release);
  VertexBuilder_SetReleaseMode(release);
}

void Builtins_RegisterReleaseMode() { Function_Add("bws_release_mode", F_ReleaseMode, 1); }

}  // namespace bw
