// WebSocket framing shared by both ends, and the server side's decoder for its clients
// (vxSocket::DecodeWebSocketFrames): frames not fully arrived wait in the socket's partialFrame,
// fragments join in its assembly, pings and closes are answered at once. Main thread, under
// SocketMutex, called from the server's reads; a frame or message over Net_MaxMessageBytes marks
// the socket broken instead of being held.

#include "runner/net/websocket_frames.h"

#include <cstring>
#include <vector>

#include "runner/io/base64.h"
#include "runner/io/digest.h"
#include "runner/net/vx_server.h"
#include "runner/net/vx_socket.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {

// The length takes 7 bits up to 125, else 126 and 16 bits, else 127 and 64 bits, big-endian.
int32_t Net_WebSocketFrameHeader(uint8_t* out, uint8_t opcode, uint64_t length, const uint8_t* maskKey) {
  int32_t n = 0;
  out[n++] = static_cast<uint8_t>(0x80 | opcode);
  const uint8_t maskBit = maskKey != nullptr ? 0x80 : 0;
  if (length <= 125) {
    out[n++] = static_cast<uint8_t>(maskBit | length);
  } else if (length < 65536) {
    out[n++] = static_cast<uint8_t>(maskBit | 126);
    out[n++] = static_cast<uint8_t>(length >> 8);
    out[n++] = static_cast<uint8_t>(length);
  } else {
    out[n++] = static_cast<uint8_t>(maskBit | 127);
    for (int shift = 56; shift >= 0; shift -= 8) out[n++] = static_cast<uint8_t>(length >> shift);
  }
  if (maskKey != nullptr) {
    std::memcpy(out + n, maskKey, 4);
    n += 4;
  }
  return n;
}

std::string Net_WebSocketAcceptValue(const std::string& key) {
  // The fixed value every WebSocket end appends to the key (RFC 6455 1.3).
  static const char kGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  Sha1Context ctx;
  Sha1_Reset(&ctx);
  Sha1_Input(&ctx, reinterpret_cast<const uint8_t*>(key.data()), static_cast<uint32_t>(key.size()));
  Sha1_Input(&ctx, reinterpret_cast<const uint8_t*>(kGuid), sizeof kGuid - 1);
  Sha1_Result(&ctx);
  uint8_t digest[20];
  for (int i = 0; i < 5; ++i) {
    digest[i * 4] = static_cast<uint8_t>(ctx.hash[i] >> 24);
    digest[i * 4 + 1] = static_cast<uint8_t>(ctx.hash[i] >> 16);
    digest[i * 4 + 2] = static_cast<uint8_t>(ctx.hash[i] >> 8);
    digest[i * 4 + 3] = static_cast<uint8_t>(ctx.hash[i]);
  }
  char text[32];
  Base64_Encode(digest, 20, text, sizeof text);
  return text;
}

}  // namespace bw

bool bw::WebSocket_WriteFrame(uint8_t* block, int32_t* blockSize, const uint8_t* payload, int32_t length,
                                 bool text) {
  const int32_t header = length <= 125 ? 2 : (length < 65536 ? 4 : 10);
  const int32_t total = header + length;
  if (block == nullptr || *blockSize < total) {
    *blockSize = total;
    return false;
  }
  bw::Net_WebSocketFrameHeader(block, text ? 1 : 2, static_cast<uint64_t>(length), nullptr);
  if (length > 0) std::memcpy(block + header, payload, static_cast<size_t>(length));
  *blockSize = total;
  return true;
}

void SocketBuffer::Assign(const uint8_t* from, int32_t count) {
  if (bytes.size() < size_t(count)) bytes.resize(size_t(count));
  if (count > 0) std::memmove(bytes.data(), from, size_t(count));
  length = count;
}

namespace bw {
namespace {
// An upgrade request longer than this is not a browser's or a library's: the client is dropped.
constexpr size_t kMaxRequestBytes = 16384;

// A pong or close to a client, unmasked (a server never masks). Control payloads are at most
// 125 bytes by the protocol, so the frame fits a fixed block.
void SendControl(vxSocket* s, uint8_t opcode, const uint8_t* payload, int32_t length) {
  uint8_t frame[kMaxFrameHeader + 125];
  if (length > 125) length = 125;
  const int32_t header = Net_WebSocketFrameHeader(frame, opcode, static_cast<uint64_t>(length), nullptr);
  if (length > 0) std::memcpy(frame + header, payload, static_cast<size_t>(length));
  s->Send(frame, header + length);
}

const uint8_t* FindHeaderEnd(const uint8_t* begin, const uint8_t* end) {
  static const uint8_t kBlank[] = {'\r', '\n', '\r', '\n'};
  for (const uint8_t* p = begin; p + 4 <= end; ++p)
    if (std::memcmp(p, kBlank, 4) == 0) return p + 4;
  return nullptr;
}
}  // namespace
}  // namespace bw

// Frames from clients are masked (the mask is undone in place, in the received bytes); an
// unmasked one is read too. A whole unfragmented message is handed out where it lies, without
// a copy; a fragmented one is joined in assembly. The handed-out bytes stay valid until the
// next call. Not a WebSocket server's client (kind other than ws): the bytes pass as they are.
bool vxSocket::DecodeWebSocketFrames(const uint8_t** cursor, const uint8_t** end, const uint8_t** message,
                                     int32_t* length, bool* isText) {
  if (kind != bw::kSocketWs) {
    if (*cursor == *end) return false;
    *message = *cursor;
    *length = static_cast<int32_t>(*end - *cursor);
    *isText = false;
    *cursor = *end;
    return true;
  }
  if (partialFrame.length > 0) {
    frameWork_.assign(partialFrame.bytes.begin(), partialFrame.bytes.begin() + partialFrame.length);
    frameWork_.insert(frameWork_.end(), *cursor, *end);
    partialFrame.length = 0;
    *cursor = frameWork_.data();
    *end = frameWork_.data() + frameWork_.size();
  }
  uint8_t* c = const_cast<uint8_t*>(*cursor);
  uint8_t* e = const_cast<uint8_t*>(*end);
  const auto hold = [&](const uint8_t* from) {
    partialFrame.Assign(from, static_cast<int32_t>(e - from));
    *cursor = e;
    return false;
  };
  if (state == bw::kStateWaitingUpgrade) {
    // The request may come in pieces: it is handed on once its blank line has arrived.
    if (c == e) return false;
    const uint8_t* headerEnd = bw::FindHeaderEnd(c, e);
    if (headerEnd == nullptr) {
      if (size_t(e - c) > bw::kMaxRequestBytes) {
        bw::Console_DebugPrintf("Socket(%d): WS handshake failed (%s).\n", id, "request too long");
        broken = true;
        *cursor = e;
        return false;
      }
      return hold(c);
    }
    assembly.assign(static_cast<const uint8_t*>(c), headerEnd);
    if (headerEnd < e) hold(headerEnd);
    *cursor = e;
    *message = assembly.data();
    *length = static_cast<int32_t>(assembly.size());
    *isText = false;
    return true;
  }
  while (c < e) {
    const size_t avail = size_t(e - c);
    if (avail < 2) return hold(c);
    const bool fin = (c[0] & 0x80) != 0;
    const int opcode = c[0] & 0x0F;
    const bool masked = (c[1] & 0x80) != 0;
    uint64_t size = c[1] & 0x7F;
    size_t header = 2;
    if (size == 126) {
      if (avail < 4) return hold(c);
      size = (uint64_t(c[2]) << 8) | c[3];
      header = 4;
    } else if (size == 127) {
      if (avail < 10) return hold(c);
      size = 0;
      for (int i = 0; i < 8; ++i) size = (size << 8) | c[2 + i];
      header = 10;
    }
    if (size > bw::Net_MaxMessageBytes()) {
      bw::Console_DebugPrintf("Socket(%d): WebSocket frame of %llu bytes is too large, closing the connection.\n", id,
                                   static_cast<unsigned long long>(size));
      broken = true;
      *cursor = e;
      return false;
    }
    if (masked) header += 4;
    if (avail < header + size) return hold(c);
    uint8_t* payload = c + header;
    if (masked) {
      const uint8_t* key = payload - 4;
      for (uint64_t i = 0; i < size; ++i) payload[i] ^= key[i & 3];
    }
    const int32_t n = static_cast<int32_t>(size);
    uint8_t* next = payload + size;
    switch (opcode) {
      case 0:
      case 1:
      case 2: {
        if (opcode == 1) assemblyText = true;
        if (opcode == 2) assemblyText = false;
        if (fin && opcode != 0) {
          *message = payload;
          *length = n;
          *isText = opcode == 1;
          *cursor = next;
          return true;
        }
        if (opcode != 0) assemblyFilled = 0;
        if (size_t(assemblyFilled) + size > bw::Net_MaxMessageBytes()) {
          bw::Console_DebugPrintf("Socket(%d): WebSocket message is too large, closing the connection.\n", id);
          broken = true;
          *cursor = e;
          return false;
        }
        if (assembly.size() < size_t(assemblyFilled) + size) assembly.resize(size_t(assemblyFilled) + size);
        if (n > 0) std::memcpy(assembly.data() + assemblyFilled, payload, size_t(n));
        assemblyFilled += n;
        if (fin) {
          *message = assembly.data();
          *length = assemblyFilled;
          *isText = assemblyText;
          assemblyFilled = 0;
          *cursor = next;
          return true;
        }
        break;
      }
      case 8:
        if (n >= 2)
          bw::Console_DebugPrintf("Socket(%d): Connection closed, error code %d.\n", id, (payload[0] << 8) | payload[1]);
        else
          bw::Console_DebugPrintf("Socket(%d): Connection closed, no error.\n", id);
        // The closing peer waits for the close to be answered before it lets the connection go.
        bw::SendControl(this, 8, payload, n >= 2 ? 2 : 0);
        *cursor = e;
        return false;
      case 9:
        bw::SendControl(this, 10, payload, n);
        break;
      case 10:
        break;
      default:
        bw::Console_DebugPrintf("Socket(%d): Unknown WebSocket opcode %d (header is 0x%x, length is %d)\n", id, opcode,
                                     c[0], static_cast<int32_t>(avail));
        *cursor = e;
        return false;
    }
    c = next;
  }
  *cursor = e;
  return false;
}
