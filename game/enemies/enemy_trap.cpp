// `oEnemyTrap`, the invisible watcher that keeps a room's doors shut while its enemies live: each
// step outside a room scroll it lists the enemies whose boxes meet its rectangle, and once none of
// them counts for the fight and no death or hit effect is still playing there, it opens the
// closed doors of the room on screen and removes itself.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::enemy_trap {

BW_VAR(EnemyList);
BW_VAR(X2);
BW_VAR(Y2);
BW_VAR(CurrentRoomIndex);
BW_VAR(RoomTransition);
BW_VAR(RoomIndex);
BW_VAR(Status);
BW_VAR(Open);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(object_index);

BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(collision_rectangle_list);
BW_FUNCTION(collision_rectangle);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(Enemy_GoodForSpecialAttack);

namespace {
constexpr int oEnemyDestroy = 80;  // the death effect
constexpr int oKnockBackShard = 152;
constexpr int oHitEffect = 252;
constexpr double kNoOne = -4;
}  // namespace

BW_OBJECT_EVENT(oEnemyTrap, Create, 0) { Self(EnemyList) = Call(ds_list_create); }

BW_OBJECT_EVENT(oEnemyTrap, Step, 0) {
  const Value room = Global(CurrentRoomIndex).Get();
  if (Member(asset::oCamera, RoomTransition) != 0) return;
  const Value list = Self(EnemyList).Get();
  Call(ds_list_clear, list);
  const Value x1 = Self(x).Get(), y1 = Self(y).Get(), x2 = Self(X2).Get(), y2 = Self(Y2).Get();
  const int n = Call(collision_rectangle_list, x1, y1, x2, y2, asset::oEnemy, false, true, list, false).Int();
  bool effectsPlaying = false;
  for (int object : {oEnemyDestroy, oKnockBackShard, oHitEffect})
    if (Call(collision_rectangle, x1, y1, x2, y2, object, false, true) != kNoOne) effectsPlaying = true;
  bool clear = true;
  for (int i = 0; i < n && clear; ++i) {
    const Value enemy = Call(ds_list_find_value, list, i);
    if (enemy != kNoOne && Call(Enemy_GoodForSpecialAttack, Member(enemy, object_index).Get()).Truthy()) clear = false;
  }
  if (!clear || effectsPlaying) return;
  for (With door(*this, Value(asset::oDoor)); door.Next();)
    if (Self(RoomIndex) == room && Self(Status) == 1) Self(Open) = true;
  Call(instance_destroy, Self(id).Get());
}

BW_OBJECT_EVENT(oEnemyTrap, Draw, 0) {}

BW_OBJECT_EVENT(oEnemyTrap, CleanUp, 0) { Call(ds_list_destroy, Self(EnemyList).Get()); }

}  // namespace bw::game::enemy_trap
