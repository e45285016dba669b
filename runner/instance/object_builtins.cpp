// The object built-ins: read and change the defaults of object types. Changes apply to the type,
// so they show in instances created afterwards.
#include "runner/instance/object_builtins.h"

#include "runner/value/memory/handle_type.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/instance/object_table.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/instance/object_types.h"

namespace bw {
namespace {

// The bound is the table's slot count at the time of the call. A handle within it can still name
// an empty slot, so callers must look the object up and allow for null.
int32_t ObjectArg(const RValue* args, int i, bool allowInvalid, bool lenient) {
  return Arg_GetHandleInRange(args, i, bw::kHandleObject, Instance_ObjectTableSlotCount(), nullptr,
                                   allowInvalid, lenient);
}
// The strict form: a handle outside the table is reported, while an empty slot inside it just
// gives null.
ObjectAsset* ObjectOf(const RValue* args, int i) {
  return ObjectTable_Find(ObjectArg(args, i, false, false));
}

// The bits are 1 solid, 2 visible and 4 persistent. A missing object reads as 0, and the answer is
// a real, not a bool.
void FlagGetter(RValue& result, const RValue* args, uint32_t bit) {
  const ObjectAsset* o = ObjectOf(args, 0);
  Value_ResultSetReal(result, o != nullptr && (o->flags & bit) != 0 ? 1 : 0);
}
void FlagSetter(const RValue* args, uint32_t bit) {
  ObjectAsset* o = ObjectOf(args, 0);
  // Read before the null test, so the second argument goes through its reader even when the object
  // is missing.
  const bool on = Arg_GetBool(args, 1);
  if (o == nullptr) return;
  if (on) {
    o->flags |= bit;
  } else {
    // Clears this bit alone; the other flags share the same word.
    o->flags &= ~bit;
  }
}

}  // namespace

void F_object_exists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // With both allowances on, an index such as 500 in a table of 4 answers false without a report.
  Value_ResultSetBool(result, ObjectTable_Exists(ObjectArg(args, 0, true, true)));
}
void F_object_get_name(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Base_ResultSetString(result, ObjectTable_GetName(ObjectArg(args, 0, true, false)));
}
void F_object_get_sprite(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const ObjectAsset* o = ObjectOf(args, 0);
  Value_ResultSetReal(result, o != nullptr ? o->spriteIndex : -1);
}
void F_object_get_mask(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const ObjectAsset* o = ObjectOf(args, 0);
  Value_ResultSetReal(result, o != nullptr ? o->maskIndex : -1);
}
void F_object_get_parent(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const ObjectAsset* o = ObjectOf(args, 0);
  // A reference even when there is no parent: its index is then -1, so scripts get the same kind
  // of value either way.
  Value_ResultSetRef(result, bw::kHandleObject, o != nullptr ? o->parentIndex : -1);
}
// Wall tests ask for the mover's parent on every call.
bool Instance_ObjectGetParentDirect(RValue& result, const RValue* object, const RValue*, const RValue*, const RValue*) {
  int32_t h;
  const uint32_t kind = object->kind & KIND_MASK;
  if (kind == KIND_REF) {
    // A sprite reference can carry the same index as an object, so the type is checked before the
    // index is used.
    if (Value_RefTypeCode(object->i64) != kHandleObject) return false;
    h = Value_RefIndex(object->i64);
  } else if (kind == KIND_REAL && object->real > -2147483649.0 && object->real < 2147483648.0) {
    // The range test comes first because converting a double that does not fit is undefined in
    // C++. The cast cuts the fraction: 2.9 becomes 2. NaN fails both comparisons and is declined.
    h = static_cast<int32_t>(object->real);
  } else {
    return false;
  }
  // Declining leaves the result unwritten, so the caller can still run F_object_get_parent, which
  // reports the bad handle. An empty slot in range is answered with -1.
  if (h < 0 || h >= Instance_ObjectTableSlotCount()) return false;
  const ObjectAsset* o = ObjectTable_Find(h);
  Value_ResultSetRef(result, kHandleObject, o != nullptr ? o->parentIndex : -1);
  return true;
}
void F_object_get_solid(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  FlagGetter(result, args, 1);
}
void F_object_get_visible(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  FlagGetter(result, args, 2);
}
void F_object_get_persistent(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  FlagGetter(result, args, 4);
}
void F_object_get_physics(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const ObjectAsset* o = ObjectOf(args, 0);
  Value_ResultSetReal(result, o != nullptr && o->usesPhysics ? 1 : 0);
}

void F_object_is_ancestor(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const ObjectAsset* o = ObjectOf(args, 0);
  if (o == nullptr) {
    Value_ResultSetReal(result, 0);
    return;
  }
  const int32_t ancestor = ObjectArg(args, 1, false, false);
  // The object itself is not its own ancestor: the walk starts at its parent.
  for (int32_t parent = o->parentIndex;;) {
    // For object 2 with parent 1, whose parent is 0, asking for 0 compares 1, moves on to 0 and
    // matches. At a root the next index is -1, the lookup finds nothing and the answer is 0.
    if (parent == ancestor) {
      Value_ResultSetReal(result, 1);
      return;
    }
    const ObjectAsset* p = ObjectTable_Find(parent);
    if (p == nullptr) break;
    parent = p->parentIndex;
  }
  Value_ResultSetReal(result, 0);
}

void F_object_set_sprite(RValue&, CInstance*, CInstance*, int, RValue* args) {
  ObjectAsset* o = ObjectOf(args, 0);
  // Any integer is stored, whether or not such a sprite exists.
  const int32_t sprite = Arg_GetInt32(args, 1);
  if (o != nullptr) o->spriteIndex = sprite;
}
void F_object_set_mask(RValue&, CInstance*, CInstance*, int, RValue* args) {
  ObjectAsset* o = ObjectOf(args, 0);
  const int32_t mask = Arg_GetInt32(args, 1);
  if (o != nullptr) o->maskIndex = mask;
}
void F_object_set_solid(RValue&, CInstance*, CInstance*, int, RValue* args) {
  FlagSetter(args, 1);
}
void F_object_set_visible(RValue&, CInstance*, CInstance*, int, RValue* args) {
  FlagSetter(args, 2);
}
void F_object_set_persistent(RValue&, CInstance*, CInstance*, int, RValue* args) {
  FlagSetter(args, 4);
}

}  // namespace bw
