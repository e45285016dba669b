// The script-visible properties of sequence instances ("SequenceInstance") and of the nodes of
// their evaluated track trees ("SequenceEvalNode"). A plain member access passes the index
// INT32_MIN; getters get (index), setters (value, index).
#include <climits>
#include <cmath>

#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/sequence/sequence_instance.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/track_eval_node.h"
#include "runner/sequence/track_evaluation.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {

// One prototype slot for each of the two script classes, handed by address to InitNativeClass each
// time an object of that class gets its accessors.
VxObjectBase* g_instancePrototype = nullptr;
VxObjectBase* g_nodePrototype = nullptr;
// Values of a track's type field. The node getters below compare against them to decide whether a
// field has meaning for the node's track.
constexpr int32_t kGraphicTrack = 1, kAudioTrack = 2, kSequenceTrack = 7, kInstanceTrack = 14,
                  kTextTrack = 17;

using Accessor = RValue& (*)(CInstance*, CInstance*, RValue&, int, RValue**);

// Neither this cast nor the one in Node checks the object's kind. They hold because each accessor
// table is installed on its own class alone.
CSequenceInstance* Inst(CInstance* self) { return static_cast<CSequenceInstance*>(bw::Value_AsObject(self)); }
TrackEvalNode* Node(CInstance* self) { return static_cast<TrackEvalNode*>(bw::Value_AsObject(self)); }
int32_t InstanceGetterIndex(int argc, RValue** args) {
  // The i64 field is read as it stands, with no conversion from other number kinds, so the index
  // must arrive as an integer value. A missing argument counts as plain access to the whole
  // property.
  return argc > 0 && args[0] != nullptr ? static_cast<int32_t>(args[0]->i64) : INT32_MIN;
}
// Setters are called with one argument count but get (value, index).
int32_t InstanceSetterIndex(int, RValue** args) {
  // The argument count is ignored, so args must have a readable second entry even for a plain
  // write; null there also means the whole property.
  return args[1] != nullptr ? static_cast<int32_t>(args[1]->i64) : INT32_MIN;
}

RValue& Real(RValue& result, double value) {
  // What result held before is released first, since overwriting it would lose the reference.
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, value);
  return result;
}
RValue& Object(RValue& result, VxObjectBase* object) {
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  result.obj = object;
  result.kind = KIND_OBJECT;
  return result;
}
RValue& Array(RValue& result, const float* values, int32_t count) {
  ScriptArray* array = ScriptArray_Create();
  // Sized once to the full count, so each element can then be filled in place by index.
  Value_ScriptArrayResize(array, count);
  for (int32_t i = 0; i < count; ++i) RValue_InitReal(&array->elements[i], values[i]);
  RValue_ReleaseIfRef(&result);
  result.arr = array;
  result.kind = KIND_ARRAY;
  result.flags = 0;
  return result;
}
// The node and its siblings as an array, or the one at the index.
RValue& NodeList(RValue& result, TrackEvalNode* first, int32_t index) {
  int32_t count = 0;
  // The count is needed both for the array's size and for the error text, so it is taken before
  // the index is looked at.
  for (TrackEvalNode* n = first; n != nullptr; n = n->next) ++count;
  if (index != INT32_MIN) {
    TrackEvalNode* n = first;
    for (int32_t i = 0; n != nullptr && i < index; ++i) n = n->next;
    // A negative index skips the walk and is caught here; one past the end has walked to null.
    // With 3 nodes, index 2 stops on the last node, while index 3 reports an error and leaves
    // result as it was.
    if (index < 0 || n == nullptr) {
      Runtime_ReportError("trying to access index %d from an array with %d elements", index, count);
      return result;
    }
    return Object(result, n);
  }
  // The array is a snapshot of the list: it refers to the live nodes, but adding or removing
  // entries in it doesn't change how the nodes are linked.
  ScriptArray* array = ScriptArray_Create();
  Value_ScriptArrayResize(array, count);
  int32_t i = 0;
  for (TrackEvalNode* n = first; n != nullptr; n = n->next, ++i) {
    array->elements[i].flags = 0;
    array->elements[i].obj = n;
    array->elements[i].kind = KIND_OBJECT;
  }
  RValue_ReleaseIfRef(&result);
  result.arr = array;
  result.kind = KIND_ARRAY;
  result.flags = 0;
  return result;
}
// A script array with element storage and exactly this many elements, else null.
const ScriptArray* ArrayOf(const RValue* v, int32_t count) {
  // The mask strips extra bits from the kind before the comparison. The length must match exactly,
  // so callers can read elements 0 to count - 1 without further tests.
  if ((v->kind & KIND_MASK) != KIND_ARRAY || v->arr == nullptr) return nullptr;
  if (v->arr->length != count || v->arr->elements == nullptr) return nullptr;
  return v->arr;
}

// ---- SequenceInstance ----

RValue& GetSequence(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  CSequenceInstance* i = Inst(self);
  // Gives the sequence object when the index names one, otherwise the bare number, which is -1 for
  // an instance that was never given a sequence.
  if (CSequence* s = Sequence_Get(i->sequence)) return Object(result, s);
  return Real(result, i->sequence);
}
// Accepts a sequence object or a number. On any refusal the instance keeps its present sequence
// and a console line says why; no runtime error is raised. A successful change leaves the head
// position, direction and active tracks untouched.
RValue& SetSequence(CInstance* self, CInstance*, RValue& result, int, RValue** args) {
  CSequenceInstance* i = Inst(self);
  const RValue* v = args[0];
  int32_t index = -1;
  if ((v->kind & KIND_MASK) == KIND_OBJECT) {
    if (v->obj == nullptr) {
      Value_MainConsolePrintf("sequence property - invalid sequence specified\n");
      return result;
    }
    // Kind 8 is a sequence; a playing instance is kind 9 and is refused here, so the cast below is
    // valid.
    if (v->obj->objectKind != 8) {
      Value_MainConsolePrintf("sequence property - specified object is not a sequence\n");
      return result;
    }
    index = static_cast<CSequence*>(v->obj)->index;
  } else {
    index = RValue_ToInt32(v);
    if (Sequence_Get(index) == nullptr) {
      Value_MainConsolePrintf("sequence property - specified sequence does not exist\n");
      return result;
    }
  }
  i->sequence = index;
  // The instance marks its sequence through the index during collection, so a change of index
  // counts as a new reference and needs the barrier.
  if (CSequence* s = Sequence_Get(index)) GC_WriteBarrier(i, s);
  Value_MainConsolePrintf("setting sequence ID %d!!!\n", RValue_ToInt32(v));
  return result;
}
RValue& GetHead(CInstance* self, CInstance*, RValue& result, int, RValue**) { return Real(result, Inst(self)->headPosition); }
RValue& SetHead(CInstance* self, CInstance*, RValue& result, int, RValue** args) {
  CSequenceInstance* i = Inst(self);
  float h = static_cast<float>(RValue_ToReal(args[0]));
  // Written as a negated test so that NaN, for which every comparison is false, also becomes 0.
  if (!(h > 0)) h = 0;
  // The upper limit applies only when the sequence exists. With a length of 60, writing 75 gives
  // 60; with no sequence, 75 is kept.
  if (const CSequence* s = Sequence_Get(i->sequence); s != nullptr && h > s->length) h = s->length;
  // The previous position moves too, so the two don't span the jump as if the head had played
  // through it.
  i->headPosition = i->previousHeadPosition = h;
  return result;
}
RValue& GetDirection(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  return Real(result, Inst(self)->headDirection);
}
RValue& SetDirection(CInstance* self, CInstance*, RValue& result, int, RValue** args) {
  // Only the sign counts: 2.5 becomes 1 and -0.1 becomes -1. Zero and NaN match neither test and
  // leave the direction as it was.
  const double d = RValue_ToReal(args[0]);
  if (d > 0) Inst(self)->headDirection = 1;
  if (d < 0) Inst(self)->headDirection = -1;
  return result;
}
RValue& GetSpeedScale(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  return Real(result, Inst(self)->speedScale);
}
RValue& SetSpeedScale(CInstance* self, CInstance*, RValue& result, int, RValue** args) {
  // Stored with no limits; zero and negative values are kept as given.
  Inst(self)->speedScale = static_cast<float>(RValue_ToReal(args[0]));
  return result;
}
RValue& GetVolume(CInstance* self, CInstance*, RValue& result, int, RValue**) { return Real(result, Inst(self)->volume); }
RValue& InstanceSetVolume(CInstance* self, CInstance*, RValue& result, int, RValue** args) {
  const float v = static_cast<float>(RValue_ToReal(args[0]));
  // Negative values and NaN become 0. There is no upper limit, so a volume above 1 is kept.
  Inst(self)->volume = v > 0 ? v : 0;
  return result;
}
RValue& GetPaused(CInstance* self, CInstance*, RValue& result, int, RValue**) { return Real(result, Inst(self)->paused ? 1 : 0); }
RValue& GetFinished(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  return Real(result, Inst(self)->finished ? 1 : 0);
}
RValue& GetActiveTracks(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  return NodeList(result, Inst(self)->activeTracks, InstanceGetterIndex(argc, args));
}
// Elements refer to a sequence instance by its table slot, so the kind is tested first and then
// the slot number, not a pointer.
bool PlaysThis(const LayerElement* e, const CSequenceInstance* i) {
  return e != nullptr && e->kind == kElementSequence && static_cast<const SequenceElement*>(e)->instance == i->index;
}
RValue& GetElementId(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  CSequenceInstance* i = Inst(self);
  if (bw::g_currentRoom == nullptr) {
    i->elementID = -1;
    return Real(result, -1);
  }
  // The remembered id is used only if the element is still in the current room and still plays
  // this instance. Otherwise it is forgotten and every layer is searched, and a hit is remembered
  // for the next read.
  if (i->elementID != -1 && PlaysThis(RoomLayers_FindElement(bw::g_currentRoom, i->elementID, nullptr), i))
    return Real(result, i->elementID);
  i->elementID = -1;
  for (RoomLayer* layer = bw::g_currentRoom->firstLayer; layer != nullptr; layer = layer->next)
    for (LayerElement* e = layer->firstElement; e != nullptr; e = e->next)
      if (PlaysThis(e, i)) {
        i->elementID = e->id;
        return Real(result, e->id);
      }
  return Real(result, -1);
}
// This and event_data ignore self and read global state, so every instance reports the same map at
// a given moment.
RValue& GetAsyncLoad(CInstance*, CInstance*, RValue& result, int, RValue**) { return Real(result, g_gameVars.asyncLoadMap); }
RValue& GetEventData(CInstance*, CInstance*, RValue& result, int, RValue**) { return Real(result, g_gameVars.eventDataMap); }

// A null third entry means the property has no setter here. The row count is worked out from the
// array, so a new property needs only a new row.
const NativeAccessorEntry kInstanceAccessors[] = {
    {"sequence", GetSequence, SetSequence},
    {"headPosition", GetHead, SetHead},
    {"headDirection", GetDirection, SetDirection},
    {"speedScale", GetSpeedScale, SetSpeedScale},
    {"volume", GetVolume, InstanceSetVolume},
    {"paused", GetPaused, nullptr},
    {"finished", GetFinished, nullptr},
    {"activeTracks", GetActiveTracks, nullptr},
    {"elementID", GetElementId, nullptr},
    {"async_load", GetAsyncLoad, nullptr},
    {"event_data", GetEventData, nullptr},
};

// ---- SequenceEvalNode ----

void Rebuild(TrackEvalNode* n) {
  // Starting from identity leaves nothing of the old matrix. Values a script wrote straight into
  // the matrix are therefore lost as soon as a position, scale, rotation or origin field is
  // written.
  Graphics_MatrixIdentity(&n->matrix);
  Sequence_TrackEvalNodeBuildLocalMatrix(&n->matrix, n->posx, n->posy, n->scalex, n->scaley, n->rotation, n->xorigin,
                                 n->yorigin);
}

// A float field with the kind whose bit a write sets, and what else the write does.
enum Extra { kNone, kMatrix, kPinX, kPinY, kImageIndex, kImageSpeed };
// The field is a template argument, so each property in the table gets its own plain function with
// the signature the table needs.
template <float TrackEvalNode::*Field>
RValue& GetFloat(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  return Real(result, Node(self)->*Field);
}
// One setter for all plain float fields. Writing posx stores the value, raises the position bit
// and rebuilds the matrix; writing xorigin passes kind 0, so it raises no parameter bit but pins
// the origin and rebuilds. Fields that share a kind, such as scalex and scaley or the three
// falloff values, share one bit, so writing one marks them all.
template <float TrackEvalNode::*Field, int32_t Kind, Extra What>
RValue& InstanceSetFloat(CInstance* self, CInstance*, RValue& result, int, RValue** args) {
  TrackEvalNode* n = Node(self);
  n->*Field = static_cast<float>(RValue_ToReal(args[0]));
  if (Kind > 0) n->setFlags |= Sequence_ParamBit(Kind);
  if (What == kPinX) n->valueFlags |= kNodeXOriginPinned;
  if (What == kPinY) n->valueFlags |= kNodeYOriginPinned;
  if (What == kImageIndex) n->valueFlags |= kNodeImageIndexSet;
  if (What == kImageSpeed) n->valueFlags |= kNodeImageSpeedSet;
  // Comes after the field is stored, because the matrix is built from the node's current fields.
  if (What == kMatrix || What == kPinX || What == kPinY) Rebuild(n);
  return result;
}

// A colour number as its 32 bits: alpha from 128 up lies past the 32-bit signed range, which
// would otherwise read as no colour at all.
uint32_t PackedColour(const RValue* v) { return static_cast<uint32_t>(RValue_ToInt64(v)); }

// A node without a track counts as not text, so callers need no null test of their own.
bool IsText(const TrackEvalNode* n) { return n->track != nullptr && n->track->type == kTextTrack; }

// The text track's layout: -1 elsewhere, writes ignored there.
template <float TrackEvalNode::*Field>
RValue& GetTextFloat(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  return Real(result, IsText(Node(self)) ? Node(self)->*Field : -1);
}
// The layout fields don't enter the local matrix, so no rebuild follows. The two frame sizes share
// a bit: setting either marks both as set.
template <float TrackEvalNode::*Field, int32_t Kind>
RValue& SetTextFloat(CInstance* self, CInstance*, RValue& result, int, RValue** args) {
  TrackEvalNode* n = Node(self);
  if (!IsText(n)) return result;
  n->*Field = static_cast<float>(RValue_ToReal(args[0]));
  n->setFlags |= Sequence_ParamBit(Kind);
  return result;
}

// Colour arrays read and write [alpha, red, green, blue]; stored red, green, blue, alpha.
constexpr int32_t kStored[4] = {3, 0, 1, 2};

template <float (TrackEvalNode::*Field)[4], int32_t Kind>
RValue& GetColour(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  const float* c = Node(self)->*Field;
  const int32_t index = InstanceGetterIndex(argc, args);
  if (index == INT32_MIN) {
    // Stored red, green, blue, alpha of 1, 0.5, 0, 0.25 is returned as 0.25, 1, 0.5, 0.
    const float ordered[4] = {c[3], c[0], c[1], c[2]};
    return Array(result, ordered, 4);
  }
  // The unsigned cast folds both bounds into one test: -1 becomes 4294967295, which is above 3.
  if (static_cast<uint32_t>(index) > 3) {
    Runtime_ReportError("trying to access index %d from an array with 4 elements", index);
    return result;
  }
  return Real(result, c[kStored[index]]);
}
template <float (TrackEvalNode::*Field)[4], int32_t Kind>
RValue& SetColour(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  TrackEvalNode* n = Node(self);
  float* c = n->*Field;
  const int32_t index = InstanceSetterIndex(argc, args);
  if (index != INT32_MIN) {
    if (static_cast<uint32_t>(index) > 3) {
      Runtime_ReportError("Trying to access index %d from an array with 4 elements", index);
      return result;
    }
    c[kStored[index]] = static_cast<float>(RValue_ToReal(args[0]));
    return result;
  }
  // Three forms of write are told apart by index and kind: one component by index, an array of
  // exactly four numbers, or one packed number. Components from an index or an array are stored
  // without limits, so values above 1 are possible.
  if ((args[0]->kind & KIND_MASK) == KIND_ARRAY) {
    const ScriptArray* a = ArrayOf(args[0], 4);
    if (a == nullptr) {
      // Both colour properties share this code, and the kind selects which one the message names.
      Runtime_ReportError(Kind == kParamBlendMultiply ? "Invalid array passed to colorMultiply property"
                                                      : "Invalid array passed to colorAdd property");
      return result;
    }
    for (int32_t i = 0; i < 4; ++i) c[kStored[i]] = static_cast<float>(RValue_ToReal(&a->elements[i]));
  } else {
    // Packed from the top byte down as alpha, red, green, blue. 0x80FF0000 gives alpha 128/255,
    // about 0.5, red 1, green 0 and blue 0.
    const auto packed = PackedColour(args[0]);
    c[3] = static_cast<float>(packed >> 24) / 255.0f;
    c[0] = static_cast<float>((packed >> 16) & 0xFF) / 255.0f;
    c[1] = static_cast<float>((packed >> 8) & 0xFF) / 255.0f;
    c[2] = static_cast<float>(packed & 0xFF) / 255.0f;
  }
  n->setFlags |= Sequence_ParamBit(Kind);
  return result;
}

RValue& GetMatrix(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  const int32_t index = InstanceGetterIndex(argc, args);
  // The array is a fresh copy, so changing it afterwards doesn't touch the node. The copy must be
  // assigned back, or a single element written through the indexed setter.
  if (index == INT32_MIN) return Array(result, Node(self)->matrix.m, 16);
  if (static_cast<uint32_t>(index) > 15) {
    Runtime_ReportError("trying to access index %d from an array with 16 elements", index);
    return result;
  }
  return Real(result, Node(self)->matrix.m[index]);
}
RValue& SetMatrix(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  TrackEvalNode* n = Node(self);
  const int32_t index = InstanceSetterIndex(argc, args);
  if (index != INT32_MIN) {
    if (static_cast<uint32_t>(index) > 15) {
      Runtime_ReportError("Trying to access index %d from an array with 16 elements", index);
      return result;
    }
    n->matrix.m[index] = static_cast<float>(RValue_ToReal(args[0]));
  } else {
    const ScriptArray* a = ArrayOf(args[0], 16);
    // Checked before the first element is written, so a wrong array leaves the matrix whole.
    if (a == nullptr) {
      Runtime_ReportError("Invalid array passed to matrix property");
      return result;
    }
    for (int32_t i = 0; i < 16; ++i) n->matrix.m[i] = static_cast<float>(RValue_ToReal(&a->elements[i]));
  }
  // A matrix holds rotation, position and scale together, so all three bits are raised even when
  // one element was written. The separate fields such as posx are not worked back from the matrix
  // and keep their old values.
  n->setFlags |= Sequence_ParamBit(kParamRotation) | Sequence_ParamBit(kParamPosition) | Sequence_ParamBit(kParamScale);
  return result;
}

// Text effects: numbers and flags of the record, 0 on other tracks.
template <float TextEffectRecord::*Field, int32_t Kind>
RValue& GetEffectFloat(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  return Real(result, IsText(Node(self)) ? Node(self)->textEffects.*Field : 0);
}
// On other tracks the write is dropped without an error. Both shadow offsets use the same kind, so
// setting one marks the pair.
template <float TextEffectRecord::*Field, int32_t Kind>
RValue& SetEffectFloat(CInstance* self, CInstance*, RValue& result, int, RValue** args) {
  TrackEvalNode* n = Node(self);
  if (!IsText(n)) return result;
  n->textEffects.*Field = static_cast<float>(RValue_ToReal(args[0]));
  n->setFlags |= Sequence_ParamBit(Kind);
  return result;
}
template <bool TextEffectRecord::*Field>
RValue& GetEffectFlag(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  return Real(result, IsText(Node(self)) && Node(self)->textEffects.*Field ? 1 : 0);
}
// The on and off switches carry no parameter kind, so unlike the numeric effects they raise no bit
// in setFlags.
template <bool TextEffectRecord::*Field>
RValue& SetEffectFlag(CInstance* self, CInstance*, RValue& result, int, RValue** args) {
  if (IsText(Node(self))) Node(self)->textEffects.*Field = RValue_ToBool(args[0]);
  return result;
}
// Effect colours are kept differently from the node's own: red, green and blue as bytes in one
// word with red lowest, and alpha as a separate float. The result still has the order alpha, red,
// green, blue, as in the other colour properties.
template <uint32_t TextEffectRecord::*Colour, float TextEffectRecord::*Alpha, int32_t Kind>
RValue& GetEffectColour(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  const TrackEvalNode* n = Node(self);
  const int32_t index = InstanceGetterIndex(argc, args);
  float v[4] = {0, 0, 0, 0};
  if (IsText(n)) {
    const uint32_t c = n->textEffects.*Colour;
    v[0] = n->textEffects.*Alpha;
    // The word 0x332211 gives red 17/255, green 34/255 and blue 51/255, in v[1] to v[3].
    for (int32_t i = 0; i < 3; ++i) v[i + 1] = static_cast<float>((c >> (8 * i)) & 0xFF) / 255.0f;
  }
  if (index == INT32_MIN) return Array(result, v, 4);
  // On other tracks a plain read gives four zeros, and an indexed read gives 0 whatever the index,
  // before the range is tested.
  if (!IsText(n)) return Real(result, 0);
  if (static_cast<uint32_t>(index) > 3) {
    Runtime_ReportError("trying to access index %d from an array with 4 elements", index);
    return result;
  }
  return Real(result, v[index]);
}
uint32_t Byte(double v) { return static_cast<uint32_t>(static_cast<int64_t>(v * 255)) & 0xFF; }
template <uint32_t TextEffectRecord::*Colour, float TextEffectRecord::*Alpha, int32_t Kind>
RValue& SetEffectColour(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  TrackEvalNode* n = Node(self);
  if (!IsText(n)) return result;
  // References into the record, so each branch below changes the node directly.
  uint32_t& c = n->textEffects.*Colour;
  float& alpha = n->textEffects.*Alpha;
  const int32_t index = InstanceSetterIndex(argc, args);
  if (index != INT32_MIN) {
    if (static_cast<uint32_t>(index) > 3) {
      Runtime_ReportError("Trying to access index %d from an array with 4 elements", index);
      return result;
    }
    const double v = RValue_ToReal(args[0]);
    // Index 0 is alpha and goes to its own float unchanged. Indices 1 to 3 replace one byte: index
    // 2 shifts by 8, clears bits 8 to 15 and puts the green byte there.
    if (index == 0) alpha = static_cast<float>(v);
    else c = (c & ~(0xFFu << (8 * (index - 1)))) | (Byte(v) << (8 * (index - 1)));
  } else if ((args[0]->kind & KIND_MASK) == KIND_ARRAY) {
    const ScriptArray* a = ArrayOf(args[0], 4);
    if (a == nullptr) {
      Runtime_ReportError("Invalid array passed to colour property");
      return result;
    }
    alpha = static_cast<float>(RValue_ToReal(&a->elements[0]));
    // The top byte of the stored word is carried over as it was, since alpha lives in its own
    // float.
    c = (c & 0xFF000000u) | Byte(RValue_ToReal(&a->elements[1])) | (Byte(RValue_ToReal(&a->elements[2])) << 8) |
        (Byte(RValue_ToReal(&a->elements[3])) << 16);
  } else {
    const auto packed = PackedColour(args[0]);
    alpha = static_cast<float>(packed >> 24) / 255.0f;
    // Red and blue trade places, because the packed number has red above blue and the stored word
    // has it lowest: 0xFF112233 is stored as 0x332211 in the low three bytes, with alpha 1.
    c = (c & 0xFF000000u) | ((packed >> 16) & 0xFF) | (packed & 0xFF00) | ((packed & 0xFF) << 16);
  }
  // Reached by the indexed, array and packed forms alike, once the value is stored.
  n->setFlags |= Sequence_ParamBit(Kind);
  return result;
}

// A node without a track gives -1, which equals none of the track constants, so the getters below
// fall through to their fallback value.
int32_t TrackType(const TrackEvalNode* n) { return n->track != nullptr ? n->track->type : -1; }
// This and the getters after it check the track's type first, so a number left in a field that
// doesn't belong to the track isn't shown to scripts.
RValue& GetSpriteIndex(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  return Real(result, TrackType(Node(self)) == kGraphicTrack ? Node(self)->spriteIndex : -1);
}
RValue& GetEmitterIndex(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  return Real(result, TrackType(Node(self)) == kAudioTrack ? Node(self)->emitterIndex : -1);
}
RValue& GetSoundIndex(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  return Real(result, TrackType(Node(self)) == kAudioTrack ? Node(self)->soundIndex : -1);
}
RValue& GetInstanceId(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  // The fallback here is -4, not the -1 of the other index getters, so a script testing for no
  // instance has to compare with -4.
  return Real(result, TrackType(Node(self)) == kInstanceTrack ? Node(self)->instanceID : -4);
}
RValue& GetNestedSequence(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  TrackEvalNode* n = Node(self);
  // Needs both the right track type and a sequence object. The sequenceID property tests the type
  // alone, so it can give a number while this one gives -1.
  if (TrackType(n) == kSequenceTrack && n->sequence != nullptr) return Object(result, n->sequence);
  return Real(result, -1);
}
RValue& GetNestedSequenceId(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  return Real(result, TrackType(Node(self)) == kSequenceTrack ? Node(self)->sequenceID : -1);
}
RValue& GetTrack(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  TrackEvalNode* n = Node(self);
  return n->track != nullptr ? Object(result, n->track) : Real(result, -1);
}
RValue& GetParent(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  TrackEvalNode* n = Node(self);
  // A node with no parent gives the number -1 instead of an object, so a script climbing the tree
  // can stop there.
  return n->parent != nullptr ? Object(result, n->parent) : Real(result, -1);
}
RValue& GetChildren(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  // Lists the direct children only; deeper levels are reached through each child's own
  // activeTracks.
  return NodeList(result, Node(self)->firstChild, InstanceGetterIndex(argc, args));
}

using N = TrackEvalNode;
using T = TextEffectRecord;
// Both spellings of a colour property use the same functions and the same field. A row's field and
// kind must belong together, since the setter raises the bit of the kind it is given, whichever
// field it writes.
const NativeAccessorEntry kNodeAccessors[] = {
    {"posx", GetFloat<&N::posx>, InstanceSetFloat<&N::posx, kParamPosition, kMatrix>},
    {"posy", GetFloat<&N::posy>, InstanceSetFloat<&N::posy, kParamPosition, kMatrix>},
    {"rotation", GetFloat<&N::rotation>, InstanceSetFloat<&N::rotation, kParamRotation, kMatrix>},
    {"scalex", GetFloat<&N::scalex>, InstanceSetFloat<&N::scalex, kParamScale, kMatrix>},
    {"scaley", GetFloat<&N::scaley>, InstanceSetFloat<&N::scaley, kParamScale, kMatrix>},
    {"xorigin", GetFloat<&N::xorigin>, InstanceSetFloat<&N::xorigin, 0, kPinX>},
    {"yorigin", GetFloat<&N::yorigin>, InstanceSetFloat<&N::yorigin, 0, kPinY>},
    {"gain", GetFloat<&N::gain>, InstanceSetFloat<&N::gain, kParamGain, kNone>},
    {"pitch", GetFloat<&N::pitch>, InstanceSetFloat<&N::pitch, kParamPitch, kNone>},
    {"falloffRef", GetFloat<&N::falloffRef>, InstanceSetFloat<&N::falloffRef, kParamFalloff, kNone>},
    {"falloffMax", GetFloat<&N::falloffMax>, InstanceSetFloat<&N::falloffMax, kParamFalloff, kNone>},
    {"falloffFactor", GetFloat<&N::falloffFactor>, InstanceSetFloat<&N::falloffFactor, kParamFalloff, kNone>},
    {"imageindex", GetFloat<&N::imageindex>, InstanceSetFloat<&N::imageindex, kParamImageIndex, kImageIndex>},
    {"imagespeed", GetFloat<&N::imagespeed>, InstanceSetFloat<&N::imagespeed, kParamImageSpeed, kImageSpeed>},
    {"colormultiply", GetColour<&N::colormultiply, kParamBlendMultiply>, SetColour<&N::colormultiply, kParamBlendMultiply>},
    {"colourmultiply", GetColour<&N::colormultiply, kParamBlendMultiply>, SetColour<&N::colormultiply, kParamBlendMultiply>},
    {"coloradd", GetColour<&N::coloradd, kParamBlendAdd>, SetColour<&N::coloradd, kParamBlendAdd>},
    {"colouradd", GetColour<&N::coloradd, kParamBlendAdd>, SetColour<&N::coloradd, kParamBlendAdd>},
    {"matrix", GetMatrix, SetMatrix},
    {"frameSizeX", GetTextFloat<&N::frameSizeX>, SetTextFloat<&N::frameSizeX, kParamFrameSize>},
    {"frameSizeY", GetTextFloat<&N::frameSizeY>, SetTextFloat<&N::frameSizeY, kParamFrameSize>},
    {"characterSpacing", GetTextFloat<&N::characterSpacing>, SetTextFloat<&N::characterSpacing, kParamCharacterSpacing>},
    {"lineSpacing", GetTextFloat<&N::lineSpacing>, SetTextFloat<&N::lineSpacing, kParamLineSpacing>},
    {"paragraphSpacing", GetTextFloat<&N::paragraphSpacing>, SetTextFloat<&N::paragraphSpacing, kParamParagraphSpacing>},
    {"effectsEnabled", GetEffectFlag<&T::enabled>, SetEffectFlag<&T::enabled>},
    {"thickness", GetEffectFloat<&T::thickness, kParamTextThickness>, SetEffectFloat<&T::thickness, kParamTextThickness>},
    {"coreColor", GetEffectColour<&T::coreColour, &T::coreAlpha, kParamTextCoreColour>, SetEffectColour<&T::coreColour, &T::coreAlpha, kParamTextCoreColour>},
    {"coreColour", GetEffectColour<&T::coreColour, &T::coreAlpha, kParamTextCoreColour>, SetEffectColour<&T::coreColour, &T::coreAlpha, kParamTextCoreColour>},
    {"glowEnabled", GetEffectFlag<&T::glowEnabled>, SetEffectFlag<&T::glowEnabled>},
    {"glowStart", GetEffectFloat<&T::glowStart, kParamTextGlowStart>, SetEffectFloat<&T::glowStart, kParamTextGlowStart>},
    {"glowEnd", GetEffectFloat<&T::glowEnd, kParamTextGlowEnd>, SetEffectFloat<&T::glowEnd, kParamTextGlowEnd>},
    {"glowColor", GetEffectColour<&T::glowColour, &T::glowAlpha, kParamTextGlowColour>, SetEffectColour<&T::glowColour, &T::glowAlpha, kParamTextGlowColour>},
    {"glowColour", GetEffectColour<&T::glowColour, &T::glowAlpha, kParamTextGlowColour>, SetEffectColour<&T::glowColour, &T::glowAlpha, kParamTextGlowColour>},
    {"outlineEnabled", GetEffectFlag<&T::outlineEnabled>, SetEffectFlag<&T::outlineEnabled>},
    {"outlineDist", GetEffectFloat<&T::outlineDist, kParamTextOutlineDist>, SetEffectFloat<&T::outlineDist, kParamTextOutlineDist>},
    {"outlineColor", GetEffectColour<&T::outlineColour, &T::outlineAlpha, kParamTextOutlineColour>, SetEffectColour<&T::outlineColour, &T::outlineAlpha, kParamTextOutlineColour>},
    {"outlineColour", GetEffectColour<&T::outlineColour, &T::outlineAlpha, kParamTextOutlineColour>, SetEffectColour<&T::outlineColour, &T::outlineAlpha, kParamTextOutlineColour>},
    {"dropShadowEnabled", GetEffectFlag<&T::dropShadowEnabled>, SetEffectFlag<&T::dropShadowEnabled>},
    {"shadowSoftness", GetEffectFloat<&T::shadowSoftness, kParamTextShadowSoftness>, SetEffectFloat<&T::shadowSoftness, kParamTextShadowSoftness>},
    {"shadowOffsetX", GetEffectFloat<&T::shadowOffsetX, kParamTextShadowOffset>, SetEffectFloat<&T::shadowOffsetX, kParamTextShadowOffset>},
    {"shadowOffsetY", GetEffectFloat<&T::shadowOffsetY, kParamTextShadowOffset>, SetEffectFloat<&T::shadowOffsetY, kParamTextShadowOffset>},
    {"shadowColor", GetEffectColour<&T::shadowColour, &T::shadowAlpha, kParamTextShadowColour>, SetEffectColour<&T::shadowColour, &T::shadowAlpha, kParamTextShadowColour>},
    {"shadowColour", GetEffectColour<&T::shadowColour, &T::shadowAlpha, kParamTextShadowColour>, SetEffectColour<&T::shadowColour, &T::shadowAlpha, kParamTextShadowColour>},
    {"spriteIndex", GetSpriteIndex, nullptr},
    {"emitterIndex", GetEmitterIndex, nullptr},
    {"soundIndex", GetSoundIndex, nullptr},
    {"instanceID", GetInstanceId, nullptr},
    {"sequence", GetNestedSequence, nullptr},
    {"sequenceID", GetNestedSequenceId, nullptr},
    {"track", GetTrack, nullptr},
    {"parent", GetParent, nullptr},
    {"activeTracks", GetChildren, nullptr},
};

}  // namespace
}  // namespace bw

// Called from the CSequenceInstance constructor, so the properties are in place before a script
// can see the object.
void bw::Sequence_InstanceInstallAccessors(CSequenceInstance* instance) {
  instance->InitNativeClass(&g_instancePrototype, "SequenceInstance", "SequenceInstancePrototype",
                            kInstanceAccessors,
                            static_cast<int>(sizeof(kInstanceAccessors) / sizeof(kInstanceAccessors[0])));
}

namespace bw {
// The counterpart for evaluation nodes, with a prototype slot and table of its own, since its
// getters cast self to TrackEvalNode.
void Sequence_TrackEvalNodeInstallAccessors(TrackEvalNode* node) {
  node->InitNativeClass(&g_nodePrototype, "SequenceEvalNode", "SequenceEvalNodePrototype", kNodeAccessors,
                        static_cast<int>(sizeof(kNodeAccessors) / sizeof(kNodeAccessors[0])));
}
}  // namespace bw
