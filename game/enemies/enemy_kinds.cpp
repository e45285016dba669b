// What the spawner, the trap, the hit handling and the drop rules ask about enemy objects: fixed
// lists of object numbers, the ground shadow every standing enemy draws, and the origin code a
// drop carries by the enemy's size class.

#include <initializer_list>

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::enemy_kinds {

// Sorts enemies by object number, so a new enemy object gets false from each list until its number
// is added. The broader questions are built from the narrower ones through script calls, which
// means a change to one list also changes the answers that rest on it. The size code and the
// shadow stand apart from these lists.
BW_BUILTIN_VAR(x);
BW_VAR(y_base);

BW_FUNCTION(Enemy_IsWall);
BW_FUNCTION(Enemy_IsUnderground);
BW_FUNCTION(Enemy_CanBeHidden);
BW_FUNCTION(Enemy_IsInvincible);
BW_FUNCTION(Enemy_IsObstacle);
BW_FUNCTION(Enemy_CanFly);
BW_FUNCTION(Enemy_GoodForSpecialAttack);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(array_create);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);

constexpr int sprShadow = 648;

namespace {
bool EnemyKindIn(const Value& obj, std::initializer_list<int> objects) {
  for (int o : objects)
    if (obj == o) return true;
  return false;
}
}  // namespace

BW_SCRIPT(Enemy_IsWall) { Return(EnemyKindIn(Arg(0), {72, 76, 103})); }
BW_SCRIPT(Enemy_IsUnderground) { Return(EnemyKindIn(Arg(0), {79, 85, 101})); }
// Underground enemies count as hideable without being listed again here; 124 and 129 are the
// additions.
BW_SCRIPT(Enemy_CanBeHidden) {
  if (Call(Enemy_IsUnderground, Arg(0)).Truthy()) {
    Return(true);
    return;
  }
  Return(EnemyKindIn(Arg(0), {124, 129}));
}
BW_SCRIPT(Enemy_IsInvincible) { Return(EnemyKindIn(Arg(0), {73, 97, 123})); }
BW_SCRIPT(Enemy_IsObstacle) { Return(EnemyKindIn(Arg(0), {88, 89, 105, 113})); }
BW_SCRIPT(Enemy_CanJump) { Return(EnemyKindIn(Arg(0), {114, 116, 122})); }
BW_SCRIPT(Enemy_CanFly) { Return(EnemyKindIn(Arg(0), {95, 100, 110, 128})); }
// LandHit asks this to scale the hero's spin damage by 1.5 for these objects instead of 2.
BW_SCRIPT(Enemy_IsBoss) { Return(EnemyKindIn(Arg(0), {27, 28, 34, 35, 36, 37, 38, 39})); }

// True only when all four tests fail. Object 79 is underground, hence hideable, hence refused;
// boss 27 is in none of these lists and passes.
BW_SCRIPT(Enemy_GoodForSpecialAttack) {
  const Value obj = Arg(0);
  Return(!(Call(Enemy_IsWall, obj).Truthy() || Call(Enemy_CanBeHidden, obj).Truthy() ||
           Call(Enemy_IsInvincible, obj).Truthy() || Call(Enemy_IsObstacle, obj).Truthy()));
}

BW_SCRIPT(Enemy_GoodForTrap) {
  const Value obj = Arg(0);
  // These four are refused outright although they would pass the tests below. Object 95 passes the
  // special attack test but is refused because it flies.
  if (EnemyKindIn(obj, {75, 94, 112, 115})) {
    Return(false);
    return;
  }
  Return(Call(Enemy_GoodForSpecialAttack, obj).Truthy() && !Call(Enemy_CanFly, obj).Truthy());
}

BW_SCRIPT(ItemFromEnemySize) {
  const Value size = Arg(0);
  for (int s = 0; s <= 3; ++s)
    if (size == s) {
      // Sizes 0 to 3 map to 16 to 19, so size 2 gives 18; other values give undefined.
      Return(16 + s);
      return;
    }
  Return(Value());
}

BW_SCRIPT(Enemy_DrawShadow) {
  Value sprite = Arg(0);
  Value alpha = Arg(1);
  // Callers may leave out either argument and get the standard shadow at full alpha.
  if (sprite.IsUndefined()) sprite = Value::Asset(ASSET_SPRITE, sprShadow);
  if (alpha.IsUndefined()) alpha = 1;
  Call(PixelRender_Dim, true, false, false, -4, 0, false, Call(array_create, 0), Value(), alpha);
  Call(draw_sprite, sprite, 0, Self(x).Get(), Self(y_base).Get());
  // Ends the shader so that later drawing is not affected by it.
  Call(shader_reset);
}

}  // namespace bw::game::enemy_kinds
