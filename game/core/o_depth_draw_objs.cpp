// `oDepthDrawObjs`: draws the moving objects of the layer it is on in order of their base line,
// so what stands lower on the screen covers what stands behind it. One instance serves each of
// the five object layers. The collected objects are invisible to the runner's own drawing;
// `event_perform` runs their Draw events whether they are visible or not.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

#include "runner/value/heap/member_slots.h"

namespace bw::game::o_depth_draw_objs {

using asset::oTavin;

BW_VAR(ObjGrid);
BW_VAR(ObjTypeList);
BW_VAR(ObjTypes);
BW_VAR(ObjectCount);
BW_VAR(Draw);
BW_VAR(State);
BW_VAR(y_base);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(y);

BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_resize);
BW_FUNCTION(ds_grid_clear);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_get);
BW_FUNCTION(ds_grid_sort);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(event_perform);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(ds_list_destroy);

BW_OBJECT_EVENT(oDepthDrawObjs, Create, 0) {
  Self(ObjGrid) = Call(ds_grid_create, 2, 1);
  Self(ObjTypeList) = Call(ds_list_create);
  // The hero, the enemy parent (so every enemy), and the other drawn-in-depth objects.
  Call(ds_list_add, Self(ObjTypeList), 218, 130, 212, 19, 279, 147, 14, 238, 68, 360);
  Self(ObjTypes) = Call(ds_list_size, Self(ObjTypeList));
  Self(ObjectCount) = 0;
  Self(Draw) = true;
}

// An instance with a height sorts by where it stands (y_base), not where it is drawn. The test
// is the variable's slot by its bound id: this runs for every collected instance every frame.
Value SortKey(RoutineFrame& f) {
  const RValue* slot = Value_MemberForRead(Value_AsObject(f.self), y_base.Id(), y_base.Site());
  if (slot != nullptr && slot->Kind() != KIND_UNSET) return f.Self(y_base);
  return f.Self(y);
}

// Pre-Draw: the collection is rebuilt from scratch every frame.
BW_OBJECT_EVENT(oDepthDrawObjs, Draw, 76) {
  Self(ObjectCount) = 0;
  Call(ds_grid_resize, Self(ObjGrid), 2, 1);
  Call(ds_grid_clear, Self(ObjGrid), -1);
  const int32_t types = Self(ObjTypes).Int();
  for (int32_t i = 0; i < types; ++i) {
    const Value object = Call(ds_list_find_value, Self(ObjTypeList), i);
    for (With w(*this, object); w.Next();) {
      if (Self(layer) != Other(layer)) continue;
      Other(ObjectCount) += 1;
      const Value row = Other(ObjectCount) - 1;
      Call(ds_grid_resize, Other(ObjGrid), 2, Other(ObjectCount));
      Call(ds_grid_set, Other(ObjGrid), 0, row, Self(id));
      Call(ds_grid_set, Other(ObjGrid), 1, row, SortKey(*this));
    }
  }
  if (Self(ObjectCount) > 0) Call(ds_grid_sort, Self(ObjGrid), 1, true);
  // Nothing is drawn while the hero is dead.
  Self(Draw) = Member(oTavin, State) != 4;
}

BW_OBJECT_EVENT(oDepthDrawObjs, Draw, 0) {
  if (!Self(Draw).Truthy()) return;
  const int32_t count = Self(ObjectCount).Int();
  for (int32_t i = 0; i < count; ++i) {
    for (With w(*this, Call(ds_grid_get, Self(ObjGrid), 0, i)); w.Next();) Call(event_perform, 8, 0);
  }
}

// The grid and the list live as long as the instance: leaving the dungeon room would otherwise
// leave five of each behind on every visit.
BW_OBJECT_EVENT(oDepthDrawObjs, CleanUp, 0) {
  Call(ds_grid_destroy, Self(ObjGrid));
  Call(ds_list_destroy, Self(ObjTypeList));
}

}  // namespace bw::game::o_depth_draw_objs
