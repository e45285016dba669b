// Reliable UDP's records: the peers heard from (with the ids waiting to be acknowledged) and the
// datagrams sent and not yet acknowledged (each keeps its buffer for re-sending). Main thread
// only, under SocketMutex (the poll and the send built-ins). Lists, since a record is used by
// its address (RelyPending::Remove, a peer found then filled) and must not move.

#include "runner/net/reliable_udp.h"

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "platform/monotonic_clock.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/io/crc32.h"
#include "runner/net/network_send.h"
#include "runner/net/vx_socket.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// A peer's ring holds the last 255 ids received: repeats among them are dropped, and 254 ids
// waiting (the ring full) send the acknowledgement at once. An id older than the ring is no
// longer recognised as a repeat.
constexpr int32_t kRing = 255;
// How long received ids wait to be acknowledged together, and how long a sent datagram waits
// for its acknowledgement before it goes again. The re-send wait must stay well above the
// acknowledgement wait plus a round trip, or every datagram would be sent twice.
constexpr float kAckSeconds = 1.0f;
constexpr float kResendSeconds = 3.0f;

// One (socket, address, port) heard from. ring[read..write) are the ids received and not yet
// acknowledged; every entry stays as a repeat guard until overwritten.
struct RelyPeer {
  std::string address;
  int32_t port = 0;
  int32_t socketId = 0;
  uint32_t ring[kRing] = {};
  int32_t read = 0;
  int32_t write = 0;
  int64_t lastAck = 0;
  void SendAck();
};

// A datagram sent and not yet acknowledged; buffer (a buffer table index) is owned and freed
// when the acknowledgement comes or the re-send fails. g_pending is in order of last send,
// oldest first.
struct RelyPending {
  uint32_t packetId = 0;
  int32_t buffer = -1;
  std::string address;
  int32_t port = 0;
  int32_t socketId = 0;
  int64_t lastSend = 0;
  // Unlinks this record and frees its buffer (and the record).
  void Remove();
};

// Packet ids start at 1: 0 fills an empty ring, so an id 0 would read as a repeat.
uint32_t g_nextId = 1;
std::list<RelyPeer> g_peers;
std::list<RelyPending> g_pending;

float SecondsSince(int64_t then) { return float(Platform_TimeMicroseconds() - then) / 1000000.0f; }

// A fast buffer holding the header (with its CRC) and the body. Layout, little-endian: CRC-32 of
// bytes 4 on (0), kind (4), three zero bytes (5), packet id (8), body (12). The buffer is the
// pending record's to keep for re-sends.
int32_t BuildDatagram(uint8_t kind, uint32_t packetId, const uint8_t* body, int32_t size) {
  const int32_t index = Buffer_Create(size + 12, buffer_fast, 1);
  IBuffer* b = Buffer_Get(index);
  if (b == nullptr) return -1;
  uint8_t* p = b->m_pData;
  p[4] = kind;
  p[5] = p[6] = p[7] = 0;
  Net_WriteU32LE(p + 8, packetId);
  if (size > 0) std::memcpy(p + 12, body, size_t(size));
  Net_WriteU32LE(p, Crc32_Block(p + 4, size + 8));
  b->m_UsedSize = size + 12;
  return index;
}

void RelyPending::Remove() {
  for (auto it = g_pending.begin(); it != g_pending.end(); ++it) {
    if (&*it != this) continue;
    Buffer_Free(buffer);
    g_pending.erase(it);
    return;
  }
}

// The acknowledgement is itself a reliable datagram (kind 2, with its own id), so it is
// re-sent until acknowledged in turn.
void RelyPeer::SendAck() {
  const int32_t n = ((write - read) % kRing + kRing) % kRing;
  if (n == 0) return;
  std::vector<uint8_t> ids(size_t(n) * 4);
  int32_t at = 0;
  for (int32_t i = read; i != write; i = (i + 1) % kRing) Net_WriteU32LE(ids.data() + 4 * at++, ring[i]);
  const uint32_t packetId = g_nextId++;
  const int32_t buffer = BuildDatagram(2, packetId, ids.data(), n * 4);
  if (buffer >= 0) {
    Rely_SendRaw(socketId, address.c_str(), port, buffer, -1);
    Rely_AddPending(socketId, address.c_str(), port, buffer, packetId);
  }
  read = write;
  lastAck = Platform_TimeMicroseconds();
}

}  // namespace
}  // namespace bw

int32_t bw::Net_RelySend(int32_t socketId, const char* address, int32_t port, const uint8_t* payload, int32_t size) {
  const uint32_t packetId = bw::g_nextId++;
  const int32_t buffer = bw::BuildDatagram(1, packetId, payload, size);
  if (buffer < 0) return -1;
  const int32_t sent = Rely_SendRaw(socketId, address, port, buffer, size + 12);
  Rely_AddPending(socketId, address, port, buffer, packetId);
  return sent;
}

int32_t bw::Rely_SendRaw(int32_t socketId, const char* address, int32_t port, int32_t buffer, int32_t size) {
  IBuffer* b = Buffer_Get(buffer);
  if (b == nullptr) return -1;
  if (size < 0) size = b->m_UsedSize;
  return Network_SendUDP(socketId, address, port, buffer, size, false);
}

void bw::Rely_AddPending(int32_t socketId, const char* address, int32_t port, int32_t buffer, uint32_t packetId) {
  bw::RelyPending p;
  p.packetId = packetId;
  p.buffer = buffer;
  p.address = address;
  p.port = port;
  p.socketId = socketId;
  p.lastSend = Platform_TimeMicroseconds();
  bw::g_pending.push_back(std::move(p));
}

// False for a repeat (an id still in the peer's ring). A new peer is made on its first packet and
// kept for the run, so its acknowledgements keep coming.
bool bw::Rely_RecordReceived(int32_t socketId, const char* sender, int32_t senderPort, uint32_t packetId) {
  bw::RelyPeer* peer = nullptr;
  for (auto& p : bw::g_peers)
    if (p.port == senderPort && p.socketId == socketId && p.address == sender) peer = &p;
  if (peer == nullptr) {
    bw::g_peers.emplace_back();
    peer = &bw::g_peers.back();
    peer->address = sender;
    peer->port = senderPort;
    peer->socketId = socketId;
    peer->lastAck = Platform_TimeMicroseconds();
  } else {
    for (uint32_t id : peer->ring) {
      if (id == packetId) {
        Console_DebugPrintf("Already received packet %d from %s:%d\n", int32_t(packetId), sender, senderPort);
        return false;
      }
    }
  }
  peer->ring[peer->write] = packetId;
  peer->write = (peer->write + 1) % bw::kRing;
  if (((peer->write - peer->read) % bw::kRing + bw::kRing) % bw::kRing == bw::kRing - 1) peer->SendAck();
  return true;
}

// Kind 0 carries no id and is delivered unchecked for repeats; kind 1 is data, delivered once;
// kind 2 lists acknowledged ids (4 bytes each after the header), which end their pending
// records, and delivers nothing.
const uint8_t* bw::Rely_Unwrap(int32_t socketId, const uint8_t* datagram, int32_t length, const char* sender,
                                  int32_t senderPort) {
  // Shorter than the CRC and kind: nothing to check, so nothing to trust.
  if (length < 8 || bw::Net_ReadU32LE(datagram) != Crc32_Block(datagram + 4, length - 4)) {
    Console_DebugPrintf("RELY: crc on incoming packet from %s:%d does not match, discarding!\n", sender, senderPort);
    return nullptr;
  }
  const uint8_t kind = datagram[4];
  if (kind == 0) return datagram + 8;
  if ((kind == 1 || kind == 2) && length < 12) {
    Console_DebugPrintf("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", sender, senderPort);
    return nullptr;
  }
  if (kind == 1) {
    if (!Rely_RecordReceived(socketId, sender, senderPort, bw::Net_ReadU32LE(datagram + 8))) return nullptr;
    return datagram + 12;
  }
  if (kind == 2) {
    if (!Rely_RecordReceived(socketId, sender, senderPort, bw::Net_ReadU32LE(datagram + 8))) return nullptr;
    for (int32_t at = 12; at + 4 <= length; at += 4) {
      const uint32_t acked = bw::Net_ReadU32LE(datagram + at);
      for (auto it = bw::g_pending.begin(); it != bw::g_pending.end(); ++it) {
        if (it->packetId == acked) {
          it->Remove();
          break;
        }
      }
    }
    return nullptr;
  }
  Console_DebugPrintf("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", sender, senderPort);
  return nullptr;
}

// At most one re-send a poll, the oldest, so a backlog of lost datagrams is spread over frames
// instead of flooding one.
void bw::Net_RelyProcessTimers() {
  for (auto& peer : bw::g_peers)
    if (bw::SecondsSince(peer.lastAck) > bw::kAckSeconds) peer.SendAck();
  while (!bw::g_pending.empty() && bw::SecondsSince(bw::g_pending.front().lastSend) > bw::kResendSeconds) {
    bw::RelyPending record = std::move(bw::g_pending.front());
    bw::g_pending.pop_front();
    if (Rely_SendRaw(record.socketId, record.address.c_str(), record.port, record.buffer, -1) < 0) {
      Buffer_Free(record.buffer);
      continue;
    }
    record.lastSend = Platform_TimeMicroseconds();
    bw::g_pending.push_back(std::move(record));
    break;
  }
}

namespace bw {
int32_t Net_RelyPendingCount() { return static_cast<int32_t>(g_pending.size()); }
int32_t Net_RelyPeerCount() { return static_cast<int32_t>(g_peers.size()); }
void Net_RelyReset() {
  for (auto& p : g_pending) Buffer_Free(p.buffer);
  g_pending.clear();
  g_peers.clear();
}
}  // namespace bw
