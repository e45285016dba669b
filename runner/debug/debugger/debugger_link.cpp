/*
 * Carries a debugger client's packets into the shared g_debugLink record and answers the client
 * from it. Serve lets the server read once, then hands the events it queued, in order, to the
 * login, packet and disconnect handlers, and Debug_ProcessPacket picks the action by the command
 * word. Three loops drive Serve: Debug_NetworkPoll, Debug_WaitWhilePaused and the service thread.
 * Pause, resume, step and quit commands set fields and return, and the loops read those fields
 * afterwards to decide whether to go on, wait or close the link.
 */
#include "runner/debug/debugger/debugger_link.h"
#include "runner/value/memory/debugger_presence.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/monotonic_clock.h"
#include "runner/debug/debugger/debugger_breakpoints.h"
#include "runner/debug/debugger/debugger_messages.h"
#include "runner/debug/debugger/debugger_packet.h"
#include "runner/debug/debugger/debugger_game_data.h"
#include "runner/debug/debugger/debugger_read.h"
#include "runner/interp/interp_frame.h"
#include "runner/base/profiler.h"
#include "runner/debug/debugger/source_lines.h"
#include "runner/interp/vm_exec.h"
#include "runner/base/command_line.h"
#include "runner/base/game_data_state.h"
#include "runner/base/launch.h"
#include "runner/room/room_commands.h"
#include "runner/graphics/window_placement.h"
#include "runner/net/socket_table.h"
#include "runner/net/vx_server.h"
#include "runner/net/vx_socket.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// The paused wait raises it too, so a poll reached from a packet handled there returns at once
// instead of entering Serve again.
bool g_serving = false;  // a poll is under way: polls from scripts it runs are skipped

// The thread reads terminate and the stopping side writes it, both under termMutex. The record
// must outlive the thread, so it is deleted after the join.
struct ServiceThread {
  std::thread thread;
  std::mutex termMutex;
  bool terminate = false;
};
// Null while no service thread runs, which is how a second start or stop is recognised.
ServiceThread* g_serviceThread = nullptr;

void ResumeFromPause() {
  Profiler::SetSuspended(false);
  g_debugLink.paused = false;
  g_debugLink.stepSource = nullptr;
  g_debugLink.stepLine = -1;
  if (!Window_IsFullscreen()) Window_BringToFront();
}

// The code unit whose bytecode the frame runs (null for the debugger's own expressions).
CCode* UnitOf(const VM_Frame* frame) {
  if (frame == nullptr || frame->code == nullptr) return nullptr;
  // Units are matched by the address of their buffer, not by its contents, so a copy of a unit's
  // bytecode is not found.
  for (CCode* c = Value_CodeListHead(); c != nullptr; c = c->next)
    if (c->bytecode == frame->code) return c;
  return nullptr;
}

// The bytecode buffer of a listed code unit holding a word at the address, or null.
VMBuffer* CodeBufferAt(uint64_t address) {
  for (CCode* c = Value_CodeListHead(); c != nullptr; c = c->next) {
    const VMBuffer* b = c->bytecode;
    // A negative size has to be dropped here: cast to uint64_t below it would become a huge range
    // that takes in foreign addresses.
    if (b == nullptr || b->bytecode == nullptr || b->size <= 0) continue;
    const uint64_t start = uint64_t(reinterpret_cast<uintptr_t>(b->bytecode));
    // Words are 4 bytes. With a start of 0x1000 and a size of 24, 0x1014 is accepted, 0x1016 falls
    // between words and 0x1018 is already past the end.
    if (address >= start && address < start + uint64_t(b->size) && (address - start) % 4 == 0) return c->bytecode;
  }
  return nullptr;
}

// The body is a count, then for each entry a 64-bit address, a set flag, a condition length and
// that many condition bytes. An address becomes a pointer only after CodeBufferAt has found it
// inside a listed unit.
void SetBreakpoints(DebugPacketReader& in) {
  const uint32_t count = in.U32();
  for (uint32_t i = 0; i < count && !in.failed(); ++i) {
    const uint64_t address = in.U64();
    const uint32_t set = in.U32();
    const uint32_t length = in.U32();
    std::vector<uint8_t> condition = in.Bytes(length);
    // A cut entry ends the loop, but the entries before it stay applied.
    if (in.failed()) break;
    VMBuffer* buffer = CodeBufferAt(address);
    // The block is verified before a break word is written into it, and an unsound one never
    // runs, so it gets no breakpoints.
    if (buffer == nullptr || !Interp_VMBufferIsSound(buffer, nullptr)) continue;
    auto* at = reinterpret_cast<uint8_t*>(uintptr_t(address));
    // Adding an address that is already in the table keeps its first condition, so a changed
    // condition takes effect only after the breakpoint has been removed.
    if (set != 0) Interp_VMBreakpointsAdd(at, std::move(condition));
    else VMBreakpoints_Remove(at);
  }
  // Set even when the list was empty or cut: it tells that the command arrived, not that a
  // breakpoint exists.
  g_debugLink.breakpointsReceived = true;
}

// Records where the step starts (line, source text and call depth) before ending the pause. A
// stepKind of 0 or more is what makes Debug_WaitWhilePaused return true.
void Step(uint32_t kind) {
  const VM_Frame* frame = VM_CurrentFrame;
  if (frame != nullptr) {
    const char* source = nullptr;
    g_debugLink.stepLine = Debug_FrameLine(frame, &source);
    g_debugLink.stepSource = source;
    g_debugLink.stepDepth = Debug_FrameDepth(frame);
  } else {
    // With no script running the depth is 0, below that of a running frame, which counts itself as
    // 1.
    g_debugLink.stepLine = -1;
    g_debugLink.stepSource = nullptr;
    g_debugLink.stepDepth = 0;
  }
  g_debugLink.paused = false;
  g_debugLink.stepKind = int32_t(kind);
}

// Finish has to run before the pointer and the size are taken from the reply. The result of the
// send is dropped, and a null client gets nothing.
void SendReply(vxSocket* client, DebugReply& reply) {
  reply.Finish();
  Debug_SendBytes(client, reply.bytes.data(), int32_t(reply.bytes.size()));
}

// The time is stamped before the checks, so a ping that cannot be sent is tried again after the
// interval and not on every poll. The socket mutex is held from the table lookup to the send.
void Ping(int64_t now) {
  SocketMutexHold hold;
  g_debugLink.lastPingTime = now;
  Console_DebugPrintf("PingIP %s Port:%d\n", g_debugLink.ideAddress.c_str(), int(g_debugLink.idePort));
  if (g_debugLink.pingSocket < 0 || g_debugLink.pingSocket >= 1024) return;
  vxSocket* socket = SocketTable[g_debugLink.pingSocket].socket;
  if (socket == nullptr) return;
  static const char kPing[] = "BWT:Ping";
  // 8 is the length of the text without its terminating zero.
  const int32_t r = socket->SendDatagram(g_debugLink.ideAddress.c_str(), int32_t(g_debugLink.idePort),
                                         reinterpret_cast<const uint8_t*>(kPing), 8, true);
  Console_DebugPrintf("---sent= %d\n", r);
}

// One Process of the link's server, then what it met of the client, in order: its login, its
// packets and its leaving. A packet may stop the server: what is left then goes with it.
void Serve() {
  vxServer* server = g_debugLink.server;
  server->Process();
  SocketMutexHold hold;
  std::vector<DebuggerLinkEvent> events;
  // The swap empties the server's queue, so no event is handled twice, and the list being walked
  // stays alive if a handler deletes the server.
  events.swap(server->debuggerEvents);
  for (DebuggerLinkEvent& e : events) {
    switch (e.kind) {
      case DebuggerLinkEvent::kLoggedIn: Debug_ClientLoggedIn(); break;
      case DebuggerLinkEvent::kPacket:
        if (e.client != nullptr && e.client->debugBuffer != nullptr) e.client->debugBuffer->m_Position = 0;
        Debug_ProcessPacket(e.client, e.bytes.data(), int32_t(e.bytes.size()));
        break;
      case DebuggerLinkEvent::kGone: Debug_ClientGone(); break;
    }
    if (g_debugLink.server != server) return;
  }
}

}  // namespace

// A second call leaves the running server alone and returns its port. The new server enters
// g_debugLink only once it listens, so a failed start leaves the record unchanged.
int32_t Debug_StartServer(int32_t port, const char* ideAddress, uint32_t idePort) {
  if (g_debugLink.server != nullptr)
    return g_debugLink.server->listener != nullptr ? g_debugLink.server->listener->port : -1;
  auto* server = new vxServer(false);
  if (server->Start(kSocketTcp, port, 1, true) != 0) {
    delete server;
    return -1;
  }
  g_debugLink.server = server;
  Interp_VMDebuggerHooks().beforeInstruction = &Debug_DebuggerBeforeInstruction;
  g_vmDebuggerActive = true;
  if (idePort != 0 && ideAddress != nullptr) {
    g_debugLink.ideAddress = ideAddress;
    g_debugLink.idePort = idePort;
    // When no slot is free the index is negative, and Ping returns before it touches the table.
    g_debugLink.pingSocket = SocketTable_Alloc();
    if (g_debugLink.pingSocket >= 0) {
      auto* socket = new vxSocket(kSocketUdp);
      socket->Create();
      socket->id = g_debugLink.pingSocket;
      SocketTable[g_debugLink.pingSocket].socket = socket;
    }
    g_debugLink.pingEnabled = true;
  }
  // Read from the listener because a requested port of 0 lets the system choose one.
  return server->listener->port;
}

// Breakpoints, ping socket and server are released before the record is reset, since the reset
// forgets the socket's index and the server's pointer. It also clears paused, which ends a wait in
// progress.
void Debug_StopServer() {
  Interp_VMBreakpointsClear();
  if (g_debugLink.pingSocket >= 0) Net_FreeSocket(g_debugLink.pingSocket);
  delete g_debugLink.server;
  g_debugLink = DebugLinkState{};
  g_debuggerConnected = false;
  g_vmDebuggerActive = false;
}

// Pinging ends with the first login and does not resume when the client leaves, because the ping
// socket is freed as well.
void Debug_ClientLoggedIn() {
  Debug_StopPing();
  Debug_SetConnected(true);
}

// Without a client nobody could resume a stopped script, so the breakpoints go and the pause is
// lifted.
void Debug_ClientGone() {
  Interp_VMBreakpointsClear();
  Debug_SetPaused(false);
  Debug_SetConnected(false);
}

// The connection is kept in two flags, one in the link record and one outside it, which must
// change together.
void Debug_SetConnected(bool connected) {
  g_debugLink.connected = connected;
  g_debuggerConnected = connected;
  Console_DebugPrintf(connected ? "Debugger connected\n" : "Debugger disconnected\n");
}

void Debug_StopPing() {
  if (g_debugLink.pingSocket >= 0) {
    Console_DebugPrintf("DebuggerDestroyIPSocket %d\n", int(g_debugLink.pingSocket));
    Net_FreeSocket(g_debugLink.pingSocket);
    // The index is forgotten at once, so a second call cannot free a slot that has since gone to
    // another socket.
    g_debugLink.pingSocket = -1;
  }
  g_debugLink.pingEnabled = false;
}

// Either way the recorded start of a step is dropped, while stepKind is left as it was.
void Debug_SetPaused(bool paused) {
  Profiler::SetSuspended(paused);
  g_debugLink.paused = paused;
  g_debugLink.stepLine = -1;
  g_debugLink.stepSource = nullptr;
  if (!paused && !Window_IsFullscreen()) Window_BringToFront();
}

bool Debug_IsConnected() { return g_debugLink.connected; }
bool Debug_WaitRequested() { return g_debugLink.waitForDebugger; }

void Debug_ProcessPacket(vxSocket* client, const uint8_t* bytes, int32_t length) {
  // A shorter packet does not hold a whole command word, so nothing is read from it.
  if (bytes == nullptr || length < int32_t(kDebugFieldsOffset)) return;
  const uint32_t command = Debug_LoadU32(bytes + kDebugCommandOffset);
  DebugPacketReader in(bytes, size_t(length), kDebugFieldsOffset);
  switch (command) {
    case 1: case 7: case 8: case 10: case 11: case 12: case 13: case 16: case 17: case 18: case 19:
      Debug_AnswerReadCommand(client, command, bytes, length);
      return;
    case 2:
      Debug_SendGameData(client);
      return;
    case 21: {
      DebugReply reply;
      Debug_WriteVxDebug(reply);
      SendReply(client, reply);
      return;
    }
    case 3:
      Profiler::SetSuspended(true);
      g_debugLink.paused = true;
      g_debugLink.stepSource = nullptr;
      g_debugLink.stepLine = -1;
      return;
    case 4:
      ResumeFromPause();
      return;
    case 6: {
      const uint32_t kind = in.U32();
      // A packet that ends right after its command word carries no kind and is dropped without
      // ending the pause.
      if (!in.failed()) Step(kind);
      return;
    }
    case 9:
      SetBreakpoints(in);
      return;
    case 14:
      // While this flag is set Debug_NetworkPoll does not arm the breakpoints again;
      // Debug_RearmAfterRestart clears it and arms them. A paused game is resumed below, or it
      // would stay in the wait.
      g_debugLink.restartPending = true;
      VMBreakpoints_RestoreAll();
      Game_Restart();
      if (g_debugLink.paused) ResumeFromPause();
      return;
    case 15: {
      DebugReply reply;
      reply.Begin(15);
      reply.S32(g_debugLink.pickedInstance);
      SendReply(client, reply);
      return;
    }
    case 20:
      Console_DebugPrintf("Got Debugger quit command\n");
      // Only noted here: the server's events are still being handled. Debug_NetworkPoll closes the
      // link once the client has disconnected.
      g_debugLink.quitRequested = true;
      return;
    default:
      Console_DebugPrintf("ProcessDebugPacket called with unknown command %d\n", int(command));
      return;
  }
}

bool Debug_WaitWhilePaused() {
  // The time stopped in the debugger is no part of any frame: profiling is suspended for exactly
  // as long as the wait lasts, however it ends.
  struct SuspendedWhileWaiting {
    SuspendedWhileWaiting() { Profiler::SetSuspended(true); }
    ~SuspendedWhileWaiting() { Profiler::SetSuspended(false); }
  } suspended;
  g_debugLink.paused = true;
  while (g_debugLink.paused && !Base_LaunchQuitReceived()) {
    g_debugLink.lastServiceTime = Platform_TimeMicroseconds();
    if (Value_RuntimeHooks().pumpMessages != nullptr) Value_RuntimeHooks().pumpMessages();
    if (g_debugLink.server == nullptr) break;
    g_serving = true;
    Serve();
    g_serving = false;
    // Step clears paused and sets stepKind together, and stepKind stays set for the caller. A
    // value left from an earlier step would end the wait after one round.
    if (g_debugLink.stepKind >= 0) return true;
  }
  return g_debugLink.stepKind >= 0;
}

void Debug_StartServiceThread() {
  if (g_serviceThread != nullptr || g_debugLink.server == nullptr) return;
  // The dialog's wait is no part of any frame.
  Profiler::SetSuspended(true);
  g_serviceThread = new ServiceThread;
  // The thread captures this pointer by value and so never reads g_serviceThread.
  ServiceThread* record = g_serviceThread;
  record->thread = std::thread([record] {
    for (;;) {
      if (g_debugLink.server != nullptr) Serve();
      {
        std::lock_guard<std::mutex> lock(record->termMutex);
        if (record->terminate) return;
      }
      // The sleep is outside the lock, so a stop request can take the mutex meanwhile. The thread
      // notices it after at most this sleep and one more Serve.
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  });
}

void Debug_ModalDialogOpens(bool announce) {
  if (announce && !g_GameData.quiet) Debug_QueueMessage(1, "Show modal dialog");
  Debug_StartServiceThread();
}

void Debug_StopServiceThread() {
  // Lifted even when no thread was started.
  Profiler::SetSuspended(false);
  if (g_serviceThread == nullptr) return;
  {
    // The lock ends before the join: the thread needs the same mutex to see the flag, and holding
    // it would block both sides forever.
    std::lock_guard<std::mutex> lock(g_serviceThread->termMutex);
    g_serviceThread->terminate = true;
  }
  g_serviceThread->thread.join();
  delete g_serviceThread;
  g_serviceThread = nullptr;
}

// Does nothing unless a restart command came before it, so it can be called after any restart.
void Debug_RearmAfterRestart() {
  if (g_debugLink.server == nullptr || !g_debugLink.restartPending) return;
  g_debugLink.restartPending = false;
  Interp_VMBreakpointsArmAll();
}

// The link starts when the command line names a port for it (-debugger PORT); otherwise it stays
// not started and every entry point is inert.
void Debug_InitRemoteInterface() {
  const int32_t port = Base_Switches().debuggerPort;
  if (port == 0) return;
  if (port < 0) {
    Value_MainConsolePrintf("-debugger needs a port from 1 to 65535: the debugger link is not started\n");
  } else if (Debug_StartServer(port, nullptr, 0) < 0) {
    Value_MainConsolePrintf("The debugger link could not listen on port %d\n", port);
  } else {
    Value_MainConsolePrintf("The debugger link listens on port %d\n", port);
  }
}

// The text handed out is the unit's own, not a copy, and is valid only as long as the unit keeps
// it.
int32_t Debug_FrameLine(const VM_Frame* frame, const char** source) {
  *source = nullptr;
  const CCode* unit = UnitOf(frame);
  if (unit == nullptr || unit->debugTable == nullptr || unit->debugText == nullptr || unit->debugText[0] == 0)
    return -1;
  *source = unit->debugText;
  // Before an instruction runs the frame's ip is that instruction's offset.
  const SourceLineEntry* entry = SourceLines_FindEntry(unit->debugTable, frame->ip);
  return SourceLines_GetLine(entry, unit->debugText);
}

int32_t Debug_FrameDepth(const VM_Frame* frame) {
  int32_t depth = 0;
  // A frame with depth 2 called from a frame with depth 0 gives (1 + 2) + (1 + 0) = 4, and a null
  // frame gives 0.
  for (const VM_Frame* f = frame; f != nullptr; f = f->outer) depth += 1 + f->depth;
  return depth;
}

bool Debug_InfoLookupPosition(const VM_Frame* frame, const char** script, int32_t* line, const char** sourceLine) {
  const CCode* unit = UnitOf(frame);
  if (unit == nullptr || unit->debugTable == nullptr || unit->debugText == nullptr || unit->debugText[0] == 0)
    return false;
  // Static so that the returned line outlives the call. The next successful call overwrites it, so
  // a caller that keeps the line must copy it.
  static std::string text;
  const SourceLineEntry* entry = SourceLines_FindEntry(unit->debugTable, frame->ip);
  *script = unit->name;
  *line = SourceLines_GetLine(entry, unit->debugText);
  text = SourceLines_GetLineText(entry, unit->debugText);
  *sourceLine = text.c_str();
  return true;
}

const char* Debug_CodeFrameRoutineName(const VM_Frame* frame) {
  const CCode* unit = UnitOf(frame);
  return unit != nullptr ? unit->name : nullptr;
}

void Debug_SendConsoleText(const char* text) {
  if (g_debugLink.outputCaptureOn) Debug_CaptureOutput(text);
}

// The error is pending only during the wait; with no server it is set and cleared at once.
void Debug_BreakOnError(const char* text) {
  g_debugLink.pendingError = text != nullptr ? text : "";
  g_debugLink.hasPendingError = true;
  // A step request left over would end the wait after its first round.
  g_debugLink.stepKind = -1;
  VMBreakpoints_RestoreAll();
  if (g_debugLink.server != nullptr) Debug_WaitWhilePaused();
  g_debugLink.pendingError.clear();
  g_debugLink.hasPendingError = false;
}


void Debug_NetworkPoll() {
  using namespace bw;
  using bw::Ping;
  using bw::Serve;
  using bw::g_debugLink;
  using bw::g_serving;
  if (g_debugLink.server == nullptr || g_serving) return;
  g_serving = true;
  const int64_t now = Platform_TimeMicroseconds();
  g_debugLink.lastServiceTime = now;
  // The original instructions go back before packets are handled, because SetBreakpoints verifies
  // whole buffers and watches run code. They are armed again after Serve.
  VMBreakpoints_RestoreAll();
  Serve();
  if (!g_debugLink.restartPending) bw::Interp_VMBreakpointsArmAll();
  if (g_debugLink.waitForDebugger && !g_debugLink.paused) g_debugLink.waitForDebugger = false;
  // Times are in microseconds, so pings are more than half a second apart.
  if (g_debugLink.pingEnabled && now - g_debugLink.lastPingTime > 500000) Ping(now);
  // Once 128 samples are held, further ones are dropped until the list is emptied.
  if (!g_debugLink.paused && g_debugLink.frameSamples.size() < 128)
    g_debugLink.frameSamples.push_back(float(Debug_FrameRate()));
  g_serving = false;
  if (!g_debugLink.connected && g_debugLink.quitRequested) {
    Console_DebugPrintf("Killing debug server\n");
    // The link listens again on its port, so the IDE can attach once more: whoever sent the
    // quit cannot end the link for the rest of the run.
    const int32_t port = g_debugLink.server->listener != nullptr ? g_debugLink.server->listener->port : -1;
    Debug_StopServer();
    if (port > 0 && Debug_StartServer(port, nullptr, 0) < 0)
      bw::Value_MainConsolePrintf("The debugger link could not listen on port %d again\n", port);
  }
}
}  // namespace bw
