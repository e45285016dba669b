#pragma once
// The game-data command's reply: the protocol version, then the code units, object types with
// their events, scripts, built-in function and script names, rooms with their creation code and
// timelines, each code unit with the bytecode address the IDE places breakpoints from.

class vxSocket;

namespace bw {

class DebugReply;

// The reply, header included.
void Debug_WriteGameData(DebugReply& reply);
// Answers the game-data command on the client.
void Debug_SendGameData(vxSocket* client);

}  // namespace bw
