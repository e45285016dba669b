// The collision and position query built-ins: they read their arguments, resolve the target
// value (a number, an object, instance or tilemap reference, or an array of these), hand each
// target to the query engine or the tilemap tests, and turn the hits into a script result.

#include "runner/instance/collision_builtins.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runner/ds/ds_services.h"
#include "runner/ds/ds_list.h"
#include "runner/instance/collision_queries.h"
#include "runner/instance/collision_trees.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/instance_placement.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/base/instance.h"
#include "runner/base/room.h"
#include "runner/instance/tilemap_collisions.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/tiles/tilemaps.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {

// A query that meets nothing gives the script this number. Inside these functions the no-hit value
// is -1 instead, so a caller of Run or Instance_PlaceMeetingTarget compares with -1 and never with
// this.
constexpr double kCollisionNoone = -4;
constexpr char kCollisionTestText[] =
    "Collision test being called with handle that isn't a tilemap, instance or object %d\n";

// The shape picks the engine or tilemap call and also which fields of the query count.
// PointPrecise is a point test with fixed flags, and Place and Position read neither precise nor
// notme.
enum class Shape { Point, Rect, Ellipse, Line, Place, Position, PointPrecise };

// One query: its shape and the caller.
struct CollisionQuery {
  Shape shape;
  CInstance* self;
  // Rect, Ellipse and Line read both pairs, an ellipse being given by the corners of its box.
  // Point, Place and Position shapes read only x1 and y1; their callers store the same point in
  // both pairs.
  float x1, y1, x2, y2;
  bool precise, notme;
  int32_t tree;
};

// A reference keeps its type in the upper 32 bits of i64 and its index in the lower 32, so
// 0x0000000200000005 is type 2, index 5.
uint32_t RefType(const RValue& v) { return static_cast<uint32_t>(static_cast<uint64_t>(v.i64) >> 32); }
int32_t CollisionRefIndex(const RValue& v) { return static_cast<int32_t>(v.i64 & 0xFFFFFFFF); }
bool IsTilemapRef(const RValue& v) { return v.Kind() == KIND_REF && RefType(v) == kHandleTilemap; }

// The index passes through uint32_t before it is joined to the type. Widened straight from
// int32_t, a negative index would spread its sign over the upper half: type 2 with index -1 must
// give 0x00000002FFFFFFFF, not all ones.
int64_t Payload(uint32_t type, int32_t index) {
  return static_cast<int64_t>(static_cast<uint64_t>(type) << 32 | static_cast<uint32_t>(index));
}

// The reverse of Payload. The no-hit value -1 must be filtered out before the call, since it would
// be split into a reference of type 0xFFFFFFFF and index -1.
void SetRefPayload(RValue& result, int64_t payload) {
  Value_ResultSetRef(result, static_cast<uint32_t>(static_cast<uint64_t>(payload) >> 32),
                static_cast<int32_t>(payload & 0xFFFFFFFF));
}

// One number target against the engine.
CInstance* Engine(const CollisionQuery& q, int32_t target, CDS_List* list) {
  // A null list comes from the queries that want one hit, a gather list from those that want all
  // of them; it is handed on unchanged. Rect, Line and Position also pass the tree stored in the
  // query.
  switch (q.shape) {
    case Shape::Point:
      return Collision_PointQuery(q.self, q.x1, q.y1, target, q.precise, q.notme, list);
    case Shape::PointPrecise:
      // The stored flags are passed over here: the test is precise and the caller itself can be
      // met, whatever the query holds.
      return Collision_PointQuery(q.self, q.x1, q.y1, target, true, false, list);
    case Shape::Rect:
      return Collision_RectangleQuery(q.self, q.x1, q.y1, q.x2, q.y2, q.tree, target, q.precise,
                                              q.notme, list);
    case Shape::Ellipse:
      return Collision_EllipseQuery(q.self, q.x1, q.y1, q.x2, q.y2, target, q.precise, q.notme,
                                            list);
    case Shape::Line:
      return Collision_LineQuery(q.self, q.x1, q.y1, q.x2, q.y2, q.tree, target, q.precise,
                                         q.notme, list);
    case Shape::Place:
      return bw::Instance_PlaceQuery(q.self, q.x1, q.y1, target, list);
    case Shape::Position:
      return Collision_PositionQuery(q.x1, q.y1, q.tree, target, list);
  }
  // Each enumerator returns from the switch, so only a value outside the enumeration gets here,
  // and it counts as no hit.
  return nullptr;
}

// One tilemap target.
bool Tilemap(const CollisionQuery& q, int32_t elementId, CDS_List* list) {
  // notme has no part in a tilemap test, and the tilemap is named by its element id, so the
  // query's tree is not used either.
  switch (q.shape) {
    case Shape::Point:
    case Shape::PointPrecise:
    case Shape::Position:
      return Tilemap_PointPlace(q.x1, q.y1, elementId, list);
    case Shape::Rect:
      return Tilemap_CollisionRect(q.x1, q.y1, q.x2, q.y2, elementId, list, q.precise);
    case Shape::Ellipse:
      return Tilemap_CollisionEllipse(q.x1, q.y1, q.x2, q.y2, elementId, list, q.precise);
    case Shape::Line:
      return Tilemap_CollisionLine(q.x1, q.y1, q.x2, q.y2, elementId, list, q.precise);
    case Shape::Place:
      // The last argument is a fixed true and not q.precise. instance_place_list builds its query
      // with precise false, and that flag has no effect on this test.
      return Tilemap_InstancePlace(q.self, q.x1, q.y1, elementId, list, true);
  }
  return false;
}

// A single (non-array) target value as a number, reporting references of other kinds.
int32_t NumberTarget(const RValue& v, const char* badHandleText) {
  // Object and instance references both shrink to their bare index, so from here on the engine
  // sees one plain number and tells the two apart by its value alone. A reference of another type
  // is reported first; if the report returns, its index is used all the same.
  if (v.Kind() == KIND_REF) {
    const uint32_t type = RefType(v);
    if (type != kHandleObject && type != kHandleInstance)
      Runtime_ReportError(badHandleText, static_cast<int>(type));
    return CollisionRefIndex(v);
  }
  // The reader expects an argument array and a position, so the lone value is passed as an array
  // of one.
  return Arg_GetInt32(&v, 0);
}

// Runs the query against every target the value names; stops at the first hit unless every is
// set. Returns the first hit's payload, or -1. mapSelfOther maps -1 and -2 of numbers.
int64_t Run(const CollisionQuery& q, const RValue& target, CDS_List* list, bool every,
            const char* badHandleText, CInstance* other = nullptr, bool mapSelfOther = false) {
  auto number = [&](int32_t n) -> int64_t {
    // The mapping sits inside this lambda, so it reaches the elements of an array target as well
    // as a single number. When the caller is no instance, or there is no other, the -1 or -2 goes
    // to the engine as it stands.
    if (mapSelfOther) {
      if (n == -1 && bw::Value_IsInstanceObject(q.self)) n = q.self->id;
      else if (n == -2 && other != nullptr) n = other->id;
    }
    CInstance* hit = Engine(q, n, list);
    return hit != nullptr ? Payload(kHandleInstance, hit->id) : -1;
  };
  auto tilemap = [&](const RValue& v) -> int64_t {
    // The payload of a tilemap hit is the target reference itself, so the script gets back the
    // very reference it passed in.
    return Tilemap(q, CollisionRefIndex(v), list) ? v.i64 : -1;
  };
  if (target.Kind() == KIND_ARRAY) {
    ScriptArray* arr = target.arr;
    int64_t first = -1;
    // A null array and an empty one both skip the loop and end as no hit, with -1.
    for (int32_t i = 0; arr != nullptr && i < arr->length; ++i) {
      const RValue& e = arr->elements[i];
      // Only tilemap references are picked out here. The other elements, object and instance
      // references included, go through the integer reader and not NumberTarget, so badHandleText
      // is never used for an element.
      const int64_t hit = IsTilemapRef(e) ? tilemap(e) : number(Arg_GetInt32(arr->elements, i));
      // Later hits do not replace the first, yet with every set the loop goes on, because each
      // further target still adds its hits to the list. For the targets {2, 1}, where 1 is the
      // parent of 2, one instance is gathered twice.
      if (hit != -1 && first == -1) first = hit;
      if (first != -1 && !every) break;
    }
    return first;
  }
  if (IsTilemapRef(target)) return tilemap(target);
  return number(NumberTarget(target, badHandleText));
}

// Noone is written before the run and replaced only on a hit. The null list and the false for
// every make Run stop at the first target that hits, so the order of an array target decides the
// answer.
void Single(RValue& result, const CollisionQuery& q, const RValue& target, const char* badHandleText) {
  Value_ResultSetReal(result, kCollisionNoone);
  const int64_t hit = Run(q, target, nullptr, false, badHandleText);
  if (hit != -1) SetRefPayload(result, hit);
}

// The list a list query gathers its hits into before they reach the caller's list in the
// caller's form. Movers make these queries every step, so one list is kept, and emptied after
// each query, in place of a list made and freed per call; a query started while another is
// gathering gets a list of its own.
class GatherList {
 public:
  // shared_ takes the flag's value before the body sets it. If one query holds the shared list and
  // a second starts inside it, the second sees inUse_ true, allocates its own list, and on ending
  // leaves the flag set for the first.
  GatherList() : shared_(!inUse_) {
    if (shared_) inUse_ = true;
    else own_ = new CDS_List;
  }
  ~GatherList() {
    if (shared_) {
      // List and the other users take Size() as their hit count, so the shared list has to be
      // empty again before the next holder can claim it.
      Shared().Clear();
      inUse_ = false;
    } else {
      delete own_;
    }
  }
  // A copy would end the same hold twice: it would delete own_ a second time, or empty the shared
  // list and drop the flag while the first holder is still gathering.
  GatherList(const GatherList&) = delete;
  GatherList& operator=(const GatherList&) = delete;
  CDS_List* operator->() { return Get(); }
  CDS_List* Get() { return shared_ ? &Shared() : own_; }

 private:
  static CDS_List& Shared() {
    static CDS_List list;
    return list;
  }
  // This is a plain bool without locking, so gathering is expected to start and end on a single
  // thread.
  static inline bool inUse_ = false;
  bool shared_;
  CDS_List* own_ = nullptr;
};

// listArg is the position of the caller's list among the arguments, and the order flag must follow
// directly after it. The reference point matters only when that flag is set.
void List(RValue& result, const CollisionQuery& q, const RValue& target, const RValue* args, int listArg,
          float refX, float refY, const char* badHandleText) {
  CDS_List* dest = DsList_Get(Arg_GetInt32(args, listArg));
  // Without a destination the query is not run and result keeps what it held, so the script sees
  // no count at all, not even 0.
  if (dest == nullptr) return;
  const bool ordered = Arg_GetBool(args, listArg + 1);
  GatherList found;
  Run(q, target, found.Get(), true, badHandleText);
  // The count covers the hits of this query alone. dest may hold entries from earlier queries, and
  // the transfer adds to them without clearing.
  Value_ResultSetReal(result, found->Size());
  CollisionList_Transfer(found.Get(), dest, refX, refY, ordered);
}

CollisionQuery Make(Shape shape, CInstance* self, float x1, float y1, float x2, float y2, bool precise,
           bool notme) {
  // notme survives only when self is an instance, so a struct that calls with notme set still
  // meets every instance. The tree is taken from the caller here, once, and all targets of the
  // query share it.
  return CollisionQuery{shape, self, x1, y1, x2, y2, precise, bw::Value_IsInstanceObject(self) && notme,
               Instance_GetCollisionTree(self)};
}

// ---- the built-ins ----

#define BW_COLLISION_BUILTIN(name) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)

BW_COLLISION_BUILTIN(collision_point) {
  (void)other, (void)argc;
  const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
  // The arguments are x, y, target, precise and notme. A point has no extent, so it fills both
  // corner pairs.
  Single(result, Make(Shape::Point, self, x, y, x, y, Arg_GetBool(args, 3), Arg_GetBool(args, 4)),
         args[2], "collision_point being called with handle that isn't a tilemap, instance or object %d\n");
}
BW_COLLISION_BUILTIN(collision_point_list) {
  (void)other, (void)argc;
  const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
  // The list is argument 5 and its order flag argument 6; hits are sorted by their distance from
  // the tested point.
  List(result, Make(Shape::Point, self, x, y, x, y, Arg_GetBool(args, 3), Arg_GetBool(args, 4)),
       args[2], args, 5, x, y,
       "collision_point_list being called with handle that isn't a tilemap, instance or object %d\n");
}

// Reads the layout that the rectangle, ellipse and line built-ins share: corners in 0 to 3,
// precise in 5, notme in 6. Argument 4, the target, is skipped and must be handled by the caller.
CollisionQuery FourCorners(Shape shape, CInstance* self, const RValue* args) {
  return Make(shape, self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
              Arg_GetFloat(args, 3), Arg_GetBool(args, 5), Arg_GetBool(args, 6));
}

// The only instance an object target (a number or an object reference) names, its children's
// included, when it names exactly one: the hero, a boss. Null for every other target, an object of
// no or several instances, and while a rollback game runs (its rules decide which instances the
// query may meet).
CInstance* OnlyInstanceOfObject(const RValue& target) {
  // -1 stands for no usable object and is turned away below. The open lower bound fits the
  // truncation: -0.5 becomes object 0 and 2.9 becomes 2, while -1 stays out. A NaN fails both
  // comparisons, so the cast never sees it.
  int32_t index = -1;
  // A number read as the general path reads it (toward zero); one out of range goes there.
  if (target.Kind() == KIND_REAL && target.real > -1 && target.real < 100000) index = int32_t(target.real);
  else if (target.Kind() == KIND_REF && RefType(target) == kHandleObject) index = CollisionRefIndex(target);
  // The range is tested again because an index from an object reference has not been through the
  // bounds above. During a rollback game or without a current room, null sends the caller to the
  // general query.
  if (index < 0 || index >= 100000 || RollbackGameRunning || g_currentRoom == nullptr) return nullptr;
  const ObjectAsset* obj = ObjectTable_Find(index);
  if (obj == nullptr) return nullptr;
  const InstanceListNode* head = obj->instancesWithChildren.Head();
  // Looking at the head and its successor is enough to tell none, one and several apart, so the
  // cost does not grow with the number of instances.
  if (head == nullptr || head->next != nullptr) return nullptr;
  return head->instance;
}

// A rectangle against an object's only instance: the instance is the one answer there can be, so
// it is met as the candidate walk meets it (not the caller under notme, not gone, in the caller's
// collision tree, its shape over the rectangle), with no tree readied or searched for it.
void RectangleAgainstOnly(RValue& result, const CollisionQuery& q, CInstance* inst) {
  // With noone already in place, each test below can simply return. A maintainer who adds a rule
  // to the general walk has to add it here too, or the two paths will answer differently for the
  // same target.
  Value_ResultSetReal(result, kCollisionNoone);
  if (q.notme && inst == q.self) return;
  if (Instance_CollisionCandidateGone(inst) || inst->objectKind != OBJECT_KIND_INSTANCE) return;
  // The trees must be equal. An instance in another tree stays unmet even when its shape lies
  // under the rectangle.
  if (Instance_GetCollisionTree(inst) != q.tree) return;
  if (!Instance_CollidesWithRectangle(inst, q.x1, q.y1, q.x2, q.y2, q.precise)) return;
  SetRefPayload(result, Payload(kHandleInstance, inst->id));
}

BW_COLLISION_BUILTIN(collision_rectangle) {
  (void)other, (void)argc;
  // Corners of plain reals and flags of reals or booleans (which the flag reader reads without a
  // report) against an object of one instance: an enemy's look for the hero, every step, which
  // nearly always meets nobody. The corners are read where they lie; nothing here can report, so
  // the order of the reads is free.
  static_assert(KIND_REAL == 0);
  // Reals have kind 0, so the four kinds joined by OR and masked are 0 only if all four corners
  // are reals; a single corner of another kind leaves a bit set. This is what the static_assert
  // above protects. The mask drops the bits of the field that are not part of the kind.
  if (((args[0].kind | args[1].kind | args[2].kind | args[3].kind) & KIND_MASK) == 0 &&
      Value_KindIsRealOrBool(args[5].kind & KIND_MASK) && Value_KindIsRealOrBool(args[6].kind & KIND_MASK)) [[likely]] {
    if (CInstance* only = OnlyInstanceOfObject(args[4])) [[likely]] {
      return RectangleAgainstOnly(result,
                                  Make(Shape::Rect, self, static_cast<float>(args[0].real), static_cast<float>(args[1].real),
                                       static_cast<float>(args[2].real), static_cast<float>(args[3].real),
                                       Arg_GetBool(args, 5), Arg_GetBool(args, 6)),
                                  only);
    }
  }
  // Two sorts of call arrive here: those whose corners or flags need the readers, and those whose
  // target has no single instance.
  const CollisionQuery q = FourCorners(Shape::Rect, self, args);
  // This second try serves the calls with corners or flags of other kinds, such as a corner given
  // as a 64-bit integer. They get the same short test once their arguments have been read.
  if (CInstance* only = OnlyInstanceOfObject(args[4])) return RectangleAgainstOnly(result, q, only);
  Single(result, q, args[4],
         "collision_rectangle being called with handle that isn't a tilemap, instance or object %d\n");
}
BW_COLLISION_BUILTIN(collision_rectangle_list) {
  (void)other, (void)argc;
  const CollisionQuery q = FourCorners(Shape::Rect, self, args);
  // Order is measured from the middle of the rectangle: corners (0, 0) and (10, 20) give (5, 10).
  List(result, q, args[4], args, 7, (q.x1 + q.x2) / 2, (q.y1 + q.y2) / 2,
       "collision_rectangle_list being called with handle that isn't a tilemap, instance or object %d\n");
}

// A circle becomes the ellipse that fills its box: centre (10, 20) with radius 5 gives corners (5,
// 15) and (15, 25). The radius takes one argument where a second corner takes two, so the target
// is argument 3 and the flags are 4 and 5.
CollisionQuery Circle(CInstance* self, const RValue* args) {
  const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1), r = Arg_GetFloat(args, 2);
  return Make(Shape::Ellipse, self, x - r, y - r, x + r, y + r, Arg_GetBool(args, 4),
              Arg_GetBool(args, 5));
}

BW_COLLISION_BUILTIN(collision_circle) {
  (void)other, (void)argc;
  const CollisionQuery q = Circle(self, args);
  // The old content of result is let go before the returned value is written over it.
  RValue_ReleaseIfRef(&result);
  result = Collision_EllipseTarget(self, q.x1, q.y1, q.x2, q.y2, args[3], q.precise, q.notme);
}
BW_COLLISION_BUILTIN(collision_circle_list) {
  (void)other, (void)argc;
  const CollisionQuery q = Circle(self, args);
  CDS_List* dest = DsList_Get(Arg_GetInt32(args, 6));
  if (dest == nullptr) return;
  // The query keeps only the box, so the centre that the order is measured from is read again from
  // the first two arguments.
  Value_ResultSetReal(result, Collision_EllipseTargetList(self, q.x1, q.y1, q.x2, q.y2, args[3],
                                                     q.precise, q.notme, dest,
                                                     Arg_GetBool(args, 7), Arg_GetFloat(args, 0),
                                                     Arg_GetFloat(args, 1)));
}
BW_COLLISION_BUILTIN(collision_ellipse) {
  (void)other, (void)argc;
  const CollisionQuery q = FourCorners(Shape::Ellipse, self, args);
  RValue_ReleaseIfRef(&result);
  // q.notme has already been cleared for a caller that is no instance. Collision_EllipseTarget
  // builds its query through Make once more, which leaves the flag as it is.
  result = Collision_EllipseTarget(self, q.x1, q.y1, q.x2, q.y2, args[4], q.precise, q.notme);
}
BW_COLLISION_BUILTIN(collision_ellipse_list) {
  (void)other, (void)argc;
  const CollisionQuery q = FourCorners(Shape::Ellipse, self, args);
  CDS_List* dest = DsList_Get(Arg_GetInt32(args, 7));
  if (dest == nullptr) return;
  Value_ResultSetReal(result, Collision_EllipseTargetList(self, q.x1, q.y1, q.x2, q.y2, args[4],
                                                     q.precise, q.notme, dest,
                                                     Arg_GetBool(args, 8), (q.x1 + q.x2) / 2,
                                                     (q.y1 + q.y2) / 2));
}
BW_COLLISION_BUILTIN(collision_line) {
  (void)other, (void)argc;
  Single(result, FourCorners(Shape::Line, self, args), args[4],
         "collision_line being called with handle that isn't a tilemap, instance or object %d\n");
}
BW_COLLISION_BUILTIN(collision_line_list) {
  (void)other, (void)argc;
  const CollisionQuery q = FourCorners(Shape::Line, self, args);
  // A line's hits are ordered from its first end, not its middle, so swapping the two ends
  // reverses the idea of near and far.
  List(result, q, args[4], args, 7, q.x1, q.y1,
       "collision_line_list being called with handle that isn't a tilemap, instance or object %d\n");
}

BW_COLLISION_BUILTIN(instance_place) {
  (void)other, (void)argc;
  Value_ResultSetReal(result, kCollisionNoone);
  // Unlike place_meeting, this does not turn -1 and -2 into the caller and the other instance; the
  // target goes on as given.
  const int64_t hit =
      Instance_PlaceMeetingTarget(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), args[2]);
  if (hit != -1) SetRefPayload(result, hit);
}
BW_COLLISION_BUILTIN(instance_place_list) {
  (void)other, (void)argc;
  const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
  // Every mover's wall test names its obstacles by object number: that target goes straight to
  // the placement query, its arguments read (and reported) as the general form reads them.
  // The list comes as its reference and the order flag as a truth (read as the readers read
  // them); other kinds go through the readers.
  if (args[2].Kind() == KIND_REAL) {
    CDS_List* dest = DsList_Get(args[3].Kind() == KIND_REF ? args[3].i32 : Arg_GetInt32(args, 3));
    if (dest == nullptr) return;
    const bool ordered = args[4].Kind() == KIND_BOOL ? args[4].real != 0.0 : Arg_GetBool(args, 4);
    GatherList found;
    bw::Instance_PlaceQuery(self, x, y, Arg_GetInt32(args, 2), found.Get());
    const int32_t n = found->Size();
    Value_ResultSetReal(result, n);
    // With no hits the 0 is still written as the result, and only the transfer is skipped.
    if (n != 0) CollisionList_Transfer(found.Get(), dest, x, y, ordered);
    return;
  }
  // The two false flags are placeholders, as a Place query reads neither of them. The list is
  // argument 3 and the order flag argument 4.
  List(result, Make(Shape::Place, self, x, y, x, y, false, false), args[2], args, 3, x, y,
       "instance_place_list being called with handle that isn't a tilemap, instance or object %d\n");
}
BW_COLLISION_BUILTIN(instance_position) {
  (void)other, (void)argc;
  const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
  // The flags have no effect on a Position query, neither in the engine call nor in the tilemap
  // test. What matters of the caller is its collision tree.
  Single(result, Make(Shape::Position, self, x, y, x, y, true, false), args[2],
         "instance_position being called with handle that isn't a tilemap, instance or object %d\n");
}
BW_COLLISION_BUILTIN(instance_position_list) {
  (void)other, (void)argc;
  const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
  List(result, Make(Shape::Position, self, x, y, x, y, true, false), args[2], args, 3, x, y,
       "instance_position_list being called with handle that isn't a tilemap, instance or object %d\n");
}

BW_COLLISION_BUILTIN(place_meeting) {
  (void)argc;
  // The target is copied because it may be rewritten below, and args[2] should stay as the script
  // passed it. Only a bare number is mapped; elements of an array target are not.
  RValue target = args[2];
  if (target.Kind() == KIND_REAL) {
    if (target.real == -1 && bw::Value_IsInstanceObject(self)) target.real = self->id;
    else if (target.real == -2 && other != nullptr) target.real = other->id;
  }
  const int64_t hit =
      Instance_PlaceMeetingTarget(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), target);
  Value_ResultSetReal(result, hit != -1 ? 1 : 0);
}
BW_COLLISION_BUILTIN(place_free) {
  (void)other, (void)argc;
  Value_ResultSetReal(result,
                 bw::Instance_PlaceFree(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1)) ? 1 : 0);
}
BW_COLLISION_BUILTIN(place_empty) {
  (void)other;
  const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
  // With a third argument only that target has to be absent. Without one, -3 is passed as the
  // target, and the answer is 1 when nothing is met.
  if (argc == 3) {
    Value_ResultSetReal(result, Instance_PlaceMeetingTarget(self, x, y, args[2]) == -1 ? 1 : 0);
    return;
  }
  Value_ResultSetReal(result, bw::Instance_PlaceEmpty(self, x, y, -3) ? 1 : 0);
}

bool SnappedAxis(double value, double snap) {
  // An axis with a zero or negative step counts as snapped, which also keeps the division below
  // away from zero.
  if (snap <= 0) return true;
  // Rounding to the nearest multiple accepts values on both sides of it. With a step of 16,
  // 31.9995 gives n = 2 and a difference of 0.0005, which passes; truncation would give n = 1 and
  // a difference of almost 16. 32.002 is 0.002 away and fails.
  const int64_t n = static_cast<int64_t>(std::nearbyint(value / snap));
  return std::fabs(value - snap * static_cast<double>(n)) < 0.001;
}

BW_COLLISION_BUILTIN(place_snapped) {
  (void)other, (void)argc;
  // Another kind of self has no position to test.
  if (!bw::Value_IsInstanceObject(self)) {
    Value_ResultSetReal(result, 0);
    return;
  }
  const double h = Arg_GetReal(args, 0), v = Arg_GetReal(args, 1);
  Value_ResultSetReal(result, SnappedAxis(self->x, h) && SnappedAxis(self->y, v) ? 1 : 0);
}

BW_COLLISION_BUILTIN(position_meeting) {
  (void)argc;
  const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
  // The PointPrecise shape never leaves the caller out, so an instance that tests a point inside
  // its own shape can meet itself.
  const CollisionQuery q = Make(Shape::PointPrecise, self, x, y, x, y, true, false);
  const int64_t hit =
      Run(q, args[2], nullptr, false,
          "position_meeting being called with handle that isn't a tilemap, instance or object %d\n",
          other, true);
  Value_ResultSetReal(result, hit != -1 ? 1 : 0);
}
BW_COLLISION_BUILTIN(position_empty) {
  (void)other, (void)argc;
  // The query says whether the position is occupied, and the script wants to know whether it is
  // empty, so the two answers are swapped.
  Value_ResultSetReal(result, Collision_PositionOccupied(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1),
                                                    Instance_GetCollisionTree(self), -3)
                             ? 0
                             : 1);
}

#undef BW_COLLISION_BUILTIN

}  // namespace
}  // namespace bw

RValue bw::Collision_EllipseTarget(CInstance* self, float x1, float y1, float x2, float y2,
                                           const RValue& target, bool precise, bool notme) {
  RValue result;
  // The local is given its flags and an undefined kind before Single writes to it, so that the
  // result setters find a defined value there.
  result.flags = 0;
  bw::Value_InitUndefined(&result);
  bw::Single(result, bw::Make(bw::Shape::Ellipse, self, x1, y1, x2, y2, precise, notme),
              target, bw::kCollisionTestText);
  return result;
}

// dest must not be null. The built-ins look the list up and return early when it is missing, so no
// test is made here.
int32_t bw::Collision_EllipseTargetList(CInstance* self, float x1, float y1, float x2, float y2,
                                                const RValue& target, bool precise, bool notme,
                                                CDS_List* dest, bool ordered, float refX, float refY) {
  bw::GatherList found;
  bw::Run(bw::Make(bw::Shape::Ellipse, self, x1, y1, x2, y2, precise, notme), target, found.Get(),
           true, bw::kCollisionTestText);
  const int32_t count = found->Size();
  CollisionList_Transfer(found.Get(), dest, refX, refY, ordered);
  return count;
}

// Answers with a payload and not a script value, which lets instance_place make a reference of it
// while place_meeting and place_empty only compare it with -1.
int64_t bw::Instance_PlaceMeetingTarget(CInstance* self, float px, float py, const RValue& target) {
  // A number, an object or an instance (the common targets) goes straight to the placement query.
  const uint32_t kind = target.Kind();
  if (kind == KIND_REAL ||
      (kind == KIND_REF && (bw::RefType(target) == bw::kHandleObject || bw::RefType(target) == bw::kHandleInstance))) {
    const int32_t n = kind == KIND_REAL ? bw::Arg_GetInt32(&target, 0) : bw::CollisionRefIndex(target);
    CInstance* hit = bw::Instance_PlaceQuery(self, px, py, n, nullptr);
    return hit != nullptr ? bw::Payload(bw::kHandleInstance, hit->id) : -1;
  }
  // Arrays, tilemap references and references of other types are left for the general run, which
  // also does the reporting. Its null list and false for every end it at the first hit.
  const bw::CollisionQuery q = bw::Make(bw::Shape::Place, self, px, py, px, py, true, false);
  return bw::Run(q, target, nullptr, false, bw::kCollisionTestText);
}

void bw::CollisionList_Transfer(CDS_List* found, CDS_List* dest, float refX, float refY, bool ordered) {
  using namespace bw;
  // found is only read here. Emptying it is the work of the GatherList that owns it.
  const int32_t n = found->Size();
  if (n == 0) return;
  // Instance hits lie in the list as raw pointers and tilemap hits as references. The pointers are
  // followed here for the id, so the instances must still exist when the transfer runs.
  auto payloadOf = [](const RValue* v) {
    return v->Kind() == KIND_PTR
               ? bw::Payload(kHandleInstance, static_cast<CInstance*>(v->ptr)->id)
               : v->i64;
  };
  auto append = [dest](int64_t payload) {
    RValue v{};
    bw::Value_InitRef(&v, static_cast<uint32_t>(static_cast<uint64_t>(payload) >> 32),
            static_cast<int32_t>(payload & 0xFFFFFFFF));
    dest->Add(&v);
  };
  if (!ordered) {
    for (int32_t i = 0; i < n; ++i) append(payloadOf(found->GetItem(i)));
    return;
  }
  struct Entry {
    int64_t payload;
    double distance;
  };
  // Each distance is worked out once and kept beside its payload, so the comparisons in the sort
  // need not look up instances or tilemaps again.
  std::vector<Entry> entries;
  entries.reserve(n);
  for (int32_t i = 0; i < n; ++i) {
    const RValue* v = found->GetItem(i);
    // A hit whose position cannot be found keeps the reference point itself, which gives it
    // distance 0 and puts it among the nearest.
    double px = refX, py = refY;
    if (v->Kind() == KIND_PTR) {
      const CInstance* inst = static_cast<const CInstance*>(v->ptr);
      px = inst->x;
      py = inst->y;
    } else if (const TilemapElement* t = Tilemap_Find(bw::CollisionRefIndex(*v), true); t != nullptr && t->cells != nullptr) {
      px = t->x;
      py = t->y;
    }
    // The squared distance sorts the same way as the distance and needs no root: offsets 3 and 4
    // give 25, ahead of 5 and 5 with 50.
    const double dx = px - refX, dy = py - refY;
    entries.push_back({payloadOf(v), dx * dx + dy * dy});
  }
  // std::sort is not stable, so hits at equal distance may come out in any order.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.distance < b.distance; });
  for (const Entry& e : entries) append(e.payload);
}

namespace bw {

// The built-ins have internal linkage, so this registration is how they are reached from outside.
// The number is the argument count given to the registry and has to fit the indexes read:
// collision_circle_list reads up to args[7] and is entered with 8.
void Instance_CollisionBuiltinsRegister() {
  Function_Add("collision_point", F_collision_point, 5);
  Function_Add("collision_point_list", F_collision_point_list, 7);
  Function_Add("collision_rectangle", F_collision_rectangle, 7);
  Function_Add("collision_rectangle_list", F_collision_rectangle_list, 9);
  Function_Add("collision_circle", F_collision_circle, 6);
  Function_Add("collision_circle_list", F_collision_circle_list, 8);
  Function_Add("collision_ellipse", F_collision_ellipse, 7);
  Function_Add("collision_ellipse_list", F_collision_ellipse_list, 9);
  Function_Add("collision_line", F_collision_line, 7);
  Function_Add("collision_line_list", F_collision_line_list, 9);
  Function_Add("instance_place", F_instance_place, 3);
  Function_Add("instance_place_list", F_instance_place_list, 5);
  Function_Add("instance_position", F_instance_position, 3);
  Function_Add("instance_position_list", F_instance_position_list, 5);
  Function_Add("place_meeting", F_place_meeting, 3);
  Function_Add("place_free", F_place_free, 2);
  Function_Add("place_empty", F_place_empty, 2);
  Function_Add("place_snapped", F_place_snapped, 2);
  Function_Add("position_meeting", F_position_meeting, 3);
  Function_Add("position_empty", F_position_empty, 2);
}

}  // namespace bw
