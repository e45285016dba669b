// The level picks: a level's dungeon class, the transformation of its floor plan and which plan
// of the class it takes. Fixed floors (0, 6, 10, 13 and the save level) have one plan each and
// are never turned; every other floor takes the next plan of the current user's own order of the
// class, saved at once, so every plan is used once before any comes again.

#include "game/core/routine.h"

namespace bw::game::level_picks {

BW_VAR(SaveLevel);
BW_VAR(Templates_Dungeon);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(DungeonSeq);
BW_VAR(DungeonSeqIndex);

BW_FUNCTION(Dungeon_StartDir);
BW_FUNCTION(choose);
BW_FUNCTION(array_length);
BW_FUNCTION(array_delete);
BW_FUNCTION(array_insert);
BW_FUNCTION(DungeonSeq_Randomize);
BW_FUNCTION(User_Save);

bool EqualsOneOf(const Value& level, std::initializer_list<int> numbers) {
  for (int n : numbers)
    if (level == n) return true;
  return false;
}

BW_SCRIPT(Dungeon_PickClass) {
  if (Global(SaveLevel).Truthy()) {
    Return(int64_t{6});
    return;
  }
  const Value level = Arg(0);
  static constexpr struct {
    int level;
    int64_t cls;
  } kClasses[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 3}, {7, 4}, {8, 4}, {9, 4}, {11, 4},
                  {12, 5}, {0, 6}, {6, 6}, {10, 6}, {13, 6}};
  for (const auto& c : kClasses) {
    if (level == c.level) {
      Return(c.cls);
      return;
    }
  }
  Return(Value());
}

BW_SCRIPT(Dungeon_PickTemplateTransformation) {
  const Value level = Arg(0);
  if (Global(SaveLevel).Truthy() || EqualsOneOf(level, {0, 6, 10, 13})) {
    Return(int64_t{0});
    return;
  }
  // Six of the eight, so that the entrance and exit doors can land where the start direction wants.
  if (Call(Dungeon_StartDir, level) == 1)
    Return(Call(choose, int64_t{0}, int64_t{1}, int64_t{4}, int64_t{5}, int64_t{6}, int64_t{7}));
  else
    Return(Call(choose, int64_t{2}, int64_t{3}, int64_t{4}, int64_t{5}, int64_t{6}, int64_t{7}));
}

// (level, class, transformation)
BW_SCRIPT(Dungeon_PickTemplateIndex) {
  const Value level = Arg(0), cls = Arg(1);
  if (cls == 6) {
    if (Global(SaveLevel).Truthy()) {
      Return(4);
      return;
    }
    static constexpr struct {
      int level, index;
    } kFixed[] = {{0, 0}, {13, 1}, {6, 2}, {10, 3}};
    for (const auto& f : kFixed) {
      if (level == f.level) {
        Return(f.index);
        return;
      }
    }
  }
  const int c = cls.Int();
  const Value count = Call(array_length, Global(Templates_Dungeon)[c][0]);
  const Value user = Global(Users)[Global(UserIndex).Int()];
  // The user's own order, edited in place.
  const Value seq = Member(user, DungeonSeq)[c];
  Value n = Call(array_length, seq);
  if (n > count) {
    // Entries that no longer name a plan go; the index follows the entries before it.
    for (int j = 0; j < Call(array_length, seq).Int(); ++j) {
      if (seq[j] >= count) {
        Call(array_delete, seq, j, 1);
        if (Value(j) < Member(user, DungeonSeqIndex)[c])
          Member(user, DungeonSeqIndex)[c] = Member(user, DungeonSeqIndex)[c] - 1;
        --j;
      }
    }
    n = Call(array_length, seq);
  } else if (count > n) {
    // New plans are used next, in ascending order.
    const int k = (count - n).Int();
    for (int j = 0; j < k; ++j) Call(array_insert, seq, Member(user, DungeonSeqIndex)[c] + j, n + j);
    n = Call(array_length, seq);
  }
  if (Member(user, DungeonSeqIndex)[c] >= n) {
    Call(DungeonSeq_Randomize, cls);
    Member(user, DungeonSeqIndex)[c] = 0;
  }
  const Value result = seq[Member(user, DungeonSeqIndex)[c].Int()];
  Member(user, DungeonSeqIndex)[c] = Member(user, DungeonSeqIndex)[c] + 1;
  Call(User_Save);
  Return(result);
}

}  // namespace bw::game::level_picks
