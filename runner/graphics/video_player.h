#pragma once
// Video playback: one video file at a time, decoded on demand through libavformat and
// libavcodec. A playback clock advanced once per frame decides which frame is current; frames are
// converted to 32-bit pixels (red in the low byte, alpha 255) only when asked for. The start and
// end of a video are posted as asynchronous social events ("video_start", "video_end").

#include <atomic>
#include <cstdint>

struct VideoDecoder;
class IBuffer;

// The sound track's way into the audio subsystem: a play queue fed from 16 byte buffers made
// once, so feeding it allocates nothing. Made when the file has a sound track.
struct VideoAudioQueue {
  static constexpr int32_t kBuffers = 16;
  static constexpr int32_t kBufferBytes = 4096;
  int32_t queue = -1;  // the audio play queue, made with the first samples
  int32_t sound = -1;  // the playing instance of the queue
  double gain = 1.0;
  int32_t bufferIds[kBuffers];
  IBuffer* buffers[kBuffers];
  int32_t nextBuffer = 0;
  int32_t freeBuffers = kBuffers;
};

struct VideoPlayer {
  // 0 new, 1 opened, 2 playing, 5 paused, 8 ending, 9 closed.
  std::atomic<int32_t> state{0};
  int64_t duration = 0;  // 100-ns units
  bool looping = false;
  double volumeSentinel = -1.0;
  double volume = 1.0;
  int32_t frameHeight = 720, frameWidth = 1280;
  int32_t stride = 0;
  uint32_t characteristics = 0;  // bit 2: the source can seek
  int32_t audioStream = -1, videoStream = -1;
  int64_t lastSampleEnd = 0;  // 100-ns units
  int64_t clock = 0;          // 100-ns units
  VideoDecoder* reader = nullptr;
};

namespace bw {
void VideoPlayer_Open(const char* path);
// 1 a new frame written (width x height words), 2 nothing new, 0 no frame.
int32_t Video_ReadFrame(uint32_t* destination, int32_t width, int32_t height);
void Video_Tick();
void Video_SetLooping(double value);
int32_t Video_IsLooping();
double Video_GetDuration();
double Video_GetPosition();
int32_t Video_GetStatus();
int32_t Video_GetFormat();
int32_t Video_GetWidth();
int32_t Video_GetHeight();
int32_t Video_IsClosed();
void Video_Seek(double milliseconds);
void Video_SetVolume(double volume);
double Video_GetVolume();

// The player, none before the first open.
VideoPlayer* Graphics_VideoPlayer();
// The clock step of one frame: 10,000,000 / the slower of the game speed and the measured frame
// rate (the game speed while no rate has been measured yet).
int64_t Graphics_VideoClockStep(int32_t gameFps, int32_t measuredFps);
// The sound track's queue, none without a player or a sound track.
VideoAudioQueue* Graphics_VideoAudioQueue();
// Test support: drops the player.
void Graphics_VideoDestroy();
}  // namespace bw
