#pragma once
// The client end's frame reader: the frames a WebSocket server sends (unmasked; masked ones are
// read too), with fragments joined into whole messages. Messages larger than Net_MaxMessageBytes
// break the reader instead of being held.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bw {

class WebSocketReader {
 public:
  enum class Result {
    kNeedMore,  // no complete frame yet
    kFrame,     // a frame that completed no message (a fragment, a pong)
    kMessage,   // Message() and IsText() hold it until the next call
    kPing,      // answer with a pong carrying Control()
    kClose,     // the peer closes; Control() holds its status code, if any
    kBroken,    // too large, or an opcode that means nothing
  };

  void Append(const uint8_t* bytes, size_t count);
  Result Next();
  size_t Buffered() const { return in_.size() - read_; }
  const std::vector<uint8_t>& Message() const { return message_; }
  bool IsText() const { return messageText_; }
  const uint8_t* Control() const { return control_; }
  int32_t ControlSize() const { return controlSize_; }

 private:
  // Received bytes; in_[read_..] are not yet decoded (masked payloads are unmasked in place).
  std::vector<uint8_t> in_;
  size_t read_ = 0;
  // The fragments of the message under way (assembling_), its kind from its first frame.
  std::vector<uint8_t> assembly_;
  bool assemblyText_ = false;
  bool assembling_ = false;
  // The last whole message, swapped out of assembly_.
  std::vector<uint8_t> message_;
  bool messageText_ = false;
  // A ping's or close's payload, pointing into in_: valid only until the next Append or Next.
  const uint8_t* control_ = nullptr;
  int32_t controlSize_ = 0;
};

}  // namespace bw
