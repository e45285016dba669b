// The room asset built-ins: queries and edits of the room table's rooms, and room_get_info's
// description of a room as a struct.
#include "runner/room/layer_room_data.h"
#include "runner/room/room_builtins.h"

#include <cstring>
#include <vector>

#include "runner/room/rooms.h"
#include "runner/base/method_function_index.h"
#include "runner/graphics/camera_registry.h"
#include "runner/graphics/view_camera.h"
#include "runner/instance/object_types.h"
#include "runner/base/room.h"
#include "runner/base/layers.h"
#include "runner/value/heap/gc.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/memory/handle_type.h"
#include "runner/instance/object_table.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// Room arguments: strict (range reported), unranged (no range report) or silent (neither a
// range nor a kind report).
CRoom* StrictRoom(RValue* args, int index) {
  // A bad argument can still leave a null room here, so each caller tests the pointer before using
  // it. Of the two closing flags, the first silences the range report and the second the kind
  // report; both are off here.
  return Room_Get(Arg_GetHandleInRange(args, index, bw::kHandleRoom, Room_Count(), nullptr, false, false));
}
// Returns the index and not the room, so an index outside the table reaches the caller, which
// passes it on to a lookup by index.
int32_t UnrangedRoom(RValue* args, int index) {
  return Arg_GetHandleInRange(args, index, bw::kHandleRoom, Room_Count(), nullptr, true, false);
}
// With both reports off, a script can ask about an arbitrary value and get an answer without an
// error being raised on the way.
int32_t SilentRoom(RValue* args, int index) {
  return Arg_GetHandleInRange(args, index, bw::kHandleRoom, Room_Count(), nullptr, true, true);
}

// The old value is released first, because the init call overwrites the slot and a reference still
// held there would be lost. The argument has been evaluated by then, so v may be computed from the
// call's arguments.
void SetReal(RValue& result, double v) {
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, v);
}

// Struct and array builders: a new plain struct, members added in order.
class StructBuilder {
 public:
  // The new struct is pushed as a collector root because nothing but this builder refers to it
  // while its members are built, and building them creates further strings, arrays and structs.
  StructBuilder() {
    value_.flags = 0;
    RValue_InitNewStruct(&value_);
    Struct_InitPlain(value_.obj);
    GCRoots_Push(value_.obj);
  }
  // Pops the topmost root, whichever it is, so builders must end in the reverse order of their
  // creation. Keeping them as local variables in nested scopes guarantees that; copying is deleted
  // because a copy would pop a second time.
  ~StructBuilder() { GCRoots_Pop(1); }
  StructBuilder(const StructBuilder&) = delete;
  StructBuilder& operator=(const StructBuilder&) = delete;

  // The integer is widened to a double, which holds each int32_t exactly, so scripts see an
  // ordinary real.
  void Int(const char* name, int32_t v) { value_.obj->SetReal(name, v, 0); }
  void Real(const char* name, double v) { value_.obj->SetReal(name, v, 0); }
  void Bool(const char* name, bool v) { value_.obj->SetBool(name, v, 0); }
  // A null text is replaced before the call, so SetString is not handed a null pointer and the
  // member exists in either case.
  void Text(const char* name, const char* v) { value_.obj->SetString(name, v ? v : "", 0); }
  void Ref(const char* name, uint32_t type, int32_t index) {
    // The type goes into the upper 32 bits and the index into the lower. The index is cast to
    // unsigned first so that a negative one does not spread sign bits over the type: type 1 with
    // index -1 gives 0x00000001FFFFFFFF.
    value_.obj->SetRef(name, static_cast<int64_t>((static_cast<uint64_t>(type) << 32) |
                                                  static_cast<uint32_t>(index)), 0);
  }
  // Stores a value, taking it over (the caller's reference moves into the member).
  void Take(const char* name, RValue* v) {
    // The release has to follow the store, since the caller's reference is what keeps the value
    // alive until the member holds it.
    VxObjectBase::SetValue(value_.obj, name, v, 0);
    RValue_ReleaseIfRef(v);
  }
  // The struct, moved into v.
  void MoveTo(RValue* v) {
    *v = value_;
    // The builder gives up its value here, so a second MoveTo would yield undefined. The root
    // stays pushed until the destructor, which pops it without looking at value_.
    value_.kind = KIND_UNDEFINED;
  }

 private:
  RValue value_;
};

// A new array of n elements, filled by index through Put (taking each value over).
class ArrayBuilder {
 public:
  // A count of zero or less leaves the array as created, which also avoids a write at index -1.
  // For n = 5 the first write goes to index 4, and Put then replaces that zero with the real last
  // element.
  explicit ArrayBuilder(int32_t n) {
    value_.flags = 0;
    value_.arr = ScriptArray_Create();
    value_.kind = KIND_ARRAY;
    if (n > 0) {
      // Sized by its last element first, so the array takes its length at once.
      RValue zero;
      RValue_InitReal(&zero, 0);
      zero.flags = 0;
      RValue_SetIndexed(&value_, &zero, nullptr, n - 1);
    }
  }
  // As with StructBuilder's Take, the value is stored before the caller's reference is dropped, so
  // v must not be used afterwards without a new init.
  void Put(int32_t i, RValue* v) {
    RValue_SetIndexed(&value_, v, nullptr, i);
    RValue_ReleaseIfRef(v);
  }
  // Whatever v held is not released here, so pass a fresh value or release it first, as
  // F_room_get_viewport does with its result. Call it once, after the last Put.
  void MoveTo(RValue* v) { *v = value_; }

 private:
  RValue value_;
};

// The function index of a callable value, -1 for anything else.
int32_t CallableIndex(const RValue& v) { return Method_GetFunctionIndex(&v); }

// Slots are published with an offset of 100000, so slot 12 reads as 100012. A slot without code
// reads as -1, which cannot be confused with a valid slot.
int32_t CodeIndex(int32_t slot) { return Code_Get(slot) != nullptr ? slot + 100000 : -1; }

// Like the other struct helpers below, it writes out without releasing it, so callers pass a fresh
// local and then hand it to Put or Take.
void ViewStruct(const RoomView& view, RValue* out) {
  StructBuilder s;
  s.Bool("visible", view.visible);
  s.Real("xview", view.xview);
  s.Real("yview", view.yview);
  s.Real("wview", view.wview);
  s.Real("hview", view.hview);
  s.Int("xport", view.xport);
  s.Int("yport", view.yport);
  s.Int("wport", view.wport);
  s.Int("hport", view.hport);
  s.Int("hborder", view.hborder);
  s.Int("vborder", view.vborder);
  s.Int("hspeed", view.hspeed);
  s.Int("vspeed", view.vspeed);
  // One field holds either an object index or an instance id, told apart by value: 42 becomes an
  // object reference and 100007 an instance reference. The unset value -1 falls on the object
  // side.
  s.Ref("object", view.object < 100000 ? bw::kHandleObject : bw::kHandleInstance, view.object);
  s.Int("cameraID", view.cameraId);
  s.MoveTo(out);
}

// codes points at two neighbouring slots, the creation code first and the pre-creation code
// second. They are read from there and not from the code fields of the record itself.
void InstanceStruct(const RoomInstanceRecord& r, const int32_t* codes, RValue* out) {
  StructBuilder s;
  s.Int("x", r.x);
  s.Int("y", r.y);
  const ObjectAsset* object = ObjectTable_Find(r.objectIndex);
  // Despite its member name this is the object's name as text, not a number; an index that the
  // object table does not know gives the placeholder text.
  s.Text("object_index", object != nullptr ? object->name : "<undefined>");
  s.Int("creation_code", CodeIndex(codes[0]));
  s.Int("pre_creation_code", CodeIndex(codes[1]));
  s.Real("xscale", r.xscale);
  s.Real("yscale", r.yscale);
  s.Real("image_speed", r.imageSpeed);
  s.Int("image_index", r.imageIndex);
  s.Int("colour", r.colour);
  s.Real("angle", r.angle);
  s.Ref("id", bw::kHandleInstance, r.id);
  s.MoveTo(out);
}

// Builds from the inside out: each parameter's values array is finished and moved into its struct,
// that struct into the parameter array, and the array into the outer struct.
void EffectInfoStruct(const LayerEffectInfo& info, RValue* out) {
  StructBuilder s;
  s.Text("name", info.typeName.c_str());
  s.Bool("singleLayerOnly", info.singleLayerOnly);
  ArrayBuilder params(static_cast<int32_t>(info.params.size()));
  for (size_t i = 0; i < info.params.size(); ++i) {
    const LayerEffectParam& p = info.params[i];
    // Declared inside the loop so that its root is popped at the end of each pass, before the root
    // of the outer struct s.
    StructBuilder ps;
    ps.Text("name", p.name.c_str());
    // Type 4 keeps its values in texts and the other types keep theirs in numbers. The count must
    // come from the same vector that the switch below reads, or the index would run past its end.
    const size_t count = p.type == 4 ? p.texts.size() : p.numbers.size();
    ArrayBuilder values(static_cast<int32_t>(count));
    for (size_t k = 0; k < count; ++k) {
      RValue v;
      v.flags = 0;
      switch (p.type) {
        case 1: RValue_InitReal(&v, p.numbers[k]); break;
        // The cast drops the fraction, so a stored 2.9 is reported as 2.
        case 2: Value_InitInt32(&v, static_cast<int32_t>(p.numbers[k])); break;
        case 3: RValue_InitBool(&v, p.numbers[k] != 0 ? 1 : 0); break;
        case 4: Value_InitUndefined(&v); RValue_InitString(&v, p.texts[k].c_str()); break;
        // An unknown type still yields one zero per stored number, which keeps the array as long
        // as count.
        default: RValue_InitReal(&v, 0); break;
      }
      values.Put(static_cast<int32_t>(k), &v);
    }
    RValue arr;
    values.MoveTo(&arr);
    ps.Take("values", &arr);
    RValue pv;
    ps.MoveTo(&pv);
    params.Put(static_cast<int32_t>(i), &pv);
  }
  RValue arr;
  params.MoveTo(&arr);
  s.Take("effectParams", &arr);
  s.MoveTo(out);
}

// A tilemap's cells as integers; cells still packed in the data image are decoded into a
// scratch block, the element keeps them packed.
void TileArray(const TilemapElement& t, RValue* out) {
  // The product is formed in 64 bits because it can exceed 32: 70000 by 70000 is 4,900,000,000. A
  // product above INT32_MAX, zero or negative gives no cells and thus an empty array.
  const int64_t cells64 = int64_t{t.width} * t.height;
  const int32_t cells = cells64 > 0 && cells64 <= INT32_MAX ? static_cast<int32_t>(cells64) : 0;
  ArrayBuilder tiles(cells);
  std::vector<uint32_t> scratch;
  const uint32_t* words = t.cells;
  // Unpacked cells take precedence, and packed data is decoded only when there are none. With
  // neither, words stays null and each cell is reported as 0.
  if (words == nullptr && t.packed != nullptr && cells > 0) {
    // The block is zeroed first, so a cell that the decoder does not write reads as 0. It lives
    // until the function returns, which keeps words valid through the loop below.
    scratch.assign(static_cast<size_t>(cells), 0);
    RoomLayers_DecodeTiles(t.packed, t.packedLength, scratch.data(), cells);
    words = scratch.data();
  }
  for (int32_t i = 0; i < cells; ++i) {
    RValue v;
    v.flags = 0;
    // A 64-bit integer holds the unsigned cell word unchanged, flag bits included: 0x80000001 is
    // reported as 2147483649 and not as a negative number.
    RValue_InitInt64(&v, words != nullptr ? static_cast<int64_t>(words[i]) : 0);
    tiles.Put(i, &v);
  }
  tiles.MoveTo(out);
}

// The kind field selects the downcast, and static_cast does not check it, so an element's kind
// must match its actual type. A new kind needs its own case here to report more than the common
// members.
void ElementStruct(const LayerElement& e, bool withTiles, RValue* out) {
  StructBuilder s;
  if (e.name != nullptr) s.Text("name", e.name);
  s.Int("id", e.id);
  s.Int("type", e.kind);
  switch (e.kind) {
    case kElementBackground: {
      // Stands in for a background element without data, so the struct has the same members either
      // way, filled with the defaults of BackgroundData.
      static const BackgroundData kNone{};
      const BackgroundData* dp = static_cast<const BackgroundElement&>(e).data;
      const BackgroundData& d = dp != nullptr ? *dp : kNone;
      s.Bool("visible", d.visible);
      s.Ref("sprite_index", bw::kHandleSprite, d.sprite);
      s.Bool("htiled", d.htiled);
      s.Bool("vtiled", d.vtiled);
      s.Real("xscale", d.xscale);
      s.Real("yscale", d.yscale);
      s.Bool("stretch", d.stretch);
      s.Int("blendColour", static_cast<int32_t>(d.blend));
      s.Real("blendAlpha", d.alpha);
      s.Real("image_index", d.imageIndex);
      s.Real("image_speed", d.imageSpeed);
      s.Int("speed_type", d.speedType);
      break;
    }
    case kElementInstance:
      s.Ref("inst_id", bw::kHandleInstance, static_cast<const InstanceElement&>(e).instanceId);
      break;
    case kElementSprite: {
      const auto& p = static_cast<const SpriteElement&>(e);
      s.Ref("sprite_index", bw::kHandleSprite, p.sprite);
      s.Real("image_index", p.imageIndex);
      s.Real("image_speed", p.imageSpeed);
      s.Int("speed_type", p.speedType);
      s.Real("image_xscale", p.xscale);
      s.Real("image_yscale", p.yscale);
      s.Real("image_angle", p.angle);
      s.Int("image_blend", static_cast<int32_t>(p.blend));
      s.Real("image_alpha", p.alpha);
      s.Real("x", p.x);
      s.Real("y", p.y);
      break;
    }
    case kElementTilemap: {
      const auto& t = static_cast<const TilemapElement&>(e);
      s.Real("x", t.x);
      s.Real("y", t.y);
      s.Int("width", t.width);
      s.Int("height", t.height);
      s.Int("data_mask", static_cast<int32_t>(t.mask));
      s.Ref("tileset_index", bw::kHandleTileset, t.tileset);
      // Without tiles the member is left out altogether, not set to an empty array, which spares
      // decoding and copying the whole map.
      if (withTiles) {
        RValue tiles;
        TileArray(t, &tiles);
        s.Take("tiles", &tiles);
      }
      break;
    }
    case kElementParticleSystem: {
      const auto& p = static_cast<const ParticleSystemElement&>(e);
      s.Real("x", p.x);
      s.Real("y", p.y);
      s.Ref("ps", bw::kHandleParticleSystemInstance, p.system);
      s.Real("xscale", p.xscale);
      s.Real("yscale", p.yscale);
      s.Real("angle", p.angle);
      s.Int("blend", static_cast<int32_t>(p.blend));
      s.Real("alpha", p.alpha);
      break;
    }
    case kElementTile: {
      const auto& t = static_cast<const TileElement&>(e);
      s.Bool("visible", t.visible);
      s.Ref("sprite_index", bw::kHandleSprite, t.sprite);
      s.Real("x", t.x);
      s.Real("y", t.y);
      s.Int("width", t.width);
      s.Int("height", t.height);
      s.Real("image_xscale", t.xscale);
      s.Real("image_yscale", t.yscale);
      // Tile elements are reported with a fixed angle of 0, which gives them the same member as
      // sprites.
      s.Real("image_angle", 0);
      s.Int("image_blend", static_cast<int32_t>(t.blend));
      s.Int("image_alpha", static_cast<int32_t>(t.alpha));
      s.Int("xo", t.left);
      s.Int("yo", t.top);
      break;
    }
    case kElementSequence: {
      const auto& q = static_cast<const SequenceElement&>(e);
      s.Ref("seq_id", bw::kHandleSequence, q.sequence);
      s.Real("image_speed", q.speedScale);
      s.Int("speedType", q.speedType);
      s.Real("image_xscale", q.xscale);
      s.Real("image_yscale", q.yscale);
      s.Real("image_angle", q.angle);
      s.Int("image_blend", static_cast<int32_t>(q.blend));
      s.Int("image_alpha", static_cast<int32_t>(q.alpha));
      s.Int("x", static_cast<int32_t>(q.x));
      s.Int("y", static_cast<int32_t>(q.y));
      s.Int("head_position", static_cast<int32_t>(q.headPosition));
      break;
    }
    case kElementText: {
      const auto& t = static_cast<const TextElement&>(e);
      s.Real("x", t.x);
      s.Real("y", t.y);
      s.Ref("font_index", bw::kHandleFont, t.font);
      s.Real("xscale", t.xscale);
      s.Real("yscale", t.yscale);
      s.Real("angle", t.angle);
      s.Int("blend", static_cast<int32_t>(t.blend));
      s.Real("alpha", t.alpha);
      s.Real("xorigin", t.xorigin);
      s.Real("yorigin", t.yorigin);
      s.Text("text", t.text != nullptr ? t.text : "");
      // Both alignments share one value, horizontal in the lowest byte and vertical in the next:
      // 0x0201 gives h_align 1 and v_align 2.
      s.Int("h_align", static_cast<int32_t>(t.alignment & 0xFF));
      s.Int("v_align", static_cast<int32_t>((t.alignment >> 8) & 0xFF));
      s.Real("char_spacing", t.charSpacing);
      s.Real("line_spacing", t.lineSpacing);
      s.Real("frame_width", t.frameWidth);
      s.Real("frame_height", t.frameHeight);
      s.Bool("wrap", t.wrap);
      break;
    }
    default:
      // An unlisted kind still yields a struct with its id, its type and, where present, its name,
      // so the elements array has no gap.
      break;
  }
  s.MoveTo(out);
}

// withTiles has an effect only together with withElements, because it is merely passed on to
// ElementStruct.
void LayerStruct(const RoomLayer& layer, bool withElements, bool withTiles, RValue* out) {
  StructBuilder s;
  s.Int("id", layer.id);
  s.Text("name", layer.name != nullptr ? layer.name : "");
  s.Int("depth", layer.depth);
  s.Real("xoffset", layer.xoffset);
  s.Real("yoffset", layer.yoffset);
  s.Real("hspeed", layer.hspeed);
  s.Real("vspeed", layer.vspeed);
  s.Bool("visible", layer.visible);
  // The two scripts and the effect are reported as function indices, with -1 where the layer holds
  // no callable value.
  s.Int("beginScript", CallableIndex(layer.beginScript));
  s.Int("endScript", CallableIndex(layer.endScript));
  s.Int("effect", CallableIndex(layer.effect));
  s.Bool("effectEnabled", layer.effectEnabled);
  s.Bool("effectToBeEnabled", layer.effectToBeEnabled);
  s.Ref("shaderID", bw::kHandleShader, layer.shaderIndex);
  // The member is absent when the layer has no effect description, so scripts have to test for it
  // before reading it.
  if (layer.effectInfo != nullptr) {
    RValue info;
    EffectInfoStruct(*layer.effectInfo, &info);
    s.Take("effectInfo", &info);
  }
  if (withElements) {
    // The linked list stores no count that is used here, so it is walked once to size the array
    // and again to fill it. The list must not change between the two walks.
    int32_t n = 0;
    for (const LayerElement* e = layer.firstElement; e != nullptr; e = e->next) ++n;
    ArrayBuilder elements(n);
    int32_t i = 0;
    for (const LayerElement* e = layer.firstElement; e != nullptr; e = e->next, ++i) {
      RValue v;
      ElementStruct(*e, withTiles, &v);
      elements.Put(i, &v);
    }
    RValue arr;
    elements.MoveTo(&arr);
    s.Take("elements", &arr);
  }
  s.MoveTo(out);
}

}  // namespace

void F_room_exists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Uses the silent reader because a value that names no room is a normal question here, answered
  // with 0.
  SetReal(result, Room_Exists(SilentRoom(args, 0)) ? 1 : 0);
}

void F_room_get_name(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // The name is fetched before the result is released, so the argument is fully read by the time
  // the result slot changes. An index outside the table is left to Room_GetName.
  const char* name = Room_GetName(UnrangedRoom(args, 0));
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  RValue_InitString(&result, name);
}

void F_room_get_info(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  const CRoom* room = StrictRoom(args, 0);
  // The flags stand for views, instances, layers, elements and tiles, in argument order. Omitted
  // trailing arguments stay true: with argc 2 only the views flag is read and the other four parts
  // are included.
  bool flags[5] = {true, true, true, true, true};
  for (int i = 0; i < 5; ++i) {
    if (argc > i + 1) flags[i] = Arg_GetBool(args, i + 1);
  }
  // Without a room the result is left as it came in; no empty struct is made.
  if (room == nullptr) return;
  const bool views = flags[0], instances = flags[1], layers = flags[2], elements = flags[3],
             tiles = flags[4];
  StructBuilder s;
  s.Int("width", room->width);
  s.Int("height", room->height);
  s.Bool("persistent", room->persistent);
  s.Int("colour", static_cast<int32_t>(room->colour));
  // Has the same offset form as CodeIndex, but the test is on the room's own creationCode pointer
  // and not on a lookup of the slot.
  s.Int("creationCode", room->creationCode != nullptr ? room->creationCodeId + 100000 : -1);
  s.Bool("physicsWorld", room->physics);
  s.Int("physicsGravityX", room->gravityX);
  s.Int("physicsGravityY", room->gravityY);
  s.Real("physicsPixToMeters", room->pixelsToMetres);
  s.Bool("enableViews", room->viewsEnabled);
  s.Bool("clearDisplayBuffer", room->clearDisplayBuffer);
  s.Bool("clearViewportBackground", room->clearViewportBackground);
  if (views) {
    ArrayBuilder list(8);
    // The bound must match the size of the room's views array. All eight views are listed, hidden
    // ones too, so a position in the array equals the view number.
    for (int32_t i = 0; i < 8; ++i) {
      RValue v;
      ViewStruct(room->views[i], &v);
      list.Put(i, &v);
    }
    RValue arr;
    list.MoveTo(&arr);
    s.Take("views", &arr);
  }
  // Elements and tiles are nested in the layer structs, so turning layers off drops both, whatever
  // their own flags say.
  if (layers) {
    int32_t n = 0;
    for (const RoomLayer* l = room->firstLayer; l != nullptr; l = l->next) ++n;
    ArrayBuilder list(n);
    int32_t i = 0;
    for (const RoomLayer* l = room->firstLayer; l != nullptr; l = l->next, ++i) {
      RValue v;
      LayerStruct(*l, elements, tiles, &v);
      list.Put(i, &v);
    }
    RValue arr;
    list.MoveTo(&arr);
    s.Take("layers", &arr);
  }
  if (instances) {
    const int32_t n = static_cast<int32_t>(room->storedInstances.size());
    ArrayBuilder list(n);
    for (int32_t i = 0; i < n; ++i) {
      RValue v;
      // storedCodes holds two entries per stored instance, in the same order as storedInstances:
      // instance 3 uses entries 6 and 7. The two vectors must therefore grow and shrink together.
      InstanceStruct(*room->storedInstances[i], &room->storedCodes[2 * static_cast<size_t>(i)], &v);
      list.Put(i, &v);
    }
    RValue arr;
    list.MoveTo(&arr);
    s.Take("instances", &arr);
  }
  // The result is released only now, when the struct is complete, and the move happens before s
  // goes out of scope and pops its root.
  RValue_ReleaseIfRef(&result);
  s.MoveTo(&result);
}

void F_room_set_width(RValue&, CInstance*, CInstance*, int, RValue* args) {
  CRoom* room = StrictRoom(args, 0);
  // The value is read before the room is tested, so a bad second argument is still noticed when
  // the room is missing. The other setters below keep this order.
  const int32_t width = Arg_GetInt32(args, 1);
  if (room != nullptr) room->width = width;
}

void F_room_set_height(RValue&, CInstance*, CInstance*, int, RValue* args) {
  CRoom* room = StrictRoom(args, 0);
  const int32_t height = Arg_GetInt32(args, 1);
  if (room != nullptr) room->height = height;
}

void F_room_set_persistent(RValue&, CInstance*, CInstance*, int, RValue* args) {
  CRoom* room = StrictRoom(args, 0);
  const bool persistent = Arg_GetBool(args, 1);
  if (room != nullptr) room->persistent = persistent;
}

void F_room_set_background_colour(RValue&, CInstance*, CInstance*, int, RValue* args) {
  CRoom* room = StrictRoom(args, 0);
  const int32_t colour = Arg_GetInt32(args, 1);
  const bool show = Arg_GetBool(args, 2);
  if (room == nullptr) return;
  // The colour is kept as the same 32 bits in unsigned form; F_room_get_info casts it back to
  // signed. It is stored even when show is false.
  room->colour = static_cast<uint32_t>(colour);
  room->showColour = show;
}

void F_room_set_view_enabled(RValue&, CInstance*, CInstance*, int, RValue* args) {
  CRoom* room = StrictRoom(args, 0);
  const bool enabled = Arg_GetBool(args, 1);
  if (room != nullptr) room->viewsEnabled = enabled;
}

void F_room_set_viewport(RValue&, CInstance*, CInstance*, int, RValue* args) {
  CRoom* room = StrictRoom(args, 0);
  const int32_t view = Arg_GetInt32(args, 1);
  const bool visible = Arg_GetBool(args, 2);
  const int32_t x = Arg_GetInt32(args, 3);
  const int32_t y = Arg_GetInt32(args, 4);
  const int32_t w = Arg_GetInt32(args, 5);
  const int32_t h = Arg_GetInt32(args, 6);
  // The unsigned cast covers both ends in one comparison: view -1 becomes 4294967295 and is
  // rejected just like 8. The same test guards the other view functions.
  if (room == nullptr || static_cast<uint32_t>(view) >= 8) return;
  RoomView& v = room->views[view];
  v.visible = visible;
  v.xport = x;
  v.yport = y;
  v.wport = w;
  v.hport = h;
}

void F_room_get_viewport(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const CRoom* room = StrictRoom(args, 0);
  const int32_t view = Arg_GetInt32(args, 1);
  // These zeros remain for a missing room or a view outside 0 to 7, so scripts get an array of
  // five numbers in each case: visible, x, y, width, height.
  double values[5] = {0, 0, 0, 0, 0};
  if (room != nullptr && static_cast<uint32_t>(view) < 8) {
    const RoomView& v = room->views[view];
    values[0] = v.visible ? 1 : 0;
    values[1] = v.xport;
    values[2] = v.yport;
    values[3] = v.wport;
    values[4] = v.hport;
  }
  ArrayBuilder list(5);
  for (int32_t i = 0; i < 5; ++i) {
    RValue v;
    v.flags = 0;
    RValue_InitReal(&v, values[i]);
    list.Put(i, &v);
  }
  RValue_ReleaseIfRef(&result);
  list.MoveTo(&result);
}

void F_room_set_camera(RValue&, CInstance*, CInstance*, int, RValue* args) {
  CRoom* room = StrictRoom(args, 0);
  const int32_t view = Arg_GetInt32(args, 1);
  const int32_t camera = Arg_GetInt32(args, 2);
  // Only the id is stored, without looking the camera up.
  if (room != nullptr && static_cast<uint32_t>(view) < 8) room->views[view].cameraId = camera;
}

void F_room_get_camera(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const CRoom* room = StrictRoom(args, 0);
  const int32_t view = Arg_GetInt32(args, 1);
  const bool valid = room != nullptr && static_cast<uint32_t>(view) < 8;
  // -1 covers a missing room and a bad view number, and is also the default id of a view without a
  // camera, so scripts cannot tell these cases apart.
  SetReal(result, valid ? room->views[view].cameraId : -1);
}

void F_room_add(RValue& result, CInstance*, CInstance*, int, RValue*) {
  SetReal(result, Rooms_Add());
}

void F_room_duplicate(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t source = Arg_GetHandleInRange(args, 0, bw::kHandleRoom, Room_Count(), nullptr, false, false);
  const int index = Rooms_Duplicate(source);
  // When the duplication gives no valid room, the camera loop is skipped and the index is still
  // returned to the script as it is.
  if (const CRoom* copy = Room_Get(index)) {
    // The copy's cameras belong to the room asset now: the room clean-up must keep them.
    for (const RoomView& v : copy->views) {
      // The lookup can give null, for instance for a view without a camera, so each camera is
      // tested before its mark is cleared.
      if (ViewCamera* camera = CameraRegistry::GetCamera(v.cameraId)) camera->roomCopy = false;
    }
  }
  SetReal(result, index);
}

void F_room_assign(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t destination =
      Arg_GetHandleInRange(args, 0, bw::kHandleRoom, Room_Count(), nullptr, false, false);
  const int32_t source = Arg_GetHandleInRange(args, 1, bw::kHandleRoom, Room_Count(), nullptr, false, false);
  // Both handles go in as read, without a room lookup here; Rooms_Assign alone decides whether
  // they can be used, and its failure becomes the script error.
  if (!Rooms_Assign(destination, source)) Runtime_ReportError("Error assigning a room.");
}

void F_room_instance_add(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Arguments are read from last to first, so with several bad ones it is the last that is met
  // first. Each read is its own statement because C++ does not fix the order of evaluation within
  // one call's arguments.
  const int32_t object = Arg_GetInt32(args, 3);
  const float y = Arg_GetFloat(args, 2);
  const float x = Arg_GetFloat(args, 1);
  CRoom* room = StrictRoom(args, 0);
  const int32_t id = room != nullptr ? room->AddInstanceRecord(x, y, object) : -1;
  RValue_ReleaseIfRef(&result);
  // A failed add still returns an instance reference, one with index -1, so the result has the
  // same type in both cases.
  Value_InitRef(&result, bw::kHandleInstance, id);
}

void F_room_instance_clear(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // Works on the room's stored instance records, the ones F_room_get_info lists under instances.
  if (CRoom* room = StrictRoom(args, 0)) room->ClearInstanceRecords();
}

}  // namespace bw
