#pragma once
// What every layer built-in shares: the layer argument (a name, matched ignoring case in layer
// order, or a layer handle looked up by id), the element argument (an id looked up in the
// target room), the result writers.

#include <cstdint>

#include "runner/base/layers.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/rvalue_copy.h"

class CInstance;

namespace bw {

RoomLayer* Room_LayerArgFind(CRoom* room, const RValue* args, int index);
LayerElement* Room_ElementArgFind(CRoom* room, const RValue* args, int index);
// The element of that id and kind in the target room, or null.
LayerElement* Room_ElementArgFindKind(const RValue* args, int index, int32_t kind);

}  // namespace bw

#define BW_LAYER_BUILTIN(name) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
