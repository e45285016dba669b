/*
 * Folds a playback head that has moved back into its sequence, in place, by loop mode 0, 1 or 2;
 * another mode or a null sequence leaves the head alone. Sequence_FoldHead applies the same rule
 * with local flags and a forward direction, then returns just the head.
 */
#include "runner/sequence/sequence_playback_mode.h"

#include <cmath>
#include <cstdint>

#include "runner/sequence/sequence_model.h"
#include "runner/sprite/float_wrap.h"

void bw::Sequence_ApplyPlaybackMode(const CSequence* sequence, float* head, float* direction, bool* finished,
                                bool* wrapped) {
  if (sequence == nullptr) return;
  *finished = false;
  const float length = sequence->length;
  float& h = *head;
  switch (sequence->loopmode) {
    case 0:
      if (h > 0) {
        if (h < length) return;
        h = length;
        if (*direction > 0) *finished = *wrapped = true;
      } else {
        h = 0;
        if (*direction < 0) *finished = *wrapped = true;
      }
      return;
    case 1:
      if (h < 0 || h >= length) {
        *wrapped = true;
        // A sequence without length has nowhere to wrap to: its head stays at 0.
        h = length > 0 ? bw::Sprite_FloatWrap(h, length) : 0;
      }
      return;
    case 2:
      if (h < 0 || h >= length) {
        *wrapped = true;
        if (!(length > 0)) {
          h = 0;
          return;
        }
        const float a = std::fabs(h);
        const float w = bw::Sprite_FloatWrap(a, length);
        // With length 10, a head of 23 makes 2 turns and stands at 3 going forward; a head of 13
        // makes 1 turn and stands at 10 - 3 = 7 going back.
        const auto turns = static_cast<int64_t>(a / length);
        if (turns % 2 != 0) h = length - w, *direction = -1;
        else h = w, *direction = 1;
      }
      return;
    default:
      return;
  }
}

float bw::Sequence_FoldHead(const CSequence* sequence, float head) {
  float direction = 1;
  bool finished = false, wrapped = false;
  Sequence_ApplyPlaybackMode(sequence, &head, &direction, &finished, &wrapped);
  return head;
}
