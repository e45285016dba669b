// The enemy balance data, built once by INIT: sword hits to kill by attack points and energy
// index (row 0 repeats row 1 and is the energy scale; index 14 cannot be worn down), the damage of
// one sword hit, each enemy object's record (energy, attack, carried items, pack cost, what each
// hero weapon class does to it, placement weight per level) and the knock-back colour cycle.

#include "game/core/routine.h"

namespace bw::game::enemy_data {

// Turns the constant tables below into the globals that the game reads while it runs.
// Enemies_InitData first writes the hits to kill, derives the sword damage from them, and only
// then fills row 0 of both from row 1. It next hands each enemy row to EnemyDataInit, which files
// a record under the enemy's object index, and ends with the knock-back colours. An enemy's energy
// index ties the parts together: it is stored in the record and selects the column in both sword
// tables.
BW_FUNCTION(array_create);
BW_FUNCTION(array_push);
BW_FUNCTION(array_length);
BW_FUNCTION(is_array);
BW_FUNCTION(EnemyDataInit);

// Indexed by attack points, 0 to 8, then by energy index, 0 to 14. TavinSwordDamage has the same
// shape, so one pair of indices fits both.
BW_VAR(EnemyHitsToKill);
BW_VAR(TavinSwordDamage);
// Indexed by object index, with gaps: an object that has no row in kEnemies gets no record, so a
// reader must know that its object is listed.
BW_VAR(EnemyData);
BW_VAR(KnockBackColors);
// Holds the length of KnockBackColors, 24 with the tints below; the two must change together.
BW_VAR(KnockBackColorFrames);
BW_VAR(EnergyIndex);
BW_VAR(Attack);
BW_VAR(SpecialItem);
BW_VAR(Item);
BW_VAR(PackPoints);
BW_VAR(TavinWeaponEffects);
BW_VAR(Levels);

namespace {

// The number of columns in both sword tables; an enemy's energyIndex must stay below it.
constexpr int kEnergyIndices = 15;
// Sizes the effect list in the rows and in the finished records. A row with fewer entries still
// compiles and its missing effects become the single code 0, so count them when editing.
constexpr int kWeaponClasses = 11;
// The length of the weight list, for level indices 0 to 12. Here too, a list that is too short is
// filled up with zeros without an error.
constexpr int kLevels = 13;

// Sword hits to kill at attack points 1 to 8.
constexpr double kHitsToKill[8][kEnergyIndices] = {
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 14, 18, 24, 999}, {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 13, 16, 22, 999},
    {1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 8, 12, 15, 20, 999},   {1, 1, 1, 2, 3, 3, 4, 5, 6, 7, 7, 10, 14, 18, 999},
    {1, 1, 1, 1, 2, 3, 3, 4, 5, 6, 6, 9, 13, 16, 999},    {1, 1, 1, 1, 2, 2, 3, 3, 4, 5, 5, 8, 12, 15, 999},
    {1, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 7, 11, 14, 999},    {1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 6, 10, 13, 999},
};

// A weapon effect: one code, or a pair whose element the hit handling picks per enemy.
struct Effect {
  // For a single code only first counts; second is then 0 and is not passed on.
  double first, second;
  // Needed because 0 is also a real second element: P(-10, 0) and E(-10) hold the same two numbers
  // and differ only in this flag.
  bool pair;
};
constexpr Effect E(double code) { return {code, 0, false}; }
constexpr Effect P(double first, double second) { return {first, second, true}; }

// One enemy's data as written in kEnemies. The values are matched to the fields by position and
// nearly all are doubles, so swapping two fields would shift their meaning without a compile
// error.
struct EnemyRow {
  // The key of the record in EnemyData. It must be unique, since a second row with the same object
  // would replace the first.
  int object;
  // energyIndex is a column number from 0 to 14, not an amount of energy: index 11 stands for 14
  // hits at attack 1. specialItem and item are 0 or 1 in all rows.
  double energyIndex, attack, specialItem, item, packPoints;
  // The position is the weapon class, so an entry can't be left out; a class without effect needs
  // its own E(0).
  Effect effects[kWeaponClasses];
  // The position is the level index. Object 104 has 4 at index 11 and 0 elsewhere; a row of zeros,
  // as for object 27, gives no weight on any level.
  double levels[kLevels];
};

// In the order the records are made.
constexpr EnemyRow kEnemies[] = {
    {27, 10, 1, 0, 0, 0, {P(-10, -1), E(-1), P(1.5, -1), E(-1), E(-1), P(2, 0), P(2, -1), P(2, -1), E(-1), P(2, -1), P(2, -1)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {35, 11, 2.25, 0, 0, 0, {E(-10), E(-1), E(1.5), E(-1), E(-1), E(0), E(2), E(2), E(-1), E(2), E(2)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {39, 12, 0, 0, 0, 0, {E(0.5), E(-1), E(-1), E(-1), E(-1), E(0), E(-1), E(-1), E(-1), E(-1), E(-1)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {36, 0, 0, 0, 0, 0, {E(0), E(-1), E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(0)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {37, 0, 0, 0, 0, 0, {E(0), E(-1), E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(0)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {38, 0, 0, 0, 0, 0, {E(0.5), E(-1), E(0.5), E(-1), E(-1), E(0), E(0.5), E(0.5), E(-1), E(0.5), E(0.5)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {24, 12, 1.75, 0, 0, 0, {P(-5, 0), E(-1), E(-1), E(-1), E(-1), P(4, 0), E(-1), E(-1), E(-1), E(-1), E(0)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {73, 0, 1, 0, 0, 5, {P(-10, 0), E(0), E(0), E(0), E(0), E(0), E(0), E(0), P(-10, 0), E(-8), E(-9)}, {0, 0, 0, 0, 0, 0, 0, 2, 1, 1, 0, 1, 1}},
    {74, 0, 0.75, 1, 1, 1, {E(-10), E(2), E(2), E(9), E(9), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 1, 0, 2, 1, 0, 0, 0, 0}},
    {93, 0, 1.25, 1, 1, 1, {E(-10), E(2), E(2), E(9), E(9), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 0}},
    {94, 0, 1.5, 1, 1, 3, {E(-10), E(2), E(2), E(9), E(9), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0}},
    {95, 0, 0.25, 0, 0, 3, {E(-10), E(2), E(2), E(9), E(9), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 1, 1, 2, 1, 0, 0, 2, 2, 0, 0, 0}},
    {99, 0, 0.75, 0, 0, 0, {E(-10), E(1), E(1), E(9), E(9), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {110, 0, 1, 0, 0, 3, {E(-10), E(2), E(2), E(9), E(9), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 2, 0, 0, 0, 2, 1, 0, 0, 2}},
    {112, 0, 0.25, 1, 1, 2, {E(-10), E(2), E(2), E(9), E(9), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 2, 1, 1, 2, 0, 0, 1, 0, 0, 0, 0}},
    {115, 1, 0.5, 1, 1, 3, {E(-10), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
    {70, 2, 1.25, 1, 1, 3, {P(-10, -5), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 2}},
    {129, 2, 1.25, 0, 1, 3, {P(-10, 0), P(2, 0), P(2, 0), P(-3, 0), P(-3, 0), P(4, 0), P(-6, 0), P(-7, 0), P(-10, 0), P(-8, 0), P(-9, 0)}, {0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0}},
    {75, 3, 1.25, 0, 1, 3, {P(-10, -5), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 1, 0}},
    {108, 3, 1.25, 0, 0, 3, {E(-10), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 2, 0, 1, 0, 0, 0, 0, 0}},
    {111, 3, 1.5, 1, 1, 3, {E(-10), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}},
    {116, 3, 1, 1, 1, 4, {E(-10), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}},
    {78, 4, 1.25, 1, 1, 3, {E(-10), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 2, 0, 1, 0, 0, 0, 0, 0}},
    {86, 4, 1.25, 1, 1, 4, {E(-10), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 2, 0, 0, 3, 0, 0, 0, 0, 0}},
    {91, 4, 1.5, 1, 1, 3, {P(-10, -2), E(-1), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0}},
    {96, 4, 1.75, 1, 1, 3, {E(-10), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 3, 1}},
    {101, 4, 1.75, 0, 1, 3, {P(-10, 0), P(2, -1), P(2, 0), P(-3, -1), P(-3, -1), P(4, 0), P(-6, -1), P(-7, 0), P(-10, 0), P(-8, 0), P(-9, 0)}, {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0}},
    {104, 4, 2, 1, 1, 3, {E(-10), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0}},
    {106, 4, 1.5, 1, 1, 3, {E(-10), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0}},
    {114, 4, 1.75, 1, 1, 3, {E(-10), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 3, 1}},
    {124, 4, 2.5, 0, 1, 3, {P(-10, 0), P(2, 0), P(9, 0), P(-3, 0), P(-3, 0), P(4, 0), P(-6, 0), P(-7, 0), P(-10, 0), P(-8, 0), P(-9, 0)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 2}},
    {90, 5, 2.25, 1, 1, 3, {E(-10), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}},
    {117, 5, 2, 1, 1, 4, {E(-10), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2}},
    {85, 5, 2, 0, 1, 5, {P(-10, 0), P(2, 0), P(2, 0), P(-3, 0), P(-3, 0), P(4, 0), P(-6, 0), P(-7, 0), P(-10, 0), P(-8, 0), P(-9, 0)}, {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0}},
    {87, 6, 2.5, 1, 1, 5, {E(-10), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0}},
    {128, 6, 2.25, 0, 0, 5, {E(-10), E(2), E(9), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1}},
    {125, 6, 2.75, 1, 1, 5, {E(-10), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}},
    {81, 7, 3, 1, 1, 6, {P(-10, -1), P(2, -1), P(4, -1), P(-3, -1), P(-3, -1), P(4, 0), P(-6, -1), P(-7, 0), P(-10, -1), P(-8, 0), P(-9, 0)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}},
    {122, 8, 3, 1, 1, 5, {E(-10), E(2), E(9), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2}},
    {69, 9, 3.5, 1, 1, 6, {P(-10, -1), P(2, -1), P(2, -1), E(-1), E(-1), P(4, 0), P(-6, -1), P(-7, 0), P(-10, -1), P(-8, 0), P(-9, 0)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}},
    {92, 9, 3.75, 1, 1, 6, {E(-10), E(-1), E(-1), E(-1), E(-1), E(0), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}},
    {72, 0, 2, 0, 0, 0, {E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(-8), E(0)}, {0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 0, 0, 4}},
    {76, 0, 0, 0, 0, 0, {P(-10, 0), E(0), E(0), E(0), E(0), E(0), E(-6), E(-7), P(-10, 0), E(-8), E(0)}, {0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1}},
    {89, 0, 0, 0, 0, 0, {E(0), E(0), E(0), E(0), E(0), E(0), P(-6, 0), P(-7, 0), E(0), E(0), E(0)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {88, 0, 0, 0, 0, 0, {E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(0)}, {0, 0, 0, 0, 1, 0, 0, 1, 1, 2, 0, 1, 1}},
    {97, 0, 0, 0, 0, 3, {E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(0)}, {0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0}},
    {103, 0, 0, 0, 0, 0, {P(-10, 0), E(0), E(0), E(0), E(0), E(0), E(-6), E(-7), P(-10, 0), E(-8), E(0)}, {0, 0, 0, 0, 0, 0, 0, 2, 1, 1, 0, 1, 1}},
    {113, 0, 2, 0, 0, 0, {E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(0), E(-8), E(0)}, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1}},
    {105, 0, 2, 0, 0, 0, {P(-10, 0), E(0), E(0), E(0), E(0), E(0), E(0), E(0), P(-10, 0), E(-8), E(0)}, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1}},
    {118, 0, 0, 1, 1, 4, {P(-10, -2), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 2, 3, 3, 2, 0, 0, 0, 0, 2, 0, 0, 5}},
    {120, 0, 0, 1, 1, 3, {E(-10), E(2), E(2), E(-3), E(-3), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 3, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {119, 0, 0, 1, 1, 6, {E(-10), E(2), E(2), E(-1), E(-1), E(4), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
    {77, 14, 0, 0, 0, 0, {E(-10), E(1), E(1), E(1), E(1), E(1), E(-6), E(-7), E(-10), E(-8), E(-9)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {84, 14, 0, 0, 0, 0, {E(-10), E(1), E(1), E(1), E(1), E(1), E(-1), E(-1), E(-10), E(0), E(0)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {123, 14, 2, 0, 0, 0, {E(-10), E(1), E(1), E(1), E(1), E(1), E(1), E(1), E(-10), E(1), E(1)}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

// A 12-step cycle written out twice, each tint held two steps.
constexpr double kKnockBackTints[24][3] = {
    {1, 0, 0},    {1, 0, 0},    {0, 1, 0},    {0, 1, 0},    {-3, -3, -3}, {-3, -3, -3},
    {0, 0, 1},    {0, 0, 1},    {-1, -1, -1}, {-1, -1, -1}, {-3, -3, -3}, {-3, -3, -3},
    {1, 0, 0},    {1, 0, 0},    {0, 1, 0},    {0, 1, 0},    {-3, -3, -3}, {-3, -3, -3},
    {0, 0, 1},    {0, 0, 1},    {-1, -1, -1}, {-1, -1, -1}, {-3, -3, -3}, {-3, -3, -3},
};

}  // namespace

// Takes no arguments and replaces the tables' contents, so running it again gives the same result.
// The order of the first three loops matters, as each reads what an earlier one wrote.
BW_SCRIPT(Enemies_InitData) {
  // Reserves row 0, which gets its numbers only after row 1 exists.
  Global(EnemyHitsToKill)[0] = Call(array_create, kEnergyIndices);
  for (int a = 1; a <= 8; ++a) {
    // Declared inside the loop so that each attack value starts with an empty row of its own.
    Value row;
    // Runs downwards so that the first write, at index 14, gives the array its full length. The
    // constant table starts at attack 1, hence a - 1.
    for (int e = kEnergyIndices - 1; e >= 0; --e) row.Set(e, kHitsToKill[a - 1][e]);
    Global(EnemyHitsToKill)[a] = row;
  }
  // Damage is the hits needed at attack 1 divided by the hits needed at this attack. At attack 8
  // and energy index 13 that is 24 / 13, about 1.85, so 13 hits take away exactly 24. Row 1 comes
  // out as 1 throughout, and no divisor is 0 because the smallest entry is 1.
  for (int a = 1; a <= 8; ++a) {
    Global(TavinSwordDamage)[a] = Call(array_create, kEnergyIndices);
    for (int e = 0; e < kEnergyIndices; ++e)
      Global(TavinSwordDamage)[a][e] = Global(EnemyHitsToKill)[1][e].Get() / Global(EnemyHitsToKill)[a][e].Get();
  }
  // Has to follow both loops above, since it copies their row 1. Energy index 10 gets 10 energy
  // and a damage of 1 per hit, so attack 0 behaves like attack 1.
  for (int e = 0; e < kEnergyIndices; ++e) {
    Global(EnemyHitsToKill)[0][e] = Global(EnemyHitsToKill)[1][e].Get();
    Global(TavinSwordDamage)[0][e] = Global(TavinSwordDamage)[1][e].Get();
  }
  for (const EnemyRow& r : kEnemies) {
    Value effects;
    for (int i = kWeaponClasses - 1; i >= 0; --i) {
      const Effect& f = r.effects[i];
      // A pair becomes a two-element array and a single code stays a plain number, so a reader
      // must tell the two apart. Object 27 gets [-10, -1] for class 0 and -1 for class 1.
      effects.Set(i, f.pair ? Array({f.first, f.second}) : Value(f.first));
    }
    Value levels;
    for (int i = kLevels - 1; i >= 0; --i) levels.Set(i, r.levels[i]);
    // The arguments are positional and must keep the order in which EnemyDataInit reads Arg(0) to
    // Arg(7).
    Call(EnemyDataInit, r.object, r.energyIndex, r.attack, r.specialItem, r.item, r.packPoints, effects, levels);
  }
  // Starts from an empty array because the tints are appended; without this a second run would
  // leave 48 entries instead of 24.
  Global(KnockBackColors) = Call(array_create, 0);
  for (const auto& t : kKnockBackTints) Call(array_push, Global(KnockBackColors).Get(), Array({t[0], t[1], t[2]}));
  const Value colors = Global(KnockBackColors);
  // Counts the finished array rather than repeating the number 24, and falls back to 0 if the
  // global holds no array.
  Global(KnockBackColorFrames) = Call(is_array, colors).Truthy() ? Call(array_length, colors) : Value(0);
}

// Files one enemy's record: object index, five plain values, then the effect and weight lists.
// Both lists are copied element by element into arrays of fixed length.
BW_SCRIPT(EnemyDataInit) {
  const int32_t object = Arg(0).Int();
  // A fresh struct replaces any earlier record of this object, so no old member survives.
  Global(EnemyData)[object] = NewStruct();
  // Refers to the struct just stored, so the writes below land in the global table; it must be
  // read after that assignment.
  const Value record = Global(EnemyData)[object];
  Member(record, EnergyIndex) = Arg(1);
  Member(record, Attack) = Arg(2);
  Member(record, SpecialItem) = Arg(3);
  Member(record, Item) = Arg(4);
  Member(record, PackPoints) = Arg(5);
  Member(record, TavinWeaponEffects) = Call(array_create, kWeaponClasses);
  const Value effects = Arg(6);
  // Copies exactly 11 entries: a list of 14 loses its last three, while a list of 3 fails when
  // entry 3 is read.
  for (int i = 0; i < kWeaponClasses; ++i) Member(record, TavinWeaponEffects)[i] = effects[i];
  Member(record, Levels) = Call(array_create, kLevels);
  const Value levels = Arg(7);
  // The same rule with 13 entries, so a list of 20 is cut after index 12.
  for (int i = 0; i < kLevels; ++i) Member(record, Levels)[i] = levels[i];
}

}  // namespace bw::game::enemy_data
