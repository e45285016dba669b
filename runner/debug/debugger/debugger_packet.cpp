#include "runner/debug/debugger/debugger_packet.h"

#include <cstring>

namespace bw {

uint32_t Debug_LoadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool DebugPacketReader::Take(size_t count, const uint8_t** at) {
  if (failed_ || count > length_ - position_) {
    failed_ = true;
    position_ = length_;
    return false;
  }
  *at = bytes_ + position_;
  position_ += count;
  return true;
}

uint32_t DebugPacketReader::U32() {
  const uint8_t* p = nullptr;
  return Take(4, &p) ? Debug_LoadU32(p) : 0;
}

uint64_t DebugPacketReader::U64() {
  const uint8_t* p = nullptr;
  if (!Take(8, &p)) return 0;
  return uint64_t(Debug_LoadU32(p)) | uint64_t(Debug_LoadU32(p + 4)) << 32;
}

double DebugPacketReader::F64() {
  const uint64_t bits = U64();
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

std::string DebugPacketReader::Text() {
  const uint32_t count = U32();
  const uint8_t* p = nullptr;
  if (!Take(count, &p)) return std::string();
  size_t n = 0;
  while (n < count && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

std::vector<uint8_t> DebugPacketReader::Bytes(uint32_t count) {
  const uint8_t* p = nullptr;
  if (!Take(count, &p)) return {};
  return std::vector<uint8_t>(p, p + count);
}

void DebugReply::Begin(uint32_t command, bool withCommand) {
  bytes.clear();
  U32(kDebugPacketMagic);
  U32(0);
  if (withCommand) U32(command);
}

void DebugReply::Raw(const void* data, size_t count) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes.insert(bytes.end(), p, p + count);
}

void DebugReply::U16(uint16_t v) {
  const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  Raw(b, 2);
}

void DebugReply::U32(uint32_t v) {
  const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  Raw(b, 4);
}

void DebugReply::U64(uint64_t v) {
  U32(uint32_t(v));
  U32(uint32_t(v >> 32));
}

void DebugReply::F32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  U32(bits);
}

void DebugReply::F64(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  U64(bits);
}

void DebugReply::Text(const char* text) {
  if (text == nullptr) text = "<null>";
  const size_t n = std::strlen(text) + 1;
  U32(uint32_t(n));
  Raw(text, n);
}

void DebugReply::PatchU32(size_t offset, uint32_t v) {
  if (offset + 4 > bytes.size()) return;
  for (int i = 0; i < 4; ++i) bytes[offset + size_t(i)] = uint8_t(v >> (8 * i));
}

void DebugReply::Finish() { PatchU32(4, uint32_t(bytes.size())); }

}  // namespace bw
