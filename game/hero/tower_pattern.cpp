// The two spawners the large fire and ice effects are made of. Where an orb breaks, the pattern
// lays seven fixed figures on a 9 x 9 grid of 16-pixel cells around itself, one every five steps,
// a column of its TowerObj in each marked cell. On the hero, a medallion's spiral lays twenty fire
// columns on a widening spiral, one every six steps. Both keep counting through the pause and go
// in the step of their last placement.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::tower_pattern {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_VAR(TowerObj);
BW_VAR(Pattern);
BW_VAR(Patterns);
BW_VAR(PatternW);
BW_VAR(PatternH);
BW_VAR(PatternStartX);
BW_VAR(PatternStartY);
BW_VAR(PatternIndex);
BW_VAR(PatternDelay);
BW_VAR(Explosions);
BW_VAR(Angle);
BW_VAR(Radius);
BW_VAR(Dir);
BW_VAR(CenterX);
BW_VAR(CenterY);

BW_FUNCTION(array_length);
BW_FUNCTION(floor);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(audio_play_sound);

namespace {

constexpr int32_t kSpiralSound = 137;

// Row 0 at the top, "X" a column.
constexpr const char* kPatterns[7][9] = {
    {".........", ".........", ".........", ".........", "....X....", ".........", ".........", ".........", "........."},
    {".........", ".........", ".........", "....X....", "...X.X...", "....X....", ".........", ".........", "........."},
    {".........", ".........", "....X....", "...X.X...", "..X.X.X..", "...X.X...", "....X....", ".........", "........."},
    {".........", "....X....", "..X...X..", "....X....", ".X.X.X.X.", "....X....", "..X...X..", "....X....", "........."},
    {".........", "..X.X.X..", ".X.X.X.X.", "..X...X..", "X...X...X", "..X...X..", ".X.X.X.X.", "..X...X..", "....X...."},
    {".........", "..X...X..", ".........", "X..X.X..X", ".........", "...X.X...", "X.......X", ".........", "..X...X.."},
    {".........", "..X.X.X..", ".X.....X.", ".........", ".X.....X.", ".........", ".X.....X.", "..X...X..", "....X...."},
};

}  // namespace

BW_OBJECT_EVENT(oFireIceTower, Create, 0) {
  Value patterns = Array({});
  for (int p = 0; p < 7; ++p) {
    Value rows = Array({});
    for (int j = 0; j < 9; ++j) {
      Value row = Array({});
      for (int i = 0; i < 9; ++i) row.Set(i, Value(kPatterns[p][j][i] == 'X' ? 1 : 0));
      rows.Set(j, row);
    }
    patterns.Set(p, rows);
  }
  Self(Pattern) = patterns;
  Self(PatternIndex) = 0;
  Self(Patterns) = Call(array_length, patterns);
  Self(PatternW) = Call(array_length, patterns[0][0]);
  Self(PatternH) = Call(array_length, patterns[0]);
  Self(PatternStartX) = Self(x).Get() - Call(floor, Self(PatternW).Get() / Value(2)) * Value(16);
  Self(PatternStartY) = Self(y).Get() - Call(floor, Self(PatternH).Get() / Value(2)) * Value(16);
  Self(PatternDelay) = 5;
  Self(alarm)[0] = 1;
}

BW_OBJECT_EVENT(oFireIceTower, Alarm, 0) {
  const Value pattern = Self(Pattern)[Self(PatternIndex).Get().Int()].Get();
  const int32_t w = int32_t(Self(PatternW).Get().Int()), h = int32_t(Self(PatternH).Get().Int());
  const Value sx = Self(PatternStartX), sy = Self(PatternStartY), tower = Self(TowerObj);
  for (int32_t j = 0; j < h; ++j)
    for (int32_t i = 0; i < w; ++i)
      if (pattern[j][i] == 1)
        Call(instance_create_layer, sx + Value(double(i * 16)), sy + Value(double(j * 16)), "ObjsHighest", tower);
  Self(PatternIndex) += Value(1);
  Self(alarm)[0] = Self(PatternDelay).Get();
  if (Self(PatternIndex).Get() >= Self(Patterns).Get()) Call(instance_destroy);
}

BW_OBJECT_EVENT(oFireTower_MultiExplosion, Create, 0) {
  Self(Explosions) = 20;
  Self(Angle) = 270;
  Self(Radius) = 32;
  Self(Dir) = -1;
  Self(CenterX) = Self(x).Get();
  Self(CenterY) = Self(y).Get();
  Self(alarm)[0] = 1;
  Call(audio_play_sound, Value::Asset(ASSET_SOUND, kSpiralSound), 1, false);
}

BW_OBJECT_EVENT(oFireTower_MultiExplosion, Alarm, 0) {
  const Value radius = Self(Radius), angle = Self(Angle);
  Call(instance_create_layer, Self(CenterX).Get() + Call(lengthdir_x, radius, angle),
       Self(CenterY).Get() + Call(lengthdir_y, radius, angle), "ObjsHighest", asset::oFireTower);
  Self(Angle) = angle + Value(28.43) * Self(Dir).Get();
  if (Self(Angle).Get() >= 360) Self(Angle) -= Value(360);
  if (Self(Angle).Get() < 0) Self(Angle) += Value(360);
  Self(Radius) += Value(3);
  Self(Explosions) -= Value(1);
  if (Self(Explosions) != 0)
    Self(alarm)[0] = 6;
  else
    Call(instance_destroy);
}

}  // namespace bw::game::tower_pattern
