#pragma once
// The read commands that carry the game's data to the IDE: instances (7), structs (8), the state
// report (11), arrays (12), data-structure contents (13), buffer pages (16), the set-value write
// (17) and texture and surface images (18). Every request field comes from the packet, so
// indices, addresses and pages are checked before anything is read through them.
//
// `mainThread` is false when the service thread answers while a modal dialog holds the main
// thread. Script code (instance variable getters, struct accessors), the collector, the pools and
// the graphics context belong to the main thread, so off it these commands keep the request's
// shape but read nothing that runs code and store nothing.

namespace bw {

class DebugPacketReader;
class DebugReply;

void Debug_ReadInstances(DebugReply& reply, DebugPacketReader& in, bool mainThread);
void Debug_ReadStructs(DebugReply& reply, DebugPacketReader& in, bool mainThread);
void Debug_ReadStateReport(DebugReply& reply, DebugPacketReader& in, bool mainThread);
void Debug_ReadArrays(DebugReply& reply, DebugPacketReader& in);
void Debug_ReadDataStructures(DebugReply& reply, DebugPacketReader& in);
void Debug_ReadBuffers(DebugReply& reply, DebugPacketReader& in);
void Debug_SetValue(DebugReply& reply, DebugPacketReader& in, bool mainThread);
void Debug_ReadImages(DebugReply& reply, DebugPacketReader& in, bool mainThread);

}  // namespace bw
