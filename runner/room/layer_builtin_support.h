#pragma once
// What every layer built-in shares: the layer argument (a name, matched ignoring case in layer
// order, or a layer handle looked up by id), the element argument (an id looked up in the
// target room), the result writers.

#include <cstdint>

#include "runner/room/layers.h"
#include "runner/value/arg_readers.h"
#include "runner/value/rvalue.h"
#include "runner/value/rvalue_copy.h"

class CInstance;

namespace bw {

RoomLayer* LayerArg_Find(CRoom* room, const RValue* args, int index);
LayerElement* ElementArg_Find(CRoom* room, const RValue* args, int index);
// The element of that id and kind in the target room, or null.
LayerElement* ElementArg_FindKind(const RValue* args, int index, int32_t kind);
// The result of the cell built-ins, called many times a step: written inline.
inline void LayerResult_Real(RValue& result, double value) {
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  RValue_InitReal(&result, value);
}
inline void LayerResult_Bool(RValue& result, bool value) {
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  RValue_InitBool(&result, value ? 1 : 0);
}
// An int32 argument: a real in range inline (what the argument reader gives for it), every
// other value through the reader.
inline int32_t LayerArg_Int32(const RValue* args, int index) {
  const RValue& v = args[index];
  if ((v.kind & KIND_MASK) == KIND_REAL && v.real > -2147483649.0 && v.real < 2147483648.0)
    return static_cast<int32_t>(v.real);
  return Arg_GetInt32(args, index);
}

}  // namespace bw

#define BW_LAYER_BUILTIN(name) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
