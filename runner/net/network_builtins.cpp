// The network built-ins. Scripts name sockets and servers by their socket table row. Socket
// failures are printed on the debug console and returned as negative numbers; misuse of a
// built-in is a runtime error, after which the built-in keeps its failure result.
//
// A built-in sets its failure result first, so an early return leaves it. Called from scripts
// on the main thread; the connect built-ins may wait (see vxSocket::ConnectWrap), the others do
// not wait on the peer.

#include "runner/net/network_builtins.h"

#include <cstring>

#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/base/command_line.h"
#include "runner/net/network_send.h"
#include "runner/net/reliable_udp.h"
#include "runner/net/socket_address.h"
#include "runner/net/socket_table.h"
#include "runner/net/vx_server.h"
#include "runner/net/vx_socket.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

void NetworkReal(RValue& result, double v) {
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, v);
}

// Networking is not offered to a live wallpaper; the call is reported and goes on.
void CheckWallpaper() {
  if (Base_GameDataLiveWallpaper()) {
    const char* name = BuiltinFunction_Name(Value_CurrentBuiltin());
    Runtime_ReportError("Error :: %s invalid in a Live Wallpaper\n", name);
  }
}

// The bytes of a buffer argument and the size asked for, cut to the buffer's size.
IBuffer* BufferArg(RValue* args, int index, int sizeIndex, int32_t* size) {
  const int32_t handle = Arg_GetHandleChecked(args, index, kHandleBuffer, nullptr, true, false);
  IBuffer* b = Buffer_Get(handle);
  if (b == nullptr) return nullptr;
  int32_t n = Arg_GetInt32(args, sizeIndex);
  if (n < 0) n = 0;
  if (n > b->m_Size) n = b->m_Size;
  *size = n;
  return b;
}

SocketEntry* Row(int32_t id) {
  if (id < 0 || id > 1023 || !SocketTable[id].used) return nullptr;
  return &SocketTable[id];
}

// The row's socket, or a server row's listening socket.
vxSocket* RowSocket(SocketEntry* row) {
  if (row == nullptr) return nullptr;
  if (row->server != nullptr) return row->server->listener;
  return row->socket;
}

// Steps shared by the two socket creators: the kind checks and a row with its socket. The 64 KiB
// receive buffer is what makes the poll read the socket. The row id, or -1 (reported).
int32_t MakeSocket(int32_t kind) {
  if (kind == kSocketBluetooth) {
    Runtime_ReportError("Error: Bluetooth not yet implemented");
    return -1;
  }
  if (Net_SocketKindIsWebSocket(kind) && !Network_IsWebSocketSupported()) {
    Console_DebugPrintf("WebSocket is only available on Windows 8 and newer");
    return -1;
  }
  const int32_t id = SocketTable_Alloc();
  if (id < 0) {
    Runtime_ReportError("Cannot allocate any more sockets");
    return -1;
  }
  auto* s = new vxSocket(kind);
  SocketTable[id].socket = s;
  s->id = id;
  s->receiveBuffer.resize(65536);
  return id;
}

void network_create_socket(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CheckWallpaper();
  NetworkReal(result, -1);
  Net_NetworkEnsureStarted();
  SocketMutexHold hold;
  const int32_t kind = Arg_GetInt32(args, 0);
  const int32_t id = MakeSocket(kind);
  if (id < 0) return;
  if (Net_SocketKindIsDatagram(kind)) SocketTable[id].socket->Create();
  NetworkReal(result, id);
}

void network_create_socket_ext(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CheckWallpaper();
  NetworkReal(result, -1);
  Net_NetworkEnsureStarted();
  const int32_t kind = Arg_GetInt32(args, 0);
  const int32_t port = Arg_GetInt32(args, 1);
  SocketMutexHold hold;
  const int32_t id = MakeSocket(kind);
  if (id < 0) return;
  vxSocket* s = SocketTable[id].socket;
  s->Create();
  if (kind != 3 && s->BindAny(port) != 0) {
    Net_FreeSocket(id);
    return;
  }
  NetworkReal(result, id);
}

// The server row's id, or -1; the row is released again when Start fails.
void CreateServer(RValue& result, RValue* args, bool raw) {
  CheckWallpaper();
  NetworkReal(result, -1);
  Net_NetworkEnsureStarted();
  SocketMutexHold hold;
  const int32_t kind = Arg_GetInt32(args, 0);
  const int32_t port = Arg_GetInt32(args, 1);
  const int32_t max = Arg_GetInt32(args, 2);
  if (max >= 1015) {
    Runtime_ReportError("Maximum number of clients for server must be less than %d on this platform", 1014);
    return;
  }
  if (max < 1) {
    Runtime_ReportError("Maximum number of clients for server cannot be less than 1");
    return;
  }
  if (kind == kSocketBluetooth) {
    Runtime_ReportError("Error: Bluetooth not yet implemented");
    return;
  }
  if (kind == kSocketWss) {
    Runtime_ReportError("Error: WSS not yet implemented");
    return;
  }
  const int32_t id = SocketTable_Alloc();
  if (id < 0) {
    Runtime_ReportError("Cannot allocate anymore sockets");
    return;
  }
  auto* server = new vxServer(raw);
  SocketTable[id].server = server;
  if (server->Start(kind, port, max, false) != 0) {
    delete server;
    SocketTable[id] = SocketEntry{};
    return;
  }
  server->SetId(id);
  NetworkReal(result, id);
}

void network_create_server(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CreateServer(result, args, false);
}
void network_create_server_raw(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CreateServer(result, args, true);
}

// The socket a connect built-in names, or null after "Illegal socket index".
vxSocket* ConnectSocket(RValue* args) {
  const int32_t id = Arg_GetInt32(args, 0);
  SocketEntry* row = Row(id);
  if (row == nullptr || row->socket == nullptr) {
    Runtime_ReportError("Illegal socket index");
    return nullptr;
  }
  return row->socket;
}

void network_connect(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  CheckWallpaper();
  NetworkReal(result, 0);
  Net_NetworkEnsureStarted();
  SocketMutexHold hold;
  if (argc != 3) {
    Runtime_ReportError("Illegal argument count");
    return;
  }
  vxSocket* s = ConnectSocket(args);
  if (s == nullptr) return;
  s->raw = false;
  NetworkReal(result, s->ConnectWrap(Arg_GetString(args, 1), Arg_GetInt32(args, 2), true));
}

// The asynchronous setting is forced on for this one connect and restored after it, so the
// script's own setting (network_set_config) is left as it was.
void ConnectAsync(RValue& result, int argc, RValue* args, bool raw) {
  CheckWallpaper();
  NetworkReal(result, -1);
  Net_NetworkEnsureStarted();
  SocketMutexHold hold;
  if (argc != 3) {
    Runtime_ReportError("Illegal argument count");
    return;
  }
  vxSocket* s = ConnectSocket(args);
  if (s == nullptr) return;
  const bool saved = g_network_async_connect;
  g_network_async_connect = true;
  s->raw = raw;
  const int32_t r = s->ConnectWrap(Arg_GetString(args, 1), Arg_GetInt32(args, 2), !raw);
  g_network_async_connect = saved;
  NetworkReal(result, r >= 0 ? s->id : -1);
}

void network_connect_async(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  ConnectAsync(result, argc, args, false);
}
void network_connect_raw_async(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  ConnectAsync(result, argc, args, true);
}

void network_connect_raw(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CheckWallpaper();
  NetworkReal(result, -1);
  Net_NetworkEnsureStarted();
  SocketMutexHold hold;
  vxSocket* s = ConnectSocket(args);
  if (s == nullptr) return;
  s->raw = true;
  const char* address = Arg_GetString(args, 1);
  const int32_t port = Arg_GetInt32(args, 2);
  NetworkReal(result, Net_SocketKindIsWebSocket(s->kind) ? s->ConnectWrap(address, port, false) : s->Connect(address, port));
}

// With the packet header (header A), so the other end can cut the stream back into packets.
void network_send_packet(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CheckWallpaper();
  NetworkReal(result, -1);
  SocketMutexHold hold;
  SocketEntry* row = Row(Arg_GetInt32(args, 0));
  int32_t size = 0;
  IBuffer* b = BufferArg(args, 1, 2, &size);
  if (row == nullptr || row->socket == nullptr || b == nullptr) return;
  vxSocket* s = row->socket;
  if (Net_SocketKindIsStream(s->kind) && s->raw)
    Console_DebugPrintf(
        "WARNING: network_send_packet() called on RAW socket - you appear to be mixing raw/non-raw APIs.\n");
  if (Net_SocketKindIsWebSocket(s->kind)) {
    NetworkReal(result, s->SendWebSocket(b->m_pData, size, true, false) >= 0 ? size : -1);
    return;
  }
  NetworkReal(result, s->SendPacket(b->m_pData, size));
}

// Options (WebSocket sockets only): 1 send as a binary message, 2 as a text message; both, or
// any other bit, is misuse. The bytes go out without the packet header.
void network_send_raw(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  CheckWallpaper();
  NetworkReal(result, -1);
  SocketMutexHold hold;
  SocketEntry* row = Row(Arg_GetInt32(args, 0));
  int32_t size = 0;
  IBuffer* b = BufferArg(args, 1, 2, &size);
  const int32_t options = argc > 3 ? Arg_GetInt32(args, 3) : 0;
  if (row == nullptr || row->socket == nullptr || b == nullptr) return;
  vxSocket* s = row->socket;
  // The reports below do not stop the send; they are reported after it, as errors end the call.
  const char* error = nullptr;
  if ((options & 3) == 3)
    error = "network_send_raw() - Invalid combined use of network_send_binary and network_send_text";
  else if (options > 3)
    error = "network_send_raw() - Invalid 'options' parameter";
  if (Net_SocketKindIsStream(s->kind) && !s->raw)
    Console_DebugPrintf(
        "WARNING: network_send_raw() called on NON-RAW socket - you appear to be mixing raw/non-raw APIs.\n");
  int32_t sent;
  if (Net_SocketKindIsWebSocket(s->kind)) {
    sent = s->SendWebSocket(b->m_pData, size, false, (options & 2) != 0);
  } else {
    if (error == nullptr && (options & 1) != 0)
      error = "network_send_raw() - Invalid use of network_send_binary option with non-WebSocket socket";
    else if (error == nullptr && (options & 2) != 0)
      error = "network_send_raw() - Invalid use of network_send_text option with non-WebSocket socket";
    sent = s->Send(b->m_pData, size);
  }
  NetworkReal(result, sent);
  if (error != nullptr) Runtime_ReportError("%s", error);
}

void network_send_broadcast(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  CheckWallpaper();
  NetworkReal(result, -1);
  Net_NetworkEnsureStarted();
  SocketMutexHold hold;
  const int32_t id = Arg_GetInt32(args, 0);
  const int32_t port = Arg_GetInt32(args, 1);
  int32_t size = 0;
  // The size is the fourth argument; a call without it has no bytes to send.
  IBuffer* b = argc > 3 ? BufferArg(args, 2, 3, &size) : nullptr;
  if (b == nullptr) {
    Runtime_ReportError("Illegal Buffer ID");
    return;
  }
  SocketEntry* row = Row(id);
  if (row == nullptr) {
    Console_DebugPrintf("network_send_broadcast - invalid socket ID specified (%d)\n", id);
    return;
  }
  vxSocket* s = RowSocket(row);
  if (s == nullptr) return;
  if (Net_SocketKindIsStream(s->kind)) {
    Console_DebugPrintf("network_send_broadcast - can only send broadcast on UDP sockets\n");
    return;
  }
  const int32_t r = s->SendBroadcast(port, b->m_pData, size);
  NetworkReal(result, r < 0 ? r : size);
}

void SendUdp(RValue& result, RValue* args, bool withHeader) {
  CheckWallpaper();
  NetworkReal(result, -1);
  const int32_t id = Arg_GetInt32(args, 0);
  const char* address = Arg_GetString(args, 1);
  const int32_t port = Arg_GetInt32(args, 2);
  const int32_t buffer = Arg_GetHandleChecked(args, 3, kHandleBuffer, nullptr, true, false);
  const int32_t size = Arg_GetInt32(args, 4);
  NetworkReal(result, Network_SendUDP(id, address, port, buffer, size, withHeader));
}

void network_send_udp(RValue& result, CInstance*, CInstance*, int, RValue* args) { SendUdp(result, args, true); }
void network_send_udp_raw(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  SendUdp(result, args, false);
}

void network_resolve(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CheckWallpaper();
  {
    SocketMutexHold hold;
    Net_NetworkEnsureStarted();
  }
  const std::string text = SocketAddress_ResolveText(Arg_GetString(args, 0));
  RValue_ReleaseIfRef(&result);
  RValue_InitString(&result, text.c_str());
}

void network_destroy(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CheckWallpaper();
  Net_FreeSocket(Arg_GetInt32(args, 0));
  RValue_ReleaseIfRef(&result);
  Value_InitUndefined(&result);
}

void network_set_timeout(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CheckWallpaper();
  NetworkReal(result, 0);
  const int32_t id = Arg_GetInt32(args, 0);
  const int32_t receiveMs = Arg_GetInt32(args, 1);
  const int32_t sendMs = Arg_GetInt32(args, 2);
  SocketEntry* row = Row(id);
  if (row == nullptr) return;
  SocketMutexHold hold;
  vxSocket* s = RowSocket(row);
  if (s != nullptr) NetworkReal(result, s->SetTimeouts(receiveMs, sendMs));
}

// Keys: 0 connect timeout (ms), 1 asynchronous connects, 2/3 reliable UDP on/off, 4 no
// TIME_WAIT on close, 5 WebSocket sub-protocol, 6/7 link-local multicast on/off. 0 and 1 are
// process-wide; the others take a socket id as their first value.
void network_set_config(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  CheckWallpaper();
  NetworkReal(result, 0);
  const int32_t key = argc > 0 ? Arg_GetInt32(args, 0) : -1;
  if (key == 0 && argc > 1) {
    g_network_connect_timeout = Arg_GetInt32(args, 1);
    return;
  }
  if (key == 1 && argc > 1) {
    g_network_async_connect = Arg_GetBool(args, 1);
    return;
  }
  if (key < 2 || key > 7 || argc < 2) {
    NetworkReal(result, -1);
    Runtime_ReportError("network_set_config : unknown parameter");
    return;
  }
  SocketMutexHold hold;
  SocketEntry* row = Row(Arg_GetInt32(args, 1));
  if (row == nullptr) return;
  switch (key) {
    case 2:
    case 3:
      if (row->server != nullptr) {
        Runtime_ReportError(key == 2 ? "unable to enable reliable UDP on a server it must be a socket"
                                     : "unable to disable reliable UDP on a server it must be a socket");
        return;
      }
      if (row->socket != nullptr) row->socket->reliable = key == 2;
      return;
    case 4:
      if (vxSocket* s = RowSocket(row)) NetworkReal(result, s->AvoidTimeWait());
      return;
    case 5: {
      if (row->server != nullptr) {
        Runtime_ReportError("unable to set WS Protocol on a server it must be a socket");
        return;
      }
      const char* text = argc > 2 ? Arg_GetString(args, 2) : "";
      vxSocket* s = row->socket;
      if (s == nullptr) return;
      std::free(s->protocol);
      s->protocol = strdup(text);
      return;
    }
    default:
      if (vxSocket* s = RowSocket(row)) s->SetMulticast(key == 6);
      return;
  }
}

}  // namespace
}  // namespace bw

int32_t bw::Network_SendUDP(int32_t id, const char* address, int32_t port, int32_t buffer, int32_t size,
                        bool withHeader) {
  bw::SocketMutexHold hold;
  SocketEntry* row = bw::Row(id);
  IBuffer* b = Buffer_Get(buffer);
  if (row == nullptr || b == nullptr) return -1;
  if (size < 0) size = 0;
  if (size > b->m_Size) size = b->m_Size;
  if (withHeader && row->socket != nullptr && row->socket->reliable) {
    const int32_t sent = bw::Net_RelySend(id, address, port, b->m_pData, size);
    if (sent < 0) return sent;
    return sent <= 12 ? -4 : sent - 12;
  }
  vxSocket* s = bw::RowSocket(row);
  if (s == nullptr || !s->HasHandle()) return -1;
  return s->SendDatagram(address, port, b->m_pData, size, withHeader);
}

// The table is cleared without freeing: registration runs once at start, before a script can
// have made a socket.
void bw::Network_RegisterBuiltins() {
  {
    bw::SocketMutexHold hold;
    for (auto& row : SocketTable) row = SocketEntry{};
  }
  Function_Add("network_create_socket", bw::network_create_socket, 1);
  Function_Add("network_create_socket_ext", bw::network_create_socket_ext, 2);
  Function_Add("network_create_server", bw::network_create_server, 3);
  Function_Add("network_create_server_raw", bw::network_create_server_raw, 3);
  Function_Add("network_connect", bw::network_connect, 3);
  Function_Add("network_connect_raw", bw::network_connect_raw, 3);
  Function_Add("network_connect_async", bw::network_connect_async, 3);
  Function_Add("network_connect_raw_async", bw::network_connect_raw_async, 3);
  Function_Add("network_send_packet", bw::network_send_packet, 3);
  Function_Add("network_send_raw", bw::network_send_raw, 3);
  Function_Add("network_send_broadcast", bw::network_send_broadcast, 3);
  Function_Add("network_send_udp", bw::network_send_udp, 5);
  Function_Add("network_send_udp_raw", bw::network_send_udp_raw, 5);
  Function_Add("network_resolve", bw::network_resolve, 1);
  Function_Add("network_destroy", bw::network_destroy, 1);
  Function_Add("network_set_timeout", bw::network_set_timeout, 3);
  Function_Add("network_set_config", bw::network_set_config, -1);
}
