#pragma once
// The buffer recorder: records chosen parts of the step's input, with the random generator's
// state, into a compressed file in the save area, and plays such a file back.

#include <cstdint>
#include <string>

namespace bw {

constexpr int32_t kInputRecordingVersion = 20817;

class InputRecorder {
 public:
  void StartRecording(int32_t flags);
  void Save(const char* fileName);
  // False when the file is missing or refused (the reason is on the console).
  bool LoadPlayback(const char* fileName);
  // Reads a recording already in memory (compressed bytes); false when refused.
  bool LoadPlaybackBytes(const uint8_t* bytes, int32_t size);
  void StartPlayback();
  void RecordFrame();
  void PlayFrame();
  bool Recording() const { return recording_; }
  bool Playing() const { return playing_; }
  int32_t FrameCount() const { return frameCount_; }
  // Back to the state at start-up (buffers freed).
  void Reset();

 private:
  std::string text_;
  bool hasText_ = false;
  int32_t reserved_ = 0;
  int32_t recordBuffer_ = -1;
  int32_t playBuffer_ = -1;
  int32_t frameCount_ = 0;
  int32_t frameCountPosition_ = 0;
  int32_t size_ = 0;
  int32_t flags_ = 0;
  int32_t framesDone_ = 0;
  bool playing_ = false;
  bool recording_ = false;
};

InputRecorder& Input_RecorderGet();
// IO_Update's part: record when recording, else play when playing.
void Input_RecorderStep();

}  // namespace bw
