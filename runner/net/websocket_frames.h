#pragma once
// WebSocket frames (RFC 6455): the writer both ends use and the accept value of the upgrade.
// The server side's decoder is vxSocket::DecodeWebSocketFrames.

#include <cstdint>
#include <string>

namespace bw {
// The longest header a frame can have: 2 bytes, 8 of length, 4 of mask.
constexpr int32_t kMaxFrameHeader = 14;
// Writes a frame header (FIN set) into out; the mask key is written when given. Its size.
int32_t Net_WebSocketFrameHeader(uint8_t* out, uint8_t opcode, uint64_t length, const uint8_t* maskKey);
// The Sec-WebSocket-Accept value for a Sec-WebSocket-Key.
std::string Net_WebSocketAcceptValue(const std::string& key);

// One unmasked frame holding one whole text or binary message. When the block is smaller than
// the frame, sets *blockSize to the frame's size and returns false (grow and call again).
bool WebSocket_WriteFrame(uint8_t* block, int32_t* blockSize, const uint8_t* payload, int32_t length,
                             bool text);
}  // namespace bw
