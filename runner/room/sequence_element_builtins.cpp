// The sequence element built-ins: elements that place a sequence on a layer and the playing
// sequence instance each one owns.
#include "runner/base/asset_builtin_results.h"
#include "runner/room/element_builtin_rules.h"
#include "runner/room/layer_builtins.h"
#include "runner/base/room.h"
#include "runner/sequence/sequence_events.h"
#include "runner/sequence/sequence_instance.h"
#include "runner/sequence/sequence_model.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/layers/layer_records.h"

namespace bw {
namespace {

// Resolves argument 0 to a sequence element. The lookup is asked for kElementSequence, which is
// what makes the downcast valid, and callers must be ready for null.
SequenceElement* Element(const RValue* args) {
  return static_cast<SequenceElement*>(Room_ElementArgFindKind(args, 0, kElementSequence));
}

// Two lookups in a row: argument 0 gives the element, then the handle stored in it gives the
// playing instance. Null means either step failed, so callers can't tell a missing element from an
// element without an instance.
CSequenceInstance* Instance(const RValue* args) {
  SequenceElement* e = Element(args);
  return e != nullptr ? SequenceInstance_Get(e->instance) : nullptr;
}

// A sequence argument: a sequence struct, a sequence name or a sequence handle; -1 for none.
int32_t SequenceArg(const RValue* args, int index) {
  const RValue& v = args[index];
  // The object kind has to be tested before the cast, since only kind 8 is treated as a CSequence
  // here. An object of another kind falls through to the handle reader below.
  if (v.Kind() == KIND_OBJECT && v.obj != nullptr && v.obj->objectKind == 8)
    return static_cast<const CSequence*>(v.obj)->index;
  if (v.Kind() == KIND_STRING) return Sequence_FindIndex(Arg_GetString(args, index));
  // The range is bounded by the table's capacity, which doesn't prove that the slot holds a
  // sequence, so Sequence_Exists has the last word and turns an empty slot into -1.
  const int32_t index2 =
      Arg_GetHandleInRange(args, index, kHandleSequence, Sequence_TableCapacity(), nullptr, false, false);
  return Sequence_Exists(index2) ? index2 : -1;
}

// Puts an object into a result that may already hold a value. The old value is released first,
// because overwriting a counted reference would lose it; the callers here have stored the real -1
// by then.
void SetObject(RValue& result, VxObjectBase* object) {
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  result.obj = object;
  result.kind = KIND_OBJECT;
}

}  // namespace

BW_LAYER_BUILTIN(F_layer_sequence_create) {
  // Stored before any check, so every early return below hands -1 to the script.
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 4, "layer_sequence_create")) return;
  CRoom* room = Layer_GetTargetRoom();
  // A missing room and a missing layer both end as a null layer and share one error message.
  RoomLayer* layer = room != nullptr ? Room_LayerArgFind(room, args, 0) : nullptr;
  if (layer == nullptr) {
    Runtime_ReportError("layer_sequence_create() - could not find specified layer in current room");
    return;
  }
  // Resolved before an element is taken from the pool, so a bad sequence argument returns with
  // nothing to give back.
  const int32_t sequence = SequenceArg(args, 3);
  if (sequence < 0) {
    Runtime_ReportError("layer_sequence_create() - couldn't find specified sequence\n");
    return;
  }
  // Position and sequence are filled in before the element is attached to the layer. The value
  // returned by the attach step becomes the script's result.
  SequenceElement* e = ElementPool_TakeSequence();
  e->x = static_cast<float>(Arg_GetReal(args, 1));
  e->y = static_cast<float>(Arg_GetReal(args, 2));
  e->sequence = sequence;
  Value_ResultSetReal(result, Room_ElementRuleAttach(room, layer, e));
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_sequence_destroy) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 1, "layer_sequence_destroy")) return;
  CRoom* room = Layer_GetTargetRoom();
  if (room == nullptr) return;
  // Event 1 must run before the removal, because the instance is reached through the element that
  // the next call removes. The result stays -1 even when an element was removed.
  if (CSequenceInstance* instance = Instance(args)) SequenceInstance_PerformEvent(instance, 1);
  RoomLayers_RemoveElement(room, Arg_GetInt32(args, 0), true, false);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_sequence_exists) {
  Value_ResultSetReal(result, 0);
  if (!Room_ElementRuleCount(argc, 2, "layer_sequence_exists")) return;
  // An undefined second argument answers 0 without any lookup.
  if (args[1].Kind() == KIND_UNDEFINED) return;
  Value_ResultSetReal(result, Room_ElementRuleExists(args, kElementSequence));
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_sequence_instance_exists) {
  Value_ResultSetBool(result, false);
  if (!Room_ElementRuleCount(argc, 1, "sequence_instance_exists")) return;
  // Read as a plain integer and compared with each element's sequence index; SequenceArg is not
  // involved. The first match in the target room ends the scan, and no match leaves false.
  const int32_t sequence = Arg_GetInt32(args, 0);
  CRoom* room = Layer_GetTargetRoom();
  if (room == nullptr) return;
  for (uint32_t id : room->sequenceElementIds) {
    LayerElement* e = RoomLayers_FindElement(room, static_cast<int32_t>(id), nullptr);
    // An id in the room's list may find no element, and the kind is checked before the cast to
    // SequenceElement.
    if (e != nullptr && e->kind == kElementSequence && static_cast<SequenceElement*>(e)->sequence == sequence) {
      Value_ResultSetBool(result, true);
      return;
    }
  }
  (void)self;
  (void)other;
}

// Setters of the element's own fields: a console line for a missing element.
#define BW_SEQUENCE_SETTER(fn, field, flag)                                   \
  BW_LAYER_BUILTIN(F_##fn) {                                                  \
    Value_ResultSetReal(result, -1);                                             \
    if (!Room_ElementRuleCount(argc, 2, #fn)) return;                             \
    SequenceElement* e = Element(args);                                  \
    if (e == nullptr) {                                                       \
      Value_MainConsolePrintf("%s", #fn "() - invalid sequence element specified"); \
      return;                                                                 \
    }                                                                         \
    const float value = Arg_GetFloat(args, 1);                                \
    e->changeFlags |= (flag);                                                 \
    e->field = value;                                                         \
    (void)self;                                                               \
    (void)other;                                                              \
  }
// Each setter ORs its flag into changeFlags, so bits raised by earlier setters survive. Both
// coordinates share one flag and both scales share another, while the angle has its own. The flag
// is raised even if the new value equals the old one, and the result is -1 on success too.
BW_SEQUENCE_SETTER(layer_sequence_x, x, 0x4000)
BW_SEQUENCE_SETTER(layer_sequence_y, y, 0x4000)
BW_SEQUENCE_SETTER(layer_sequence_xscale, xscale, 0x8000)
BW_SEQUENCE_SETTER(layer_sequence_yscale, yscale, 0x8000)
BW_SEQUENCE_SETTER(layer_sequence_angle, angle, 0x100)

#define BW_SEQUENCE_GETTER(fn, field)                                         \
  BW_LAYER_BUILTIN(F_##fn) {                                                  \
    Value_ResultSetReal(result, -1);                                             \
    if (!Room_ElementRuleCount(argc, 1, #fn)) return;                             \
    if (SequenceElement* e = Element(args)) Value_ResultSetReal(result, e->field); \
    (void)self;                                                               \
    (void)other;                                                              \
  }
BW_SEQUENCE_GETTER(layer_sequence_get_x, x)
BW_SEQUENCE_GETTER(layer_sequence_get_y, y)
BW_SEQUENCE_GETTER(layer_sequence_get_xscale, xscale)
BW_SEQUENCE_GETTER(layer_sequence_get_yscale, yscale)
BW_SEQUENCE_GETTER(layer_sequence_get_angle, angle)

BW_LAYER_BUILTIN(F_layer_sequence_headpos) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 2, "layer_sequence_headpos")) return;
  SequenceElement* e = Element(args);
  // Looked up in two steps instead of through Instance() because the element itself is needed
  // later for its changeFlags.
  CSequenceInstance* instance = e != nullptr ? SequenceInstance_Get(e->instance) : nullptr;
  if (instance == nullptr) return;
  float position = Arg_GetFloat(args, 1);
  // Written as a negated comparison so that NaN becomes 0 along with negative numbers; position <
  // 0 would let NaN through.
  if (!(position > 0)) position = 0;
  // The upper limit includes the length itself: with a length of 60, 75 becomes 60 and 59.5 is
  // kept. If the sequence can't be found, only the lower limit applies.
  if (const CSequence* sequence = Sequence_Get(instance->sequence);
      sequence != nullptr && position >= sequence->length)
    position = sequence->length;
  // Both positions must already match before the call is skipped; otherwise the previous position
  // would keep its old value.
  if (instance->headPosition == position && instance->previousHeadPosition == position) return;
  instance->headPosition = instance->previousHeadPosition = position;
  // The 64-bit operand is required, since shifting a 32-bit int by 48 is undefined.
  e->changeFlags |= uint64_t{1} << 48;
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_sequence_headdir) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 2, "layer_sequence_headdir")) return;
  if (CSequenceInstance* instance = Instance(args)) {
    const float d = Arg_GetFloat(args, 1);
    // Only the sign counts: 2.5 stores 1 and -0.2 stores -1. Zero and NaN fail both tests and
    // leave the direction unchanged.
    if (d > 0) instance->headDirection = 1;
    if (d < 0) instance->headDirection = -1;
  }
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_sequence_speedscale) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 2, "layer_sequence_speedscale")) return;
  // Stored as given, with no limits, so zero and negative scales reach the instance.
  if (CSequenceInstance* instance = Instance(args)) instance->speedScale = Arg_GetFloat(args, 1);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_sequence_pause) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 1, "layer_sequence_pause")) return;
  if (CSequenceInstance* instance = Instance(args)) SequenceInstance_Pause(instance);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_sequence_play) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 1, "layer_sequence_play")) return;
  CSequenceInstance* instance = Instance(args);
  if (instance == nullptr) return;
  SequenceInstance_Resume(instance);
  // A finished instance is rewound to the end it plays from. With a length of 60, backward play
  // restarts at 59 and forward play at 0. If the sequence can't be found, a backward head stays
  // where it is, yet the finished mark is still cleared.
  if (instance->finished) {
    const CSequence* sequence = Sequence_Get(instance->sequence);
    if (instance->headDirection < 0) {
      if (sequence != nullptr) instance->headPosition = instance->previousHeadPosition = sequence->length - 1;
    } else {
      instance->headPosition = instance->previousHeadPosition = 0;
    }
    instance->finished = false;
  }
  (void)self;
  (void)other;
}

// The expr argument is expanded where a local named instance is in scope, so it must use exactly
// that name. The preset replaces -1 once the argument count is accepted and is what a missing
// instance returns.
#define BW_SEQUENCE_INSTANCE_GETTER(fn, preset, expr)                          \
  BW_LAYER_BUILTIN(F_##fn) {                                                   \
    Value_ResultSetReal(result, -1);                                              \
    if (!Room_ElementRuleCount(argc, 1, #fn)) return;                              \
    Value_ResultSetReal(result, (preset));                                        \
    if (CSequenceInstance* instance = Instance(args)) Value_ResultSetReal(result, (expr)); \
    (void)self;                                                                \
    (void)other;                                                               \
  }
// The direction getter presets 1 because -1 is a real direction there and would read as backward
// play.
BW_SEQUENCE_INSTANCE_GETTER(layer_sequence_get_headpos, -1, instance->headPosition)
BW_SEQUENCE_INSTANCE_GETTER(layer_sequence_get_headdir, 1, instance->headDirection)
BW_SEQUENCE_INSTANCE_GETTER(layer_sequence_get_speedscale, -1, instance->speedScale)
BW_SEQUENCE_INSTANCE_GETTER(layer_sequence_is_paused, -1, instance->paused ? 1 : 0)
BW_SEQUENCE_INSTANCE_GETTER(layer_sequence_is_finished, -1, instance->finished ? 1 : 0)

BW_LAYER_BUILTIN(F_layer_sequence_get_length) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 1, "layer_sequence_get_length")) return;
  if (CSequenceInstance* instance = Instance(args)) {
    // The length belongs to the sequence, not the instance, so a second lookup is needed; -1
    // remains if either one fails.
    if (const CSequence* sequence = Sequence_Get(instance->sequence))
      Value_ResultSetReal(result, sequence->length);
  }
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_sequence_get_instance) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 1, "layer_sequence_get_instance")) return;
  // The script receives the instance object itself, replacing the -1.
  if (CSequenceInstance* instance = Instance(args)) SetObject(result, instance);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_sequence_get_sequence) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 1, "layer_sequence_get_sequence")) return;
  if (CSequenceInstance* instance = Instance(args)) {
    // Goes through the instance's sequence index, so an element without an instance gives -1 even
    // though it stores a sequence of its own. The result is the sequence object, not its index.
    if (CSequence* sequence = Sequence_Get(instance->sequence)) SetObject(result, sequence);
  }
  (void)self;
  (void)other;
}

}  // namespace bw
