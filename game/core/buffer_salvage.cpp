/*
 * Runs the runner's zlib inflation into a fresh undefined result, then adopts it as a Value.
 */
#include "game/core/buffer_salvage.h"

#include "runner/io/buffer_builtins.h"

namespace bw::game {

Value InflatedSoundPart(const Value& buffer) {
  RValue out;
  out.flags = 0;
  Value_InitUndefined(&out);
  Io_BufferDecompressSoundPart(out, *buffer.Raw());
  return Value::Adopt(out);
}

}  // namespace bw::game
