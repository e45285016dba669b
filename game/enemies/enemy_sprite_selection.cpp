// Which sprite an enemy shows in a state: one constant table per state that changes a look, keyed
// by the enemy's object, each entry a rule (one sprite, one of four by facing, two sets of four,
// the facing towards the hero, the instance's own four sprites, a frame by facing, or the Keese's
// sprites found by name). A state, object or facing the tables do not hold leaves the look as is.

#include <cstdint>

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::enemy_sprite_selection {

BW_VAR(Dir);
BW_VAR(Type);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Sprite_Left);
BW_VAR(Sprite_Right);
BW_VAR(Sprite_Up);
BW_VAR(Sprite_Down);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(Keese_GetSpriteStr);
BW_FUNCTION(asset_get_index);

namespace {

enum class Rule : uint8_t {
  Fixed,           // s[0]
  ByDir,           // s[0..3] left / right / up / down
  ByDirTypeSets,   // s[0..3] when Type is 0, s[4..7] otherwise
  ByDirLevelSets,  // s[0..3] on dungeon level 4, s[4..7] on the others
  TowardsHero,     // s[0..3], by the direction towards the hero
  OwnVariables,    // Sprite_Left / _Right / _Up / _Down
  FrameByDir,      // sprite s[0], frame s[1..4] left / right / up / down
  FrameDirMinus1,  // sprite s[0], frame Dir - 1 whatever Dir is
  Named,           // "sEnemy_" + Keese_GetSpriteStr() + the state's suffix
};

struct Entry {
  int16_t object;
  Rule rule;
  int16_t s[8];
};

struct StateTable {
  int state;
  const Entry* entries;
  int count;
};

constexpr Entry kState0[] = {
    {81, Rule::Fixed, {158}}, {85, Rule::Fixed, {131}}, {97, Rule::Fixed, {131}},
    {101, Rule::Fixed, {131}}, {129, Rule::Fixed, {332}},
};
constexpr Entry kState1[] = {
    {79, Rule::Fixed, {154}},  {97, Rule::Fixed, {213}},  {81, Rule::Fixed, {158}},
    {85, Rule::Fixed, {169}},  {101, Rule::Fixed, {219}},
    {124, Rule::ByDirTypeSets, {309, 310, 311, 308, 313, 314, 315, 312}},
};
constexpr Entry kState2[] = {
    {74, Rule::ByDir, {142, 143, 144, 141}},  {75, Rule::Fixed, {147}},
    {87, Rule::FrameByDir, {181, 2, 3, 1, 0}}, {92, Rule::ByDir, {196, 197, 198, 195}},
    {94, Rule::Fixed, {200}},                 {95, Rule::Named, {}},
    {96, Rule::ByDir, {210, 211, 212, 209}},  {106, Rule::OwnVariables, {}},
    {108, Rule::Fixed, {248}},                {112, Rule::ByDir, {253, 254, 255, 252}},
    {116, Rule::FrameDirMinus1, {273}},       {120, Rule::ByDir, {298, 299, 300, 297}},
    {119, Rule::ByDir, {302, 303, 304, 301}}, {122, Rule::Fixed, {306}},
    {125, Rule::ByDir, {317, 318, 322, 316}},
};
constexpr Entry kState3[] = {
    {70, Rule::Fixed, {135}},
    {39, Rule::Fixed, {80}},
    {74, Rule::ByDir, {142, 143, 144, 141}},
    {75, Rule::Fixed, {147}},
    {81, Rule::ByDir, {160, 161, 162, 159}},
    {85, Rule::Fixed, {170}},
    {86, Rule::ByDir, {172, 174, 175, 171}},
    {87, Rule::ByDir, {177, 180, 182, 176}},
    {91, Rule::ByDir, {188, 189, 190, 187}},
    {92, Rule::ByDir, {196, 197, 198, 195}},
    {94, Rule::Fixed, {201}},
    {95, Rule::Named, {}},
    {96, Rule::ByDir, {210, 211, 212, 209}},
    {101, Rule::Fixed, {220}},
    {104, Rule::Fixed, {232}},
    {106, Rule::OwnVariables, {}},
    {112, Rule::ByDir, {257, 258, 259, 256}},
    {115, Rule::ByDirLevelSets, {269, 270, 271, 268, 265, 266, 267, 264}},
    {116, Rule::ByDir, {274, 275, 276, 276}},
    {117, Rule::ByDir, {287, 285, 287, 285}},
    {120, Rule::ByDir, {298, 299, 300, 297}},
    {118, Rule::ByDir, {289, 290, 291, 288}},
    {119, Rule::ByDir, {302, 303, 304, 301}},
    {125, Rule::ByDir, {317, 318, 322, 316}},
    {128, Rule::TowardsHero, {329, 330, 331, 328}},
    {129, Rule::Fixed, {333}},
};
constexpr Entry kState4[] = {
    {92, Rule::ByDir, {196, 197, 198, 195}},
    {115, Rule::ByDirLevelSets, {269, 270, 271, 268, 265, 266, 267, 264}},
    {120, Rule::ByDir, {298, 299, 300, 297}},
    {118, Rule::ByDir, {289, 290, 291, 288}},
    {121, Rule::ByDir, {302, 303, 304, 301}},
};
constexpr Entry kState5[] = {
    {74, Rule::ByDir, {142, 143, 144, 141}}, {85, Rule::Fixed, {167}}, {97, Rule::Fixed, {215}},
    {108, Rule::Fixed, {248}},               {116, Rule::FrameByDir, {272, 1, 2, 0, 0}},
    {122, Rule::Fixed, {305}},               {129, Rule::Fixed, {333}},
};
constexpr Entry kState7[] = {
    {79, Rule::Fixed, {155}},
    {92, Rule::ByDir, {192, 193, 194, 191}},
    {96, Rule::ByDir, {206, 207, 208, 205}},
    {106, Rule::OwnVariables, {}},
    {108, Rule::Fixed, {242}},
    {116, Rule::FrameDirMinus1, {273}},
    {119, Rule::ByDir, {302, 303, 304, 301}},
    {125, Rule::ByDir, {317, 318, 322, 316}},
    {128, Rule::TowardsHero, {324, 325, 331, 323}},
};
constexpr Entry kState8[] = {
    {79, Rule::Fixed, {154}}, {81, Rule::Fixed, {158}}, {85, Rule::Fixed, {168}}, {101, Rule::Fixed, {218}},
};
constexpr Entry kState14[] = {{70, Rule::Fixed, {134}}, {75, Rule::Fixed, {146}}};
constexpr Entry kState17[] = {{70, Rule::Fixed, {135}}, {75, Rule::Fixed, {147}}};

template <int N>
constexpr StateTable Table(int state, const Entry (&entries)[N]) {
  return {state, entries, N};
}
constexpr StateTable kStates[] = {
    Table(0, kState0), Table(1, kState1), Table(2, kState2), Table(3, kState3),   Table(4, kState4),
    Table(5, kState5), Table(7, kState7), Table(8, kState8), Table(14, kState14), Table(17, kState17),
};

// The slot (0 left, 1 right, 2 up, 3 down) for a facing, tested in the order left, right, up,
// down; -1 for a value outside 1 to 4.
int DirSlot(const Value& dir) {
  if (dir == 3) return 0;
  if (dir == 4) return 1;
  if (dir == 1) return 2;
  if (dir == 2) return 3;
  return -1;
}

Value Sprite(int32_t index) { return Value::Asset(ASSET_SPRITE, index); }

void Apply(ScriptFrame& f, const Entry& e, int state) {
  switch (e.rule) {
    case Rule::Fixed: f.Self(sprite_index) = Sprite(e.s[0]); return;
    case Rule::ByDir:
    case Rule::TowardsHero: {
      const int slot = DirSlot(e.rule == Rule::ByDir ? f.Self(Dir).Get() : f.Call(DirFaceTavin));
      if (slot >= 0) f.Self(sprite_index) = Sprite(e.s[slot]);
      return;
    }
    case Rule::ByDirTypeSets:
    case Rule::ByDirLevelSets: {
      const int slot = DirSlot(f.Self(Dir).Get());
      if (slot < 0) return;
      const bool first = e.rule == Rule::ByDirTypeSets ? f.Self(Type) == 0
                                                       : f.Member(f.Global(Level).Get(), Index) == 4;
      f.Self(sprite_index) = Sprite(e.s[first ? slot : slot + 4]);
      return;
    }
    case Rule::OwnVariables: {
      static VariableName* const own[] = {&Sprite_Left, &Sprite_Right, &Sprite_Up, &Sprite_Down};
      const int slot = DirSlot(f.Self(Dir).Get());
      if (slot >= 0) f.Self(sprite_index) = f.Self(*own[slot]).Get();
      return;
    }
    case Rule::FrameByDir: {
      f.Self(sprite_index) = Sprite(e.s[0]);
      const int slot = DirSlot(f.Self(Dir).Get());
      if (slot >= 0) f.Self(image_index) = e.s[1 + slot];
      return;
    }
    case Rule::FrameDirMinus1:
      f.Self(sprite_index) = Sprite(e.s[0]);
      f.Self(image_index) = f.Self(Dir) - 1;
      return;
    case Rule::Named:
      f.Self(sprite_index) = f.Call(asset_get_index, Value("sEnemy_") + f.Call(Keese_GetSpriteStr) +
                                                         Value(state == 2 ? "_Standing" : "_Flying"));
      return;
  }
}

}  // namespace

// (state): the look of that state for the instance's object and facing.
BW_SCRIPT(Enemy_UpdateSprite) {
  const Value requested = Arg(0);
  for (const StateTable& t : kStates) {
    if (!(requested == t.state)) continue;
    const int32_t object = Self(object_index).Int();
    for (int i = 0; i < t.count; ++i) {
      if (t.entries[i].object == object) {
        Apply(*this, t.entries[i], t.state);
        return;
      }
    }
    return;
  }
}

}  // namespace bw::game::enemy_sprite_selection
