// Stand-in until runner/sequence builds the parameter kinds of the track evaluation (the names
// that choose what a parameter track drives): every name gives no kind yet. The evaluation's own
// file replaces this one.
#include "runner/sequence/sequence_model.h"

int32_t SequenceTrack_ParameterKindOfName(const char*) { return 0; }
