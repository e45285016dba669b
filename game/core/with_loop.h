#pragma once
// The `with` statement as a scoped loop:
//
//   for (With w(*this, Value(oEnemy)); w.Next();) {
//     Self(hp) -= 1;
//   }
//
// Inside the loop the frame's self is each selected instance in turn and other is the routine's
// self from before the loop; leaving the loop by any path (break, return, a reported error)
// restores both and gives the iterator's instance list back.

#include "game/core/value.h"
#include "runner/instance/with_iteration.h"

namespace bw::game {

class RoutineFrame;

class With {
 public:
  With(RoutineFrame& frame, const Value& target);
  ~With();
  With(const With&) = delete;
  With& operator=(const With&) = delete;

  // Moves self to the next selected instance; false when there is none left.
  bool Next();

 private:
  RoutineFrame& frame_;
  WithIterator it_;
  int started_;  // what the iterator's begin answered: the instances selected (0 or below: none)
  bool first_ = true;
};

}  // namespace bw::game
