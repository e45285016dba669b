#include "game/core/with_loop.h"

#include "game/core/routine_frame.h"

namespace bw::game {

With::With(RoutineFrame& frame, const Value& target) : frame_(frame) {
  started_ = WithIterator_Begin(&it_, &frame_.self, &frame_.other, target.Raw());
}

With::~With() { WithIterator_End(&it_, &frame_.self, &frame_.other); }

bool With::Next() {
  if (first_) {
    // The iterator's begin already stands on the first instance.
    first_ = false;
    return started_ > 0;
  }
  if (started_ <= 0) return false;
  return WithIterator_Next(&it_, &frame_.self);
}

}  // namespace bw::game
