// Stand-in until runner/sequence builds the sequence evaluation (see sequence_evaluation_standin.h).
#include "runner/sequence/sequence_evaluation_standin.h"

void Sequences_UpdateElement(SequenceElement*, bool) {}
