#pragma once
// Reliable delivery over UDP. A reliable datagram carries a CRC of everything after it, a kind
// (0 plain, 1 data, 2 acknowledgement), three zero bytes and a packet id; the receiver drops
// damaged and repeated packets and acknowledges what it got about once a second (at once when
// 254 ids wait); the sender re-sends what stays unacknowledged every 3 seconds. Acknowledgements
// are reliable packets too. All of it runs on the main thread under SocketMutex.

#include <cstdint>

namespace bw {
// Sends the payload reliably; the send result (negative on failure, else the datagram's size).
int32_t Net_RelySend(int32_t socketId, const char* address, int32_t port, const uint8_t* payload, int32_t size);
// Sends the buffer's bytes (size -1: its used size) as one datagram; -1 without the buffer.
int32_t Rely_SendRaw(int32_t socketId, const char* address, int32_t port, int32_t buffer, int32_t size);
void Rely_AddPending(int32_t socketId, const char* address, int32_t port, int32_t buffer, uint32_t packetId);
// The payload's position in the datagram, or null when nothing is to be delivered.
const uint8_t* Rely_Unwrap(int32_t socketId, const uint8_t* datagram, int32_t length, const char* sender,
                              int32_t senderPort);
bool Rely_RecordReceived(int32_t socketId, const char* sender, int32_t senderPort, uint32_t packetId);
// The two timers: acknowledgements due, then at most one re-send.
void Net_RelyProcessTimers();

// Test support: pending records and known peers.
int32_t Net_RelyPendingCount();
int32_t Net_RelyPeerCount();
// Forgets every record (program end).
void Net_RelyReset();
}  // namespace bw
