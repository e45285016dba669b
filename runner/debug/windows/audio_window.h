#pragma once
// The overlay's "Audio" window: the waveform of each output mixer's last block and a table of the
// audio engine's voices.

#include <cstdint>
#include <vector>

#include "runner/audio/mixer/mixer_capture.h"
#include "runner/debug/overlay/debug_window.h"
#include "runner/debug/overlay/overlay_plot.h"

class BwAudioWindow : public BwDebugWindowBase {
 public:
  BwAudioWindow() : BwDebugWindowBase("Audio", bw::kDebugWindowAudio) {}
  void Draw() override;

  // The plotted samples' running range; never reset.
  static float minimum;
  static float maximum;
  int32_t channel = 0;

  // Sample k of a channel as a plot value (16-bit over 32768, floats as they are, 0 past the
  // data or for other sample sizes); widens the running range.
  static float SampleAt(const MixerCaptureBuffer& buffer, int32_t channel, int32_t k);

  std::vector<bw::OverlayPlot> plots;  // one per mixer

 private:
  std::vector<MixerCaptureBuffer> buffers_;
};
