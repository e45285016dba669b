// `__Boss_Rovozaz`: where a sand worm surfaces, how long it stays under, one section's flight (its
// height read off the worm's path as a climb rate, its dive back into the sand and the next
// surfacing that the tail's dive schedules), and the bursting of a beaten worm, tail end first.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::rovozaz_scripts {

BW_VAR(CurrentRoom);
BW_VAR(ID);
BW_VAR(Path);
BW_VAR(Time);
BW_VAR(z);
BW_VAR(vz);
BW_VAR(DirtSplashInst);
BW_VAR(SectionInstList);
BW_VAR(SectionDestroyDelay);
BW_VAR(FloorLevel);
BW_VAR(StatsToAdd);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(irandom);
BW_FUNCTION(irandom_range);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(path_get_y);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(Curse_CheckTask);
BW_FUNCTION(Rovozaz_SpawnDelay);
BW_FUNCTION(Rovozaz_Spawn);
BW_FUNCTION(Rovozaz_Update);
BW_FUNCTION(Rovozaz_SectionDestroy);
BW_VAR_AS(Rovozaz_Spawn_global, "Rovozaz_Spawn");
BW_VAR_AS(Rovozaz_SpawnDelay_global, "Rovozaz_SpawnDelay");
BW_VAR_AS(Rovozaz_Update_global, "Rovozaz_Update");
BW_VAR_AS(Rovozaz_SectionDestroy_global, "Rovozaz_SectionDestroy");

namespace {

constexpr int oBoss_Rovozaz_C = 29, oBoss_Rovozaz_Dirt1 = 30, oBoss_Rovozaz_DirtSplash = 32, oBoss_Rovozaz_Tail = 34,
              oBoss_Rovozaz = 35, oExplosion_Large = 132;
constexpr int kEnemyKilled = 0;

// Each path's climb profile: the divisor of its y and the path position gained a step.
struct Flight {
  double divisor, step;
};
constexpr Flight kFlights[] = {{45, 0.0075}, {85, 0.0065}, {40, 0.015}};

}  // namespace

// The asset's global code, run once at game start: it only declares its four functions as
// globals, in this order.
BW_GLOBAL_SCRIPT(__Boss_Rovozaz) {
  Global(Rovozaz_Spawn_global) = FunctionValue(Rovozaz_Spawn);
  Global(Rovozaz_SpawnDelay_global) = FunctionValue(Rovozaz_SpawnDelay);
  Global(Rovozaz_Update_global) = FunctionValue(Rovozaz_Update);
  Global(Rovozaz_SectionDestroy_global) = FunctionValue(Rovozaz_SectionDestroy);
}

// (n): a dirt mound where worm n breaks out, at least 64 pixels inside every wall of the room.
BW_SCRIPT(Rovozaz_Spawn) {
  const Value room = Global(CurrentRoom);
  const Value x0 = Member(room, x) + 64 + Call(irandom, Member(room, width) - 128);
  const Value y0 = Member(room, y) + 64 + Call(irandom, Member(room, height) - 128);
  const Value dirt = Call(instance_create_layer, x0, y0, "Objs_Upper", oBoss_Rovozaz_Dirt1);
  Member(dirt, ID) = Arg(0);
}

BW_SCRIPT(Rovozaz_SpawnDelay) { Return(Call(irandom_range, 30, 60)); }

BW_SCRIPT(Rovozaz_Update) {
  for (int k = 0; k < 3; ++k) {
    if (Self(Path) != Value::Asset(ASSET_PATH, k)) continue;
    Self(vz) = Call(path_get_y, Self(Path).Get(), Self(Time).Get()) / kFlights[k].divisor;
    Self(Time) = Self(Time) + kFlights[k].step;
    break;
  }
  Self(z) = Self(z) + Self(vz);
  if (!(Self(vz) < 0 && Self(z) <= 8)) return;
  Call(instance_destroy, Self(id).Get());
  const Value controller(oBoss_Rovozaz_C);
  const int worm = Self(ID).Int();
  if (Self(object_index) == oBoss_Rovozaz) {
    const Value splash =
        Call(instance_create_layer, Self(x).Get(), Self(y).Get(), "ObjsFloor_Upper", oBoss_Rovozaz_DirtSplash);
    Member(controller, DirtSplashInst)[worm] = splash;
  } else if (Self(object_index) == oBoss_Rovozaz_Tail) {
    Call(instance_destroy, Member(controller, DirtSplashInst)[worm].Get());
    Member(controller, alarm)[worm] = Call(Rovozaz_SpawnDelay);
  }
}

// (n), on the controller: the last section of beaten worm n bursts; the head's burst counts the kill.
BW_SCRIPT(Rovozaz_SectionDestroy) {
  const int worm = Arg(0).Int();
  const Value list = Self(SectionInstList)[worm];
  const int last = Call(ds_list_size, list).Int() - 1;
  const Value section = Call(ds_list_find_value, list, last);
  Value init = NewStruct();
  Member(init, FloorLevel) = Self(FloorLevel).Get();
  Call(instance_create_layer, Member(section, x).Get(), Member(section, y).Get(), "ObjsHighest", oExplosion_Large, init);
  if (last > 0) {
    Call(ds_list_delete, list, last);
    Self(alarm)[7 + worm] = Self(SectionDestroyDelay).Get();
  } else {
    Call(Curse_CheckTask, kEnemyKilled);
    Global(StatsToAdd)[3] = Global(StatsToAdd)[3].Get() + Value(1);
  }
  Call(instance_destroy, section);
}

}  // namespace bw::game::rovozaz_scripts
