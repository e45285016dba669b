/*
 * Writes the GEN8 chunk, whose fields depend on the version byte. HeaderRoomOrderOffset tells
 * where the room order starts, and WriteHeaderChunk writes just the fields that begin before it,
 * so the offsets in the two functions must agree.
 */
#include "tools/datawin/header_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

uint32_t HeaderRoomOrderOffset(uint8_t version) {
  if (version < 8) return 44;
  if (version < 10) return 100;
  switch (version) {
    case 10: return 104;
    case 11: return 112;
    case 12: return 120;
    // Each step is the size of the field added: 124 + 4 = 128.
    case 13: return 124;
    default: return 128;
  }
}

void WriteHeaderChunk(Writer& writer, const GameHeader& h) {
  ChunkWriter& c = writer.Chunk("GEN8");
  const uint8_t v = h.version;
  const uint32_t orderAt = HeaderRoomOrderOffset(v);
  // Writes a field only when the version has it, that is when it starts before the room order.
  auto has = [&](uint32_t offset) { return offset < orderAt; };

  c.U8(h.quiet);
  c.U8(v);
  c.U16(0);
  c.U32(0);
  c.String(h.configName);
  c.U32(h.lastInstanceId);
  c.U32(h.lastTileId);
  c.U32(h.gameId);
  c.Bytes(h.guid, 16);
  c.String(h.gameName);
  if (has(44)) {
    c.Zeros(16);            // 44: reserved from version 8 on
    c.U32(h.windowWidth);   // 60
    c.U32(h.windowHeight);  // 64
    c.U32(h.windowFlags);   // 68
    c.U32(0);               // 72
    c.Zeros(16);            // 76
    c.U64(h.buildTimestamp);  // 92
  }
  if (has(100)) c.String(h.displayName);
  if (has(104)) c.U64(0);
  if (has(112)) c.U64(h.featureFlags);
  if (has(120)) c.U32(0);
  if (has(124)) c.U32(0);
  c.U32(static_cast<uint32_t>(h.roomOrder.size()));
  for (int32_t room : h.roomOrder) c.I32(room);
  // This tail follows the room order, so it is chosen by version: 13 and 14 differ here as well as
  // in the offset.
  if (v >= 14) {
    c.U64(0);
    c.Zeros(32);
    c.F32(h.gameSpeed);
  }
}

}  // namespace bw::datawin
