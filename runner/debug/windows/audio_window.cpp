/*
 * Draws captured mixer output as waveforms, one plot per mixer and one line per channel, above a
 * table of the engine's active voices. Each draw keeps capture switched on, fetches the mixers'
 * buffers and hands the plots a callback that decodes samples on demand. Decoding also widens a
 * value range shared by all mixers, which sets the vertical limits of later plots. The voice list
 * is fetched anew for each table and freed after use.
 */
#include "runner/debug/windows/audio_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <imgui.h>

#include "runner/audio/engine/audio_wrappers.h"
#include "runner/audio/library/vxal_voices.h"

// The minimum starts so high that the first sample replaces it. The maximum starts just above
// zero, so the top of the range never drops below that.
float BwAudioWindow::minimum = 3.4028235e38f;
float BwAudioWindow::maximum = 1.1754944e-38f;

float BwAudioWindow::SampleAt(const MixerCaptureBuffer& buffer, int32_t channel, int32_t k) {
  // Samples are interleaved by channel. In 16-bit stereo, sample 3 of channel 1 starts at byte (3
  // * 2 + 1) * 2 = 14.
  const size_t at = (size_t(k) * size_t(buffer.channels) + size_t(channel)) * size_t(buffer.bytesPerSample);
  float y = 0;
  // The whole sample must fit in the data, not just its first byte.
  if (at + size_t(buffer.bytesPerSample) <= buffer.samples.size()) {
    if (buffer.bytesPerSample == 2) {
      int16_t s = 0;
      std::memcpy(&s, buffer.samples.data() + at, sizeof s);
      y = float(s) / 32768.0f;
    } else if (buffer.bytesPerSample == 4) {
      std::memcpy(&y, buffer.samples.data() + at, sizeof y);
    }
  }
  // The 0 returned for missing data or an unsupported sample size counts towards the range too.
  minimum = std::min(minimum, y);
  maximum = std::max(maximum, y);
  return y;
}

namespace bw {
namespace {

// Carries what the plot callback needs through its untyped user pointer; the buffer is borrowed.
struct Channel {
  const MixerCaptureBuffer* buffer;
  int32_t channel;
};

ImVec2 ChannelPoint(const void* user, int32_t k) {
  const Channel& c = *static_cast<const Channel*>(user);
  return ImVec2(float(k), BwAudioWindow::SampleAt(*c.buffer, c.channel, k));
}

// The default colour serves state 5, as the table skips states outside 1 to 5.
ImVec4 StateColour(int32_t state) {
  switch (state) {
    case 1: return ImVec4(1, 0, 1, 1);
    case 2: return ImVec4(1, 1, 1, 1);
    case 3: return ImVec4(1, 1, 0, 1);
    case 4: return ImVec4(0, 1, 1, 1);
    default: return ImVec4(1, 0, 0, 1);
  }
}

}  // namespace
}  // namespace bw

void BwAudioWindow::Draw() {
  bw::Audio_MixerCaptureEnable(true);
  ImGui::SetNextWindowSize(ImVec2(500, 400), ImGuiCond_Once);
  if (ImGui::Begin("Audio", &visible)) {
    ImGui::BeginChild("##Audio");
    bw::Audio_MixerCaptureBuffers(&buffers_);
    // The list only grows, so a plot stays with its mixer index when fewer buffers arrive.
    if (plots.size() < buffers_.size()) plots.resize(buffers_.size());
    for (size_t mixer = 0; mixer < buffers_.size(); ++mixer) {
      const MixerCaptureBuffer& b = buffers_[mixer];
      if (b.sampleCount <= 0 || b.channels <= 0) continue;
      char label[32];
      std::snprintf(label, sizeof label, "mix%d", int(mixer));
      if (!ImGui::CollapsingHeader(label, ImGuiTreeNodeFlags_DefaultOpen)) continue;
      // ImGui hides text after the hashes but still uses it for the ID, which keeps the plot
      // distinct from its header.
      std::snprintf(label, sizeof label, "##mix%d", int(mixer));
      // 1024 samples in 2 channels make 512 frames, plotted from x = 0 to 511. A single frame
      // still gets an x range of 1.
      const int32_t frames = b.sampleCount / b.channels;
      bw::OverlayPlotLimits limits;
      limits.xMax = std::max(1, frames - 1);
      // Read before this plot's lines are added, so their samples affect only limits taken later.
      limits.yMin = minimum;
      limits.yMax = maximum;
      bw::OverlayPlot& plot = plots[mixer];
      plot.Begin(label, -1, 200, limits, ImGui::GetColorU32(ImGuiCol_FrameBg), ImGui::GetColorU32(ImGuiCol_WindowBg));
      static const char* const kNames[] = {"ch0", "ch1", "ch2", "ch3", "ch4", "ch5", "ch6", "ch7", "ch8"};
      static const uint32_t kColours[] = {IM_COL32(80, 160, 255, 255), IM_COL32(255, 160, 60, 255),
                                          IM_COL32(120, 220, 120, 255), IM_COL32(220, 90, 90, 255)};
      // At most nine channels are drawn, one per name. The four colours repeat, so ch4 looks like
      // ch0.
      for (int32_t ch = 0; ch < std::min(b.channels, 9); ++ch) {
        const bw::Channel data{&b, ch};
        plot.Line(kNames[ch], frames, &bw::ChannelPoint, &data, kColours[ch % 4]);
      }
      plot.End();
    }
    if (ImGui::BeginTable("##AudioTable", 8, ImGuiTableFlags_SizingFixedFit)) {
      ImGui::TableSetupColumn("source", ImGuiTableColumnFlags_WidthFixed, 50);
      ImGui::TableSetupColumn("buffer", ImGuiTableColumnFlags_WidthFixed, 50);
      ImGui::TableSetupColumn("syncSource", ImGuiTableColumnFlags_WidthFixed, 50);
      ImGui::TableSetupColumn("numQueued", ImGuiTableColumnFlags_WidthFixed, 50);
      ImGui::TableSetupColumn("gain", ImGuiTableColumnFlags_WidthFixed, 50);
      ImGui::TableSetupColumn("name");
      ImGui::TableSetupColumn("pos", ImGuiTableColumnFlags_WidthFixed, 100);
      ImGui::TableHeadersRow();
      int32_t count = 0;
      VoiceDebugInfo* voices = bw::Audio_EngineGetDebugInfo(&count);
      for (int32_t i = 0; voices != nullptr && i < count; ++i) {
        const VoiceDebugInfo& v = voices[i];
        if (v.state < 1 || v.state > 5) continue;
        const ImVec4 colour = bw::StateColour(v.state);
        ImGui::TableNextRow();
        // The order must match the first five column headings.
        const int values[] = {v.source_id, v.buffer_id, v.bus_id, v.buffers_queued, v.gain_fixed};
        for (int column = 0; column < 5; ++column) {
          ImGui::TableSetColumnIndex(column);
          ImGui::TextColored(colour, "%d", values[column]);
        }
        ImGui::TableSetColumnIndex(5);
        ImGui::TextColored(colour, "%-10s", v.buffer_name != nullptr ? v.buffer_name : "");
        ImGui::TableSetColumnIndex(6);
        ImGui::TextColored(colour, "%08x", unsigned(v.position_frames));
      }
      // The voice array belongs to this function once returned; deleting null is harmless.
      delete[] voices;
      ImGui::EndTable();
    }
    ImGui::EndChild();
  }
  RecordCollapsed();
  // ImGui needs End even when Begin returned false for a collapsed window, so it stays outside the
  // if.
  ImGui::End();
}
