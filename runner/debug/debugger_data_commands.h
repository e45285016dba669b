#pragma once
// The read commands that carry the game's data to the IDE: instances (7), structs (8), the state
// report (11), arrays (12), data-structure contents (13), buffer pages (16), the set-value write
// (17) and texture and surface images (18). Every request field comes from the packet, so
// indices, addresses and pages are checked before anything is read through them.

namespace bw {

class DebugPacketReader;
class DebugReply;

void Debug_ReadInstances(DebugReply& reply, DebugPacketReader& in);
void Debug_ReadStructs(DebugReply& reply, DebugPacketReader& in);
void Debug_ReadStateReport(DebugReply& reply, DebugPacketReader& in);
void Debug_ReadArrays(DebugReply& reply, DebugPacketReader& in);
void Debug_ReadDataStructures(DebugReply& reply, DebugPacketReader& in);
void Debug_ReadBuffers(DebugReply& reply, DebugPacketReader& in);
void Debug_SetValue(DebugReply& reply, DebugPacketReader& in);
void Debug_ReadImages(DebugReply& reply, DebugPacketReader& in);

}  // namespace bw
