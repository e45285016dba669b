// Feeds arbitrary bytes to the Ogg Vorbis stream reader: the length query, a looping decode in
// small buffers with a seek, and the whole-image decode.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runner/audio/mixer/vxal_hooks.h"
#include "runner/audio/mixer/compressed_audio_stream.h"
#include "runner/audio/mixer/pcm_buffer.h"
#include "runner/value/memory/runtime_hooks.h"

// The reader's error lines reach the consoles; the fuzzer looks for faults, not texts, so they
// are dropped rather than written once an input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::Value_RuntimeHooks().mainConsoleWrite = [](const char*) {};
  bw::Value_RuntimeHooks().errorConsoleWrite = [](const char*) {};
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> image(data, data + size);
  StreamInfo info;
  bw::Vorbis_ReadMemoryInfo(image.data(), static_cast<int64_t>(image.size()), &info);

  VorbisMemoryStream stream(image.data(), static_cast<int64_t>(image.size()));
  stream.Open();
  if (stream.GetState() == kStreamOpen) {
    stream.SetLooping(true);
    stream.SetLoopEnd(stream.duration * 0.5);
    stream.SetLoopStart(stream.duration * 0.25);
    std::vector<uint8_t> block(4096);
    PcmBuffer buffer(block.data(), static_cast<int64_t>(block.size()), -1);
    for (int i = 0; i < 8 && stream.GetState() == kStreamOpen; ++i) {
      buffer.Reset();
      stream.Decode(&buffer);
      if (i == 3) stream.Seek(stream.duration * 0.1);
    }
    stream.Close();
  }

  if (PcmBuffer* whole = bw::Vorbis_DecodeMemory(image.data(), static_cast<int64_t>(image.size()))) {
    bw::Audio_Hooks().allocator.release(whole->Data());
    delete whole;
  }
  return 0;
}
