// Ogg Vorbis streams (compressed_audio_stream.h) over the media library's decoder, reading
// from a memory image through bounded callbacks (a read or seek never leaves [0, source_size])
// or from a file through the library's file routines. Decoding runs on a decoder worker; the
// whole-image decode (Vorbis_DecodeMemory) on whichever thread prepares the sound.

#include "runner/audio/mixer/compressed_audio_stream.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstring>

#include "runner/audio/mixer/vxal_hooks.h"
#include "runner/audio/mixer/pcm_buffer.h"

namespace bw::compressed_audio_stream {

size_t MemoryRead(void* out, size_t size, size_t count, void* user) {
  auto* s = static_cast<CompressedAudioStream*>(user);
  // Bounded by the image, not by the encoded length the open records in size, which leaves
  // out the header pages: reads stopped there would lose the end of the sound.
  const int64_t left = s->source_size - s->read_position;
  if (size == 0 || left <= 0) return 0;
  // Whole items only, never past the image's end (the decoder asks for single bytes).
  const size_t items = std::min(count, static_cast<size_t>(left) / size);
  const size_t n = items * size;
  std::memcpy(out, static_cast<const uint8_t*>(s->source) + s->read_position, n);
  s->read_position += static_cast<int64_t>(n);
  return items;
}

int MemorySeek(void* user, ogg_int64_t offset, int whence) {
  auto* s = static_cast<CompressedAudioStream*>(user);
  int64_t position = 0;
  switch (whence) {
    case SEEK_SET: position = offset; break;
    case SEEK_CUR: position = s->read_position + offset; break;
    case SEEK_END: position = s->source_size + offset; break;
    default: return -1;
  }
  if (position < 0 || position > s->source_size) {
    s->read_position = position < 0 ? 0 : s->source_size;
    return -1;
  }
  s->read_position = position;
  return 0;
}

int MemoryClose(void*) { return 0; }
long MemoryTell(void* user) { return static_cast<long>(static_cast<CompressedAudioStream*>(user)->read_position); }

size_t FileRead(void* out, size_t size, size_t count, void* file) {
  return Audio_Hooks().files.read(out, size, count, file);
}
int FileSeek(void* file, ogg_int64_t offset, int whence) {
  return Audio_Hooks().files.seek(file, static_cast<int32_t>(offset), whence);
}
int FileClose(void* file) { return Audio_Hooks().files.close(file); }
long FileTell(void* file) { return Audio_Hooks().files.tell(file); }

const ov_callbacks kMemoryCallbacks = {MemoryRead, MemorySeek, MemoryClose, MemoryTell};
const ov_callbacks kFileCallbacks = {FileRead, FileSeek, FileClose, FileTell};

struct FileOpen {
  OggVorbis_File* vf;
  int result;
  void* file;
};

int OnOpened(void* file, void* user) {
  auto* f = static_cast<FileOpen*>(user);
  f->file = file;
  f->result = ov_open_callbacks(file, f->vf, nullptr, 0, kFileCallbacks);
  if (f->result != 0) Audio_Hooks().files.close(file);
  return 1;
}
int OnFailed(void*) { return 0; }

// Opens the path through the file table and the decoder on it; false when the file cannot be
// opened, else the decoder's result is in f->result.
bool Open(const char* path, FileOpen* f) {
  return Audio_Hooks().files.open(path, f, OnOpened, OnFailed) != 0;
}

}  // namespace bw::compressed_audio_stream

namespace cas = bw::compressed_audio_stream;

const char* bw::Vorbis_ErrorText(int code) {
  switch (code) {
    case -1: return "The call returned a 'false' status.\n";
    case -2: return "Reached end of file.\n";
    case -3:
      return "There was an interruption in the data (one of: garbage between pages, loss of sync "
             "followed by recapture, or a corrupt page)\n";
    case -128: return "A read from media returned an error.\n";
    case -129: return "Internal logic fault; indicates a bug or heap/stack corruption.\n";
    case -130: return "The bitstream makes use of a feature not implemented in this library version.\n";
    case -131: return "Invalid argument value.\n";
    case -132: return "Bitstream/page/packet is not Vorbis data.\n";
    case -133: return "Invalid Vorbis bitstream header.\n";
    case -134: return "Vorbis version mismatch.\n";
    case -135: return "Packet data submitted to vorbis_synthesis is not audio data.\n";
    case -136: return "Invalid packet submitted to vorbis_synthesis.\n";
    case -137:
      return "Invalid stream section supplied to libvorbis/libvorbisfile, or the requested link is "
             "corrupt.\n";
    case -138: return "Bitstream is not seekable.\n";
    default: return "Unknown error code.\n";
  }
}

void CompressedAudioStream::RefreshState() {
  if (state == kStreamEnded &&
      (current_frame < total_frames || (looping && loop_start <= current_frame && current_frame < loop_end)))
    state = kStreamOpen;
}

void CompressedAudioStream::SetLooping(bool on) {
  looping = on;
  RefreshState();
}

void CompressedAudioStream::SetLoopEnd(double seconds) {
  const int64_t f = static_cast<int64_t>(sample_rate * seconds);
  if (f == 0 || f > total_frames) {
    loop_end = total_frames;
  } else if (f < 0) {
    loop_end = 1;
  } else if (f <= loop_start) {
    loop_end = std::min(loop_start + 1, total_frames);
  } else {
    loop_end = f;
  }
  RefreshState();
}

void CompressedAudioStream::SetLoopStart(double seconds) {
  const int64_t f = static_cast<int64_t>(sample_rate * seconds);
  if (f >= total_frames) {
    loop_start = std::max<int64_t>(total_frames - 1, 0);
  } else if (f < 0) {
    loop_start = 0;
  } else if (f >= loop_end) {
    loop_start = std::max<int64_t>(loop_end - 1, 0);
  } else {
    loop_start = f;
  }
  RefreshState();
}

VorbisStream::VorbisStream() : vf_(new OggVorbis_File()) {}
VorbisStream::~VorbisStream() {
  // A stream left open still holds the decoder's memory: clear it rather than leak it.
  if (IsOpen()) ov_clear(vf_);
  delete vf_;
}

void VorbisStream::Close() {
  if (IsOpen()) ov_clear(vf_);
  state = kStreamClosed;
}

void VorbisStream::SetError(const char* text) {
  if (IsOpen()) ov_clear(vf_);
  state = kStreamError;
  error = text ? text : "";
}

// Fills the buffer's free room with 16-bit samples. Inside the loop a read never asks past the
// loop end, so the loop is joined exactly at its frame; after the seek back a marker records
// where in the buffer the loop start's frames begin (the position the source reports comes
// from the markers). Stops at the end of the stream (state kStreamEnded) or on a decoder error
// (kStreamError, the buffer keeps what was decoded).
void VorbisStream::Decode(PcmBuffer* buffer) {
  if (state != kStreamOpen) return;
  buffer->SetFormat(sample_rate, channels, 2);
  buffer->AddMarker(buffer->Used(), current_frame);
  const int64_t frame_bytes = int64_t{channels} * 2;
  for (;;) {
    const int64_t free_bytes = buffer->FreeBytes();
    if (free_bytes <= 0) return;
    int64_t want = free_bytes;
    if (looping && InLoop())
      want = std::min(free_bytes / frame_bytes, loop_end - current_frame) * frame_bytes;
    if (want <= 0) return;  // less than one frame of room left
    int section = 0;
    const long got = ov_read(vf_, reinterpret_cast<char*>(buffer->WritePointer()),
                             static_cast<int>(std::min<int64_t>(want, 1 << 30)), &section);
    if (got == 0) {
      state = kStreamEnded;
      return;
    }
    if (got < 0) return SetError(bw::Vorbis_ErrorText(static_cast<int>(got)));
    const int64_t previous = current_frame;
    buffer->Commit(got);
    current_frame = ov_pcm_tell(vf_);
    if (looping && previous < loop_end && current_frame >= loop_end) {
      if (int r = ov_pcm_seek(vf_, loop_start); r != 0) return SetError(bw::Vorbis_ErrorText(r));
      current_frame = ov_pcm_tell(vf_);
      buffer->AddMarker(buffer->Used(), current_frame);
    }
  }
}

// Seeks to the frame; the next Decode starts there. A seek to where the stream already is does
// nothing, so repeating a position costs no decoder seek.
void VorbisStream::Seek(double seconds) {
  if (!IsOpen()) return;
  const int64_t target = static_cast<int64_t>(sample_rate * seconds);
  if (target == current_frame) return;
  if (int r = ov_pcm_seek(vf_, target); r != 0) return SetError(bw::Vorbis_ErrorText(r));
  current_frame = ov_pcm_tell(vf_);
  RefreshState();
}

bool VorbisStream::ReadInfo(OggVorbis_File* vf, StreamInfo* info, VorbisStream* stream) {
  vorbis_info* vi = ov_info(vf, -1);
  if (!vi) return bw::Vorbis_ReportError(stream, "Failed to retrieve vorbis info\n"), false;
  if (vi->rate <= 0) return bw::Vorbis_ReportError(stream, "Sample rate was invalid\n"), false;
  if (vi->channels <= 0) return bw::Vorbis_ReportError(stream, "Number of channels was invalid\n"), false;
  const ogg_int64_t encoded = ov_raw_total(vf, -1);
  if (encoded == OV_EINVAL)
    return bw::Vorbis_ReportError(stream, "Failed to read the length of the encoded stream\n"), false;
  if (encoded <= 0) return bw::Vorbis_ReportError(stream, "Encoded stream contained no data\n"), false;
  const ogg_int64_t decoded = ov_pcm_total(vf, -1);
  if (decoded == OV_EINVAL)
    return bw::Vorbis_ReportError(stream, "Failed to read the length of the decoded stream\n"), false;
  if (decoded <= 0) return bw::Vorbis_ReportError(stream, "Decoded stream contained no data\n"), false;
  info->sample_rate = static_cast<int32_t>(vi->rate);
  info->channels = vi->channels;
  info->duration = double(decoded) / double(vi->rate);
  if (stream) {
    stream->sample_rate = info->sample_rate;
    stream->channels = info->channels;
    stream->duration = info->duration;
    stream->size = encoded;
    stream->total_frames = decoded;
    stream->loop_end = decoded;
  }
  return true;
}

VorbisMemoryStream::VorbisMemoryStream(const void* image, int64_t bytes) {
  source = image;
  size = source_size = image ? bytes : 0;
}

// Opens the decoder on the image through the bounded memory callbacks and reads the stream's
// rate, channels and length. Failure leaves kStreamError with the decoder's text.
void VorbisMemoryStream::Open() {
  state = kStreamOpening;
  read_position = 0;
  const int r = ov_open_callbacks(this, vf_, nullptr, 0, cas::kMemoryCallbacks);
  if (r != 0) {
    // The decoder tidies up after itself when the open fails.
    state = kStreamError;
    error = bw::Vorbis_ErrorText(r);
    return;
  }
  state = kStreamOpen;
  StreamInfo info;
  ReadInfo(vf_, &info, this);
}

VorbisFileStream::VorbisFileStream(const char* path) : path_(path ? path : "") {}
VorbisFileStream::~VorbisFileStream() = default;

void VorbisFileStream::Open() {
  state = kStreamOpening;
  cas::FileOpen f{vf_, -1, nullptr};
  if (!cas::Open(path_.c_str(), &f)) {
    state = kStreamError;
    error = "Failed to open file stream";
    return;
  }
  if (f.result != 0) {
    state = kStreamError;
    error = bw::Vorbis_ErrorText(f.result);
    return;
  }
  source = f.file;
  state = kStreamOpen;
  StreamInfo info;
  ReadInfo(vf_, &info, this);
}

void bw::Vorbis_ReportError(VorbisStream* stream, const char* text) {
  if (stream) {
    stream->SetError(text);
  } else {
    bw::Audio_Hooks().logger(2, "%s", text);
  }
}

PcmBuffer* bw::Vorbis_DecodeMemory(const void* image, int64_t bytes) {
  const auto log = bw::Audio_Hooks().logger;
  VorbisMemoryStream stream(image, bytes);
  stream.Open();
  if (stream.GetState() != kStreamOpen) {
    log(2, "%s", stream.error.c_str());
    return nullptr;
  }
  // The length comes from the stream's last page, which a damaged image can set to anything: a
  // packet of one byte yields at most 4,096 frames, so a longer claim is refused, not allocated.
  constexpr int64_t kFramesPerByte = 4096;
  if (stream.total_frames > stream.size * kFramesPerByte || stream.channels > 255 ||
      stream.total_frames > (int64_t{1} << 31) / (int64_t{stream.channels} * 2)) {
    log(2, "Error: Memory stream length is not plausible\n");
    stream.Close();
    return nullptr;
  }
  const int64_t size = int64_t{stream.channels} * stream.total_frames * 2;
  auto* data = static_cast<uint8_t*>(bw::Audio_Hooks().allocator.allocate(size_t(size)));
  if (!data) {
    log(2, "Error: Failed to allocate %lld bytes for a decoded sound\n", static_cast<long long>(size));
    stream.Close();
    return nullptr;
  }
  auto* buffer = new PcmBuffer(data, size, -1);
  stream.Decode(buffer);
  if (stream.GetState() == kStreamError) {
    log(2, "%s", stream.error.c_str());
    bw::Audio_Hooks().allocator.release(data);
    delete buffer;
    return nullptr;
  }
  if (buffer->FreeBytes() != 0 || stream.current_frame != stream.total_frames)
    log(3, "Warning: Memory stream did not finish where expected\n");
  stream.Close();
  return buffer;
}

bool bw::Vorbis_ReadMemoryInfo(const void* image, int64_t bytes, StreamInfo* info) {
  VorbisMemoryStream stream(image, bytes);
  stream.Open();
  if (!stream.IsOpen()) {
    bw::Audio_Hooks().logger(2, "%s", stream.error.c_str());
    return false;
  }
  info->duration = stream.duration;
  info->sample_rate = stream.sample_rate;
  info->channels = stream.channels;
  stream.Close();
  return true;
}

bool bw::Vorbis_ReadFileInfo(const char* path, StreamInfo* info) {
  const auto log = bw::Audio_Hooks().logger;
  OggVorbis_File vf;
  cas::FileOpen f{&vf, -1, nullptr};
  if (!cas::Open(path, &f)) {
    log(2, "Error: Failed to open file stream\n");
    return false;
  }
  if (f.result != 0) {
    log(2, "Error: Failed to open file stream: %s", Vorbis_ErrorText(f.result));
    return false;
  }
  const bool ok = VorbisStream::ReadInfo(&vf, info, nullptr);
  ov_clear(&vf);
  return ok;
}
