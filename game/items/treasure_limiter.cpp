// The treasure limits: each class's counter holds it back from small chests while above 0. Every
// item presented out of a treasure lowers all counters by one, and the class just found is held
// back again for a new count drawn from its own base; the end of a run redraws them all.

#include "game/core/routine.h"

namespace bw::game::treasure_limiter {

BW_FUNCTION(random_range);
BW_FUNCTION(floor);
BW_FUNCTION(max);
BW_FUNCTION(TreasureLimiter_NewLimitCount);

BW_VAR(ItemData);
BW_VAR(LimitMin);
BW_VAR(LimitStart);
BW_VAR(LimitCount);

namespace {

constexpr int kClasses = 51;

}  // namespace

BW_SCRIPT(TreasureLimiter_NewLimitCount) { Return(Call(floor, Arg(0) * Call(random_range, 1, 2.5))); }

BW_SCRIPT(TreasureLimiter_Reset) {
  for (int k = 0; k < kClasses; ++k) {
    const Value record = Global(ItemData)[k];
    Member(record, LimitCount) = Call(TreasureLimiter_NewLimitCount, Member(record, LimitStart).Get());
  }
}

BW_SCRIPT(TreasureLimiter_Update) {
  const Value k = Arg(0);
  if (Arg(1, true).Truthy()) {
    for (int c = 0; c < kClasses; ++c) {
      const Value record = Global(ItemData)[c];
      Member(record, LimitCount) = Call(max, Member(record, LimitCount).Get() - Value(1), 0);
    }
  }
  const Value record = Global(ItemData)[k.Int()];
  if (Member(record, LimitMin).Get() > Value(0))
    Member(record, LimitCount) = Call(TreasureLimiter_NewLimitCount, Member(record, LimitMin).Get());
}

}  // namespace bw::game::treasure_limiter
