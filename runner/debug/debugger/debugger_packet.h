#pragma once
// Reading and writing the debugger link's packets: little-endian, packed fields; a text is a u32
// byte count that includes the NUL, then the bytes. The reader never reads past the bytes it was
// given: a field that does not fit sets the failed flag and reads as zero.

#include <cstdint>
#include <string>
#include <vector>

namespace bw {

constexpr uint32_t kDebugPacketMagic = 0xBE11C0DEu;
constexpr uint32_t kDebugHeaderSize = 44;
constexpr size_t kDebugCommandOffset = 12;
constexpr size_t kDebugFieldsOffset = 16;

class DebugPacketReader {
 public:
  DebugPacketReader(const uint8_t* bytes, size_t length, size_t position = 0)
      : bytes_(bytes), length_(length), position_(position > length ? length : position) {}

  uint32_t U32();
  int32_t S32() { return int32_t(U32()); }
  uint64_t U64();
  double F64();
  // A text of the link's encoding; it ends at its first NUL and never beyond its count.
  std::string Text();
  // `count` raw bytes (empty and failed when fewer remain).
  std::vector<uint8_t> Bytes(uint32_t count);

  bool failed() const { return failed_; }
  size_t position() const { return position_; }
  size_t remaining() const { return length_ - position_; }

 private:
  bool Take(size_t count, const uint8_t** at);

  const uint8_t* bytes_;
  size_t length_;
  size_t position_;
  bool failed_ = false;
};

// A reply: magic, total size (patched by Finish), then the command word unless told otherwise.
class DebugReply {
 public:
  void Begin(uint32_t command, bool withCommand = true);
  void U16(uint16_t v);
  void U32(uint32_t v);
  void S32(int32_t v) { U32(uint32_t(v)); }
  void U64(uint64_t v);
  void F32(float v);
  void F64(double v);
  // A null text is written as "<null>".
  void Text(const char* text);
  void Raw(const void* data, size_t count);
  void PatchU32(size_t offset, uint32_t v);
  // Writes the final size into the header; the bytes are then ready to send.
  void Finish();

  size_t size() const { return bytes.size(); }
  std::vector<uint8_t> bytes;
};

uint32_t Debug_LoadU32(const uint8_t* p);

}  // namespace bw
