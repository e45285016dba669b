// Stand-in until runner/sequence builds the sequence evaluation (see sequence_evaluation_standin.h).
#include "runner/sequence/sequence_evaluation_standin.h"

#include <algorithm>
#include <cmath>

#include "runner/sequence/sequence_model.h"

void Sequences_UpdateElement(SequenceElement*, bool) {}

float Sequence_ApplyPlaybackMode(const CSequence* sequence, float head) {
  const float length = sequence->length;
  if (!(length > 0)) return 0;
  if (sequence->loopmode == 1) {
    const float h = std::fmod(head, length);
    return h < 0 ? h + length : h;
  }
  if (sequence->loopmode == 2) {
    float h = std::fmod(head, 2 * length);
    if (h < 0) h += 2 * length;
    return h > length ? 2 * length - h : h;
  }
  return std::clamp(head, 0.0f, length);
}
