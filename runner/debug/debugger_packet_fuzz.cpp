// Fuzzes the debugger link's packet reading: any bytes as a command packet for the commands that
// need no running game, and as a compiled expression in both of its forms. Nothing may read past
// the bytes given.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/debug/debugger_link.h"
#include "runner/debug/debugger_packet.h"
#include "runner/debug/debugger_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace bw;
  // An exact-size copy, so that any read past the end is caught.
  std::vector<uint8_t> bytes(data, data + size);
  if (size >= 16) {
    static const uint32_t kCommands[] = {0, 1, 2, 5, 6, 9, 15, 20, 21, 22};
    const uint32_t command = kCommands[bytes[12] % (sizeof kCommands / sizeof kCommands[0])];
    std::memcpy(bytes.data() + 12, &command, 4);
    ProcessDebugPacket(nullptr, bytes.data(), int32_t(bytes.size()));
    Debug_Link().stepKind = -1;
    Debug_Link().paused = false;
  }
  for (ExpressionForm form : {ExpressionForm::kWatch, ExpressionForm::kCondition}) {
    DebugPacketReader in(data, size);
    CompiledExpression expression;
    Debug_ReadCompiledExpression(in, form, &expression);
  }
  return 0;
}
