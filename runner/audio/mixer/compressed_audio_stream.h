#pragma once
// Compressed sound streams: Ogg Vorbis decoded incrementally into PCM buffers, from an image in
// memory or a file opened through the library's file routines, with looping that joins the loop
// end to the loop start inside one buffer (a marker records where). Damaged data ends in the
// error state with the decoder's text; it never reads outside the image.
#include <cstdint>
#include <string>

class PcmBuffer;
struct OggVorbis_File;

enum StreamState : int32_t {
  kStreamClosed = 0,
  kStreamOpening = 1,
  kStreamOpen = 2,
  kStreamEnded = 3,
  kStreamError = 4,
};

struct StreamInfo {
  double duration = -1.0;
  int32_t sample_rate = 0;
  int32_t channels = 0;
};

// A stream that plays belongs to one decoding task, which runs on a decoder worker; the main
// thread changes it only through messages to that task.
class CompressedAudioStream {
 public:
  virtual ~CompressedAudioStream() = default;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void SetError(const char* text) = 0;
  virtual void Decode(PcmBuffer* buffer) = 0;
  virtual void Seek(double seconds) = 0;

  void SetLooping(bool on);
  void SetLoopStart(double seconds);
  void SetLoopEnd(double seconds);
  void RefreshState();
  StreamState GetState() const { return state; }
  bool IsOpen() const { return state == kStreamOpen || state == kStreamEnded; }
  bool InLoop() const { return loop_start <= current_frame && current_frame < loop_end; }

  // A memory stream's image (not owned: it outlives the stream); null for a file stream.
  const void* source = nullptr;
  // Bytes of encoded data, as the decoder reports once open.
  int64_t size = 0;
  int64_t source_size = 0;  // bytes of a memory image; the reads never pass it
  // Frames (one sample per channel) of the decoded sound.
  int64_t total_frames = 0;
  // A memory stream's read offset into the image, in [0, source_size].
  int64_t read_position = 0;
  // The next frame Decode writes.
  int64_t current_frame = 0;
  // Frames, clamped by the setters into the sound; looping applies from loop_end back to
  // loop_start.
  int64_t loop_start = 0;
  int64_t loop_end = 0;
  bool looping = false;
  // Seconds, -1 until known.
  double duration = -1.0;
  int32_t sample_rate = 0;
  int32_t channels = 0;
  StreamState state = kStreamClosed;
  // The decoder's text once state is kStreamError.
  std::string error;
};

class VorbisStream : public CompressedAudioStream {
 public:
  VorbisStream();
  ~VorbisStream() override;
  void Close() override;
  void SetError(const char* text) override;
  void Decode(PcmBuffer* buffer) override;
  void Seek(double seconds) override;
  // Reads rate, channels and lengths from an open decoder into info (and the stream when given);
  // false (reported) when any is missing.
  static bool ReadInfo(OggVorbis_File* vf, StreamInfo* info, VorbisStream* stream);

 protected:
  OggVorbis_File* vf_;
};

class VorbisMemoryStream : public VorbisStream {
 public:
  VorbisMemoryStream(const void* image, int64_t bytes);
  void Open() override;
};

class VorbisFileStream : public VorbisStream {
 public:
  explicit VorbisFileStream(const char* path);
  ~VorbisFileStream() override;
  void Open() override;

 private:
  std::string path_;
};

namespace bw {
// The text of a decoder error code.
const char* Vorbis_ErrorText(int code);
// Decodes a whole image into a new 16-bit buffer (bytes from the library's allocator; free them
// with its release routine), or null (logged) when it cannot be opened or decoded.
PcmBuffer* Vorbis_DecodeMemory(const void* image, int64_t bytes);
// Length, rate and channels of an image or a file; false (logged) when unreadable.
bool Vorbis_ReadMemoryInfo(const void* image, int64_t bytes, StreamInfo* info);
bool Vorbis_ReadFileInfo(const char* path, StreamInfo* info);
// Puts a stream into the error state with the text, or logs the text when there is no stream.
void Vorbis_ReportError(VorbisStream* stream, const char* text);
}  // namespace bw
