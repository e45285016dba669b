// The client end's frame reader. Bytes wait in in_ from read_ on; consumed bytes are dropped
// only when all are read or more than 1 MiB of them have piled up, so a stream of small frames
// does not move the buffer on every append. No lock, no system call: the client calls it from
// the main thread.

#include "runner/net/websocket_reader.h"

#include "runner/net/vx_socket.h"

namespace bw {

void WebSocketReader::Append(const uint8_t* bytes, size_t count) {
  if (read_ > 0 && (read_ == in_.size() || read_ > (1u << 20))) {
    in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(read_));
    read_ = 0;
  }
  in_.insert(in_.end(), bytes, bytes + count);
}

WebSocketReader::Result WebSocketReader::Next() {
  control_ = nullptr;
  controlSize_ = 0;
  const size_t avail = in_.size() - read_;
  if (avail < 2) return Result::kNeedMore;
  uint8_t* c = in_.data() + read_;
  const bool fin = (c[0] & 0x80) != 0;
  const int opcode = c[0] & 0x0F;
  const bool masked = (c[1] & 0x80) != 0;
  uint64_t size = c[1] & 0x7F;
  size_t header = 2;
  if (size == 126) {
    if (avail < 4) return Result::kNeedMore;
    size = (uint64_t(c[2]) << 8) | c[3];
    header = 4;
  } else if (size == 127) {
    if (avail < 10) return Result::kNeedMore;
    size = 0;
    for (int i = 0; i < 8; ++i) size = (size << 8) | c[2 + i];
    header = 10;
  }
  if (size > Net_MaxMessageBytes() || assembly_.size() + size > Net_MaxMessageBytes()) return Result::kBroken;
  if (masked) header += 4;
  if (avail < header + size) return Result::kNeedMore;
  uint8_t* payload = c + header;
  if (masked) {
    const uint8_t* key = payload - 4;
    for (uint64_t i = 0; i < size; ++i) payload[i] ^= key[i & 3];
  }
  read_ += header + size;
  switch (opcode) {
    case 0:
    case 1:
    case 2:
      if (opcode != 0) {
        assembly_.clear();
        assemblyText_ = opcode == 1;
        assembling_ = true;
      } else if (!assembling_) {
        return Result::kFrame;  // a continuation of nothing
      }
      assembly_.insert(assembly_.end(), payload, payload + size);
      if (!fin) return Result::kFrame;
      message_.swap(assembly_);
      assembly_.clear();
      assembling_ = false;
      messageText_ = assemblyText_;
      return Result::kMessage;
    case 8:
      control_ = payload;
      controlSize_ = size >= 2 ? 2 : 0;
      return Result::kClose;
    case 9:
      control_ = payload;
      controlSize_ = static_cast<int32_t>(size > 125 ? 125 : size);
      return Result::kPing;
    case 10:
      return Result::kFrame;
    default:
      return Result::kBroken;
  }
}

}  // namespace bw
