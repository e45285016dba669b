/*
 * Writes the step's input values one after another into a growing buffer and later reads them back
 * in the same order over the live values. A recording starts with a header (version, random state,
 * frame count, flags, text), and the frames follow without any markers between them. One visitor,
 * VisitFrame, walks the fields for both directions, so the flags in the header alone decide how a
 * frame is laid out. Playback needs LoadPlayback first, then StartPlayback, and Input_RecorderStep
 * moves one frame per call.
 */
#include "runner/input/input_recorder.h"

#include <cstdlib>
#include <cstring>

#include "runner/ds/ds_services.h"
#include "runner/input/input_state.h"
#include "runner/async/async_request.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/io/file_sandbox.h"
#include "runner/io/random_gen.h"
#include "runner/base/consoles.h"

namespace bw {
namespace {

constexpr int32_t kReplayStoppedSubtype = 75;

// Without text the message is printed through "%s", so a percent sign in it stays plain text.
void Say(const char* format, const char* text = nullptr) {
  if (text != nullptr) Base_ConsoleMain()->Output(format, text);
  else Base_ConsoleMain()->Output("%s", format);
}

void Put(IBuffer* b, int32_t v) { Io_BufferWriteNumber(b, buffer_s32, v); }
void PutU(IBuffer* b, uint32_t v) { Io_BufferWriteNumber(b, buffer_u32, v); }

// The number travels as a double, which holds any 32-bit integer exactly. On a failed read *v
// keeps its old value.
bool Get(IBuffer* b, int32_t* v) {
  double d = 0;
  if (!Io_BufferReadNumber(b, buffer_s32, &d)) return false;
  *v = static_cast<int32_t>(d);
  return true;
}
bool GetU(IBuffer* b, uint32_t* v) {
  double d = 0;
  if (!Io_BufferReadNumber(b, buffer_u32, &d)) return false;
  *v = static_cast<uint32_t>(d);
  return true;
}

}  // namespace

InputRecorder& Input_RecorderGet() {
  static InputRecorder recorder;
  return recorder;
}

void InputRecorder::Reset() {
  // The buffers go first, because the assignment below sets both ids back to -1 and they could not
  // be found afterwards.
  if (recordBuffer_ >= 0) Buffer_Free(recordBuffer_);
  if (playBuffer_ >= 0) Buffer_Free(playBuffer_);
  *this = InputRecorder{};
}

void InputRecorder::StartRecording(int32_t flags) {
  if (playing_) return Say("Input already playing back, can't record\n");
  if (recording_) return Say("Input already recording, can't record\n");
  if (recordBuffer_ >= 0) return Say("Record buffer already set, can't record\n");
  recordBuffer_ = Buffer_Create(1024, buffer_grow, 1);
  recording_ = true;
  flags_ = flags;
  IBuffer* b = Buffer_Get(recordBuffer_);
  RandomState rs{};
  // The generator's state is saved with the input, so that playback can draw the same random
  // numbers as the recorded run.
  Io_RandomSave(rs);
  Put(b, kInputRecordingVersion);
  PutU(b, rs.seed);
  PutU(b, static_cast<uint32_t>(rs.index));
  for (uint32_t w : rs.words) PutU(b, w);
  Put(b, reserved_);
  // The number of frames is not known yet: a 0 holds its place, and Save comes back to this
  // position to fill it in.
  frameCountPosition_ = b->m_Position;
  Put(b, 0);
  Put(b, flags_);
  b->WriteString(hasText_ ? text_.c_str() : nullptr);
  frameCount_ = 0;
  framesDone_ = 0;
}

namespace {

// Visits one frame's values in file order; `v` gets each as a reference to the 32-bit or the
// one-byte field it stands for.
template <typename V>
void VisitFrame(int32_t flags, V&& v) {
  InputStepState& s = Input_Step();
  // The value 2 asks for all ten devices and wins over 1, which asks for device 0 alone; 4 adds
  // the keyboard. Each value takes four bytes, so flags 5 give 21 mouse and 773 key values, 3176
  // bytes a frame. Changing the order or number of visits changes the file format.
  int32_t devices = (flags & 2) ? 10 : (flags & 1) ? 1 : 0;
  for (int32_t d = 0; d < devices; ++d) {
    // Positions are reached through functions, so they pass through locals: a Writer puts the same
    // values back, a Reader puts the recorded ones.
    int32_t x = Input_PointerX(d), y = Input_PointerY(d);
    v.Int(x);
    v.Int(y);
    Input_SetPointer(d, x, y);
    v.Int(s.lastButton[d]);
    v.Int(s.button[d]);
    for (int32_t b = 0; b < 5; ++b) {
      v.Flag(s.buttonHeld[d * 5 + b]);
      v.Flag(s.buttonReleased[d * 5 + b]);
      v.Flag(s.buttonPressed[d * 5 + b]);
    }
    v.Flag(s.wheelUp[d]);
    v.Flag(s.wheelDown[d]);
  }
  if (flags & 4) {
    v.Int(s.lastKey);
    v.Int(s.key);
    for (int32_t k = 0; k < 256; ++k) {
      v.Flag(s.keyHeld[k]);
      v.Flag(s.keyReleased[k]);
      v.Flag(s.keyPressed[k]);
    }
    uint8_t* any = Input_AnyKeyFlags();
    v.Flag(any[0]);
    v.Flag(any[1]);
    v.Flag(any[2]);
  }
}

struct Writer {
  IBuffer* b;
  void Int(int32_t& x) { Put(b, x); }
  void Flag(uint8_t& f) { Put(b, f ? 1 : 0); }
};

struct Reader {
  IBuffer* b;
  bool ok = true;
  void Int(int32_t& x) {
    int32_t v = 0;
    // Once a read fails, ok stays false and the remaining fields of the frame keep their live
    // values.
    if (ok && (ok = Get(b, &v))) x = v;
  }
  void Flag(uint8_t& f) {
    double v = 0;
    if (ok && (ok = Io_BufferReadNumber(b, buffer_s32, &v))) f = v > 0.5 ? 1 : 0;
  }
};

}  // namespace

void InputRecorder::RecordFrame() {
  IBuffer* b = recordBuffer_ >= 0 ? Buffer_Get(recordBuffer_) : nullptr;
  if (b == nullptr) return Say("Unable to find RecordBuffer, can't record frame\n");
  ++frameCount_;
  ++framesDone_;
  VisitFrame(flags_, Writer{b});
}

void InputRecorder::Save(const char* fileName) {
  recording_ = false;
  IBuffer* b = recordBuffer_ >= 0 ? Buffer_Get(recordBuffer_) : nullptr;
  if (b == nullptr) return Say("Unable to find RecordBuffer, can't save recording\n");
  // The end is remembered before the jump back to the frame count, since the position also tells
  // how many bytes to compress.
  const int32_t end = b->m_Position;
  b->Seek(buffer_seek_start, frameCountPosition_);
  Put(b, frameCount_);
  b->Seek(buffer_seek_start, end);
  int32_t size = 0;
  uint8_t* packed = b->Compress(0, end, size);
  // Here the record buffer is kept: Save can be called again, while StartRecording refuses as long
  // as the buffer is set.
  if (packed == nullptr || size <= 0) {
    std::free(packed);
    return Say("Unable to Compress buffer\n");
  }
  LoadSave_WriteSaveFile(fileName, packed, size);
  std::free(packed);
  Buffer_Free(recordBuffer_);
  recordBuffer_ = -1;
}

bool InputRecorder::LoadPlayback(const char* fileName) {
  int32_t size = 0;
  uint8_t* bytes = LoadSave_ReadBundleFile(fileName, &size);
  // The bundle is searched first, so a file there hides one of the same name in the save area.
  if (bytes == nullptr) bytes = LoadSave_ReadSaveFile(fileName, &size);
  if (bytes == nullptr) {
    Say("Unable to load file unable to playback input %s\n", fileName);
    return false;
  }
  const bool ok = LoadPlaybackBytes(bytes, size);
  std::free(bytes);
  return ok;
}

bool InputRecorder::LoadPlaybackBytes(const uint8_t* bytes, int32_t size) {
  // A file that is not a zlib stream, or whose header is cut, is refused before anything
  // changes.
  const int32_t packed = Buffer_Create(size > 0 ? size : 1, buffer_fixed, 1);
  IBuffer* pb = Buffer_Get(packed);
  pb->WriteBlock(bytes, 1, size);
  int32_t outSize = 0;
  uint8_t* plain = pb->Decompress(outSize);
  Buffer_Free(packed);
  if (plain == nullptr || outSize <= 0) {
    std::free(plain);
    Say("Input playback refused: the data is not a compressed recording\n");
    return false;
  }
  // The new data stays in its own buffer until the whole header has passed, so a refused file
  // leaves the loaded recording and the random state as they were.
  const int32_t play = Buffer_Create(outSize, buffer_fixed, 1);
  IBuffer* b = Buffer_Get(play);
  b->WriteBlock(plain, 1, outSize);
  std::free(plain);
  b->Seek(buffer_seek_start, 0);
  int32_t version = 0;
  if (!Get(b, &version) || version != kInputRecordingVersion) {
    Base_ConsoleMain()->Output("Version mismatch in input playback %d to %d \n", version, kInputRecordingVersion);
    Buffer_Free(play);
    return false;
  }
  RandomState rs{};
  uint32_t index = 0;
  bool ok = GetU(b, &rs.seed) && GetU(b, &index);
  // The && chain stops reading at the first failure, and the header is judged once below.
  for (uint32_t& w : rs.words) ok = ok && GetU(b, &w);
  int32_t reserved = 0, frames = 0, flags = 0;
  ok = ok && Get(b, &reserved) && Get(b, &frames) && Get(b, &flags);
  char* text = ok ? b->ReadStringCopy() : nullptr;
  // The index selects one of the generator's state words, so a value above 15 must not reach
  // Io_RandomRestore.
  if (!ok || text == nullptr || index > 15 || frames < 0) {
    std::free(text);
    Say("Input playback refused: the recording's header is damaged\n");
    Buffer_Free(play);
    return false;
  }
  rs.index = static_cast<int32_t>(index);
  Io_RandomRestore(rs);
  if (playBuffer_ >= 0) Buffer_Free(playBuffer_);
  playBuffer_ = play;
  text_ = text;
  hasText_ = true;
  std::free(text);
  frameCount_ = frames;
  flags_ = flags;
  size_ = outSize;
  framesDone_ = 0;
  Base_ConsoleMain()->Output("Found input playback of %d frames \n", frameCount_);
  return true;
}

void InputRecorder::StartPlayback() {
  if (playing_) return Say("Input already playing back\n");
  if (recording_) return Say("Input already recording, can't playback\n");
  // Only the flag changes: reading goes on from the buffer's current position, so playing again
  // from the first frame takes a new load.
  playing_ = true;
}

void InputRecorder::PlayFrame() {
  IBuffer* b = playBuffer_ >= 0 ? Buffer_Get(playBuffer_) : nullptr;
  if (b == nullptr) return Say("Unable to find PlayBuffer, can't playback frame\n");
  // Fewer than 17 bytes left count as the end: with a size of 1000, playback stops from position
  // 984 on.
  if (b->m_Position >= size_ - 16) {
    Base_ConsoleMain()->Output("Ending playback as we have reached the end of the buffer %d\n", size_);
    playing_ = false;
    Async_PostEvent(DsMap_CreateFromTriples(1, "type", 0.0, "ReplayPlaybackStopped"), kReplayStoppedSubtype);
    return;
  }
  ++framesDone_;
  // The reader is a named object because VisitFrame takes it by reference, and ok is needed after
  // the visit.
  Reader r{b};
  VisitFrame(flags_, r);
  if (!r.ok) {
    // A cut frame ends the playback like the end of the data does.
    Base_ConsoleMain()->Output("Ending playback as we have reached the end of the buffer %d\n", size_);
    playing_ = false;
    Async_PostEvent(DsMap_CreateFromTriples(1, "type", 0.0, "ReplayPlaybackStopped"), kReplayStoppedSubtype);
  }
}

void Input_RecorderStep() {
  InputRecorder& r = Input_RecorderGet();
  // The two start methods refuse while the other mode runs, so this order decides nothing in
  // normal use.
  if (r.Recording()) r.RecordFrame();
  else if (r.Playing()) r.PlayFrame();
}

}  // namespace bw
