#include "runner/debug/debugger/debugger_messages.h"

#include "runner/debug/debugger/debugger_packet.h"

namespace bw {

void Debug_WriteMessages(DebugReply& reply) {
  const std::vector<DebugMessage>& messages = Base_DebugMessages();
  reply.U16(uint16_t(messages.size()));
  for (const DebugMessage& m : messages) {
    reply.U16(m.category);
    reply.Text(m.text.c_str());
  }
  Base_DebugClearQueuedMessages();
}

void Debug_WriteOutputText(DebugReply& reply) {
  std::string& capture = Base_DebugCapturedText();
  reply.Text(capture.c_str());
  capture.clear();
}

}  // namespace bw
