// PCM blocks a decoder writes into (pcm_buffer.h).

#include "runner/audio/mixer/pcm_buffer.h"

#include "runner/audio/mixer/vxal_hooks.h"
#include "runner/audio/mixer/sample_format_table.h"

// Turns a decoder's sample shape into the block's AL format; a shape without one, such as 3
// channels of 2 bytes, still overwrites the earlier rate and format.
void PcmBuffer::SetFormat(int32_t sample_rate, int channels, int bytes_per_sample) {
  sample_rate_ = sample_rate;
  format_ = SampleFormatTable::Lookup(channels, bytes_per_sample);
  if (format_ == -1) bw::Audio_Hooks().logger(2, "Error: Failed to set buffer format\n");
}
