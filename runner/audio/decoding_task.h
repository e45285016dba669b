#pragma once
// Decoding tasks: the work that keeps a voice decoded while playing fed with PCM.
struct AudioNoise;
struct AudioSound;

namespace bw {
// Creates the voice's decoding task for the sound and hands it to the decoder pool; false when
// no task could be made (the voice then does not start).
bool DecodingTask_StartForVoice(AudioNoise* voice, AudioSound* sound);
}  // namespace bw
