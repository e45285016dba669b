/*
 * Every start request is answered with false, and the message and pool calls return without doing
 * anything.
 */
#include "runner/audio/decoding_task.h"

#include "runner/audio/decoder_pool.h"

namespace bw {
bool DecodingTask_StartForVoice(AudioNoise*, AudioSound*) { return false; }
void Audio_PostVoiceMessage(AudioNoise*, int, double) {}
}  // namespace bw
namespace bw {
void DecoderPool_MainThreadPass() {}
void DecoderPool_HandleFailedTasks() {}
}  // namespace bw
