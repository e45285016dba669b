#include "runner/debug/debugger/debugger_link.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/monotonic_clock.h"
#include "runner/debug/debugger/debugger_breakpoints.h"
#include "runner/debug/debugger/debugger_messages.h"
#include "runner/debug/debugger/debugger_packet.h"
#include "runner/debug/debugger/evaluation_readers.h"
#include "tests/fixtures/runner/debug/debugger/debugger_test_client.h"
#include "runner/interp/interp_frame.h"
#include "runner/base/frame_timing.h"
#include "runner/base/profiler.h"
#include "runner/interp/vm_exec.h"
#include "tests/fixtures/runner/interp/vm_test_support.h"
#include "runner/base/command_line.h"
#include "runner/net/vx_server.h"
#include "runner/base/game_data_state.h"
#include "runner/net/vx_socket.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc_thread.h"
#include "tests/fixtures/runner/value/objects/globals_test_support.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/heap/variable_names.h"
#include "tools/datawin/bytecode_assembler.h"

namespace bw::debugger_link_test {

using debugger_testing::PollUntil;
using debugger_testing::TestClient;
using debugger_testing::WatchAnswers;

// A watch request of one entry reading global `name`, its code assembled by the tools' assembler.
std::vector<uint8_t> WatchOf(uint32_t id, const std::string& name) {
  datawin::BytecodeNames names;
  names.variable = [](const std::string&) { return 0; };
  names.function = [](const std::string&) { return -1; };
  datawin::AssembledCode code = datawin::AssembleBytecode("push.v global." + name + "\nret.v", names);
  DebugReply w;
  w.U32(1);
  w.U32(id);
  w.Text(name.c_str());
  w.U32(uint32_t(code.words.size() * 4));
  w.Raw(code.words.data(), code.words.size() * 4);
  w.U32(1);  // one variable
  w.Text(name.c_str());
  w.U32(1);
  w.U32(0);  // scope kind
  w.U32(0);  // the push's word
  w.U32(0);  // no functions
  w.U32(0);  // no strings
  w.U32(0);  // no string pushes
  return w.bytes;
}

// The value of watch `id` in a watch reply body, -1 when it is not a real.
double WatchValue(const std::vector<uint8_t>& reply) {
  // command, count, id, kind, f64
  if (reply.size() < 24 || Debug_LoadU32(reply.data() + 4) != 1) return -1;
  if ((Debug_LoadU32(reply.data() + 12) & KIND_MASK) != KIND_REAL) return -1;
  double d;
  std::memcpy(&d, reply.data() + 16, 8);
  return d;
}

class DebuggerLink : public globals_test::GlobalsWorld {
 protected:
  void SetUp() override {
    GlobalsWorld::SetUp();
    Variable_GetOrAddId("x");
  }
  void TearDown() override {
    Debug_StopServer();
    GlobalsWorld::TearDown();
  }

  // A listed unit with one source line per group of instructions.
  std::unique_ptr<CCode> Unit(const std::string& program, const std::vector<int32_t>& lineStarts,
                              const char* source) {
    datawin::BytecodeNames names;
    names.variable = [](const std::string& n) { return Variable_GetOrAddId(n.c_str()); };
    names.function = [](const std::string&) { return -1; };
    datawin::AssembledCode code = datawin::AssembleBytecode(program, names);
    EXPECT_EQ(code.error, "");
    auto unit = std::make_unique<CCode>(40, 0);
    unit->name = "counting_script";
    unit->bytecode = Buffer(code.words.data(), code.words.size() * 4);
    // {instruction offset, source position}: the position of each line's start.
    std::vector<int32_t> table;
    int32_t position = 0;
    for (size_t i = 0; i < lineStarts.size(); ++i) {
      table.push_back(lineStarts[i]);
      table.push_back(position);
      position = int32_t(std::strchr(source + position, '\n') - source) + 1;
    }
    unit->debugTable = Buffer(table.data(), table.size() * 4);
    unit->debugText = source;
    return unit;
  }
  static VMBuffer* Buffer(const void* bytes, size_t size) { return vm_test_support::Buffer(bytes, size); }
  double X() {
    RValue v = Read(Variable_GetOrAddId("x"));
    const double d = RValue_ToReal(&v);
    RValue_ReleaseIfRef(&v);
    return d;
  }
};

// The start-up step starts the link on the command line's port, and only then.
TEST_F(DebuggerLink, StartUpListensOnTheCommandLinesPort) {
  const int32_t kept = Base_Switches().debuggerPort;
  Base_Switches().debuggerPort = 0;
  Debug_InitRemoteInterface();
  EXPECT_EQ(Debug_Link().server, nullptr);
  Base_Switches().debuggerPort = -1;  // a port the command line refused
  Debug_InitRemoteInterface();
  EXPECT_EQ(Debug_Link().server, nullptr);
  // A port of our own choosing: the one the system gave a link started on port 0.
  const int port = Debug_StartServer(0, nullptr, 0);
  ASSERT_GT(port, 0);
  Debug_StopServer();
  Base_Switches().debuggerPort = port;
  Debug_InitRemoteInterface();
  ASSERT_NE(Debug_Link().server, nullptr);
  EXPECT_EQ(Debug_Link().server->listener->port, port);
  Debug_StopServer();
  Base_Switches().debuggerPort = kept;
}

TEST_F(DebuggerLink, AttachBreakStepReadAndDetachOverLoopback) {
  const char* source = "x = 1\nx = 2\nx = 3\n";
  // Each line is two words: push.d (word + 8-byte operand = 12 bytes) and pop.v (8 bytes).
  auto unit = Unit("push.d 1\npop.v.d global.x\npush.d 2\npop.v.d global.x\npush.d 3\npop.v.d global.x",
                   {0, 20, 40}, source);
  const int port = Debug_StartServer(0, nullptr, 0);
  ASSERT_GT(port, 0);

  const uint64_t line2 = uint64_t(reinterpret_cast<uintptr_t>(unit->bytecode->bytecode)) + 20;
  std::vector<double> seen;
  bool attached = false;
  std::thread ide([&] {
    TestClient client;
    attached = client.Connect(port);
    if (!attached) return;
    DebugReply bp;
    bp.U32(1);
    bp.U64(line2);
    bp.U32(1);
    bp.U32(0);
    client.Send(9, bp.bytes);
    if (!client.WaitPaused()) return;  // stopped at the breakpoint on line 2
    client.Send(10, WatchOf(1, "x"));
    seen.push_back(WatchValue(client.Reply()));
    DebugReply step;
    step.U32(0);  // into
    client.Send(6, step.bytes);
    if (!client.WaitPaused()) return;  // stopped at the start of line 3
    client.Send(10, WatchOf(2, "x"));
    seen.push_back(WatchValue(client.Reply()));
    client.Close();  // detach: the game runs on
  });

  ASSERT_TRUE(PollUntil([] { return Debug_IsConnected() && Debug_Link().breakpointsReceived; }));
  Debug_NetworkPoll();  // arms the breakpoint
  EXPECT_TRUE(Interp_VMBreakpointsArmed());
  RValue result = registries_test::Unset();
  VM_RunCode(unit.get(), nullptr, nullptr, &result, nullptr, 0, nullptr);
  ide.join();
  EXPECT_TRUE(attached);
  EXPECT_EQ(seen, (std::vector<double>{1, 2}));
  EXPECT_EQ(X(), 3);  // every instruction ran exactly once, the replaced one included
  EXPECT_TRUE(PollUntil([] { return !Debug_IsConnected(); }));
  EXPECT_FALSE(Debug_Link().paused);
  EXPECT_EQ(Interp_VMBreakpointsFind(reinterpret_cast<const uint8_t*>(uintptr_t(line2))), nullptr);
  // The bytecode is whole again.
  EXPECT_NE(Debug_LoadU32(unit->bytecode->bytecode + 20), kBreakWord);
}

// Nothing but the login is taken from a client that has not logged in, and the link closed by
// the IDE's quit command listens again on its port: no local process can end it for the run.
TEST_F(DebuggerLink, QuitNeedsALoginAndAClosedLinkListensAgain) {
  const int port = Debug_StartServer(0, nullptr, 0);
  ASSERT_GT(port, 0);
  std::thread stranger([&] {
    TestClient client;
    if (!client.Open(port)) return;
    client.Send(20);  // quit, as the first bytes after the greeting
    client.Send(3);   // pause
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  PollUntil([] { return false; });  // two seconds of frames while the stranger talks
  stranger.join();
  EXPECT_FALSE(Debug_Link().quitRequested);
  EXPECT_FALSE(Debug_Link().paused);
  ASSERT_NE(Debug_Link().server, nullptr);

  // The IDE's own quit, then its leaving: the link closes and opens again on the same port.
  bool loggedIn = false;
  std::thread ide([&] {
    TestClient client;
    loggedIn = client.Connect(port);
    if (loggedIn) client.Send(20);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  ASSERT_TRUE(PollUntil([] { return Debug_Link().quitRequested; }));
  ide.join();
  EXPECT_TRUE(loggedIn);
  EXPECT_TRUE(PollUntil([] { return !Debug_Link().quitRequested && !Debug_IsConnected(); }));
  bool again = false;
  std::thread next([&] {
    TestClient client;
    again = client.Connect(port);
  });
  PollUntil([&] { return Debug_IsConnected(); });
  next.join();
  EXPECT_TRUE(again);
  ASSERT_NE(Debug_Link().server, nullptr);
  EXPECT_EQ(Debug_Link().server->listener->port, port);
}

// Pausing suspends the profiler and resuming lifts it; the frame status request's bit 0 turns
// the profiler's debugger switch on and off.
TEST(DebuggerProfiler, PauseSuspendsAndTheStatusRequestSwitchesIt) {
  auto packet = [](uint32_t command, std::vector<uint32_t> fields) {
    DebugReply p;
    p.U32(kDebugPacketMagic);
    p.U32(kDebugHeaderSize);
    p.U32(0);
    p.U32(command);
    for (uint32_t w : fields) p.U32(w);
    while (p.size() < kDebugHeaderSize) p.U32(0);
    p.PatchU32(8, uint32_t(p.size()));
    return p.bytes;
  };
  const auto pause = packet(3, {});
  Debug_ProcessPacket(nullptr, pause.data(), int32_t(pause.size()));
  EXPECT_TRUE(Profiler::Get().suspended);
  const auto resume = packet(4, {});
  Debug_ProcessPacket(nullptr, resume.data(), int32_t(resume.size()));
  EXPECT_FALSE(Profiler::Get().suspended);
  EXPECT_FALSE(Debug_Link().paused);

  for (uint32_t flags : {1u, 0u}) {
    const auto status = packet(1, {7, flags});
    Debug_ProcessPacket(nullptr, status.data(), int32_t(status.size()));
    EXPECT_EQ(Profiler::Get().active, flags == 1) << flags;
  }
}

}  // namespace bw::debugger_link_test

namespace bw::debugger_link_test {

TEST(DebuggerBreakpoints, TheFirstConditionStaysAndAFullTableIgnoresMore) {
  std::vector<uint32_t> code(kDebuggerBreakpointSlots + 1, 0x11111111u);
  auto* at = reinterpret_cast<uint8_t*>(code.data());
  EXPECT_TRUE(Interp_VMBreakpointsAdd(at, {1, 2, 3}));
  EXPECT_FALSE(Interp_VMBreakpointsAdd(at, {9}));
  EXPECT_EQ(Interp_VMBreakpointsFind(at)->condition, (std::vector<uint8_t>{1, 2, 3}));
  for (int i = 1; i < kDebuggerBreakpointSlots; ++i) EXPECT_TRUE(Interp_VMBreakpointsAdd(at + 4 * i, {}));
  EXPECT_FALSE(Interp_VMBreakpointsAdd(at + 4 * kDebuggerBreakpointSlots, {}));  // the 257th
  Interp_VMBreakpointsArmAll();
  EXPECT_EQ(code[0], kBreakWord);
  EXPECT_EQ(code[kDebuggerBreakpointSlots], 0x11111111u);
  VMBreakpoints_Remove(at);  // a cleared slot gives its word back at once
  EXPECT_EQ(code[0], 0x11111111u);
  Interp_VMBreakpointsClear();
  for (uint32_t w : code) EXPECT_EQ(w, 0x11111111u);
}

TEST(DebuggerBreakpoints, PacketsOfUnknownCommandsAndShortPacketsChangeNothing) {
  const std::vector<std::vector<uint8_t>> packets = {
      {0xDE, 0xC0, 0x11, 0xBE, 44, 0, 0, 0, 44, 0, 0, 0, 5, 0, 0, 0},   // 5 has no meaning
      {0xDE, 0xC0, 0x11, 0xBE, 44, 0, 0, 0, 44, 0, 0, 0, 22, 0, 0, 0},  // past the last command
      {0xDE, 0xC0, 0x11, 0xBE, 44, 0, 0, 0, 44, 0, 0, 0, 6, 0, 0, 0},   // a step without its kind
      {0xDE, 0xC0, 0x11, 0xBE, 44, 0, 0, 0, 44, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 1},  // a cut entry
  };
  for (const auto& p : packets) {
    Debug_ProcessPacket(nullptr, p.data(), int32_t(p.size()));
    EXPECT_EQ(Debug_Link().stepKind, -1);
    EXPECT_FALSE(Debug_Link().paused);
  }
  EXPECT_EQ(Interp_VMBreakpointsFind(nullptr), nullptr);
}

}  // namespace bw::debugger_link_test

namespace bw::debugger_link_test {

// While a modal dialog holds the main thread, the service thread answers the IDE: here the main
// thread never polls, yet the client logs in and is answered.
TEST(DebuggerDialogs, AModalDialogAnnouncesItselfAndTheServiceThreadAnswersTheIde) {
  Base_DebugClearQueuedMessages();
  const bool quiet = g_GameData.quiet;
  g_GameData.quiet = false;
  const int port = Debug_StartServer(0, nullptr, 0);
  ASSERT_GT(port, 0);
  Debug_ModalDialogOpens(true);
  EXPECT_TRUE(Profiler::Get().suspended);
  std::vector<uint8_t> reply;
  {
    TestClient client;
    ASSERT_TRUE(client.Connect(port));
    client.Send(15);
    reply = client.Reply();
  }
  Debug_StopServiceThread();
  EXPECT_FALSE(Profiler::Get().suspended);
  ASSERT_EQ(reply.size(), 8u);
  EXPECT_EQ(Debug_LoadU32(reply.data()), 15u);
  EXPECT_EQ(int32_t(Debug_LoadU32(reply.data() + 4)), -1);  // nothing picked
  EXPECT_EQ(Base_DebugQueuedMessages(), std::vector<std::string>{"Show modal dialog"});
  Base_DebugClearQueuedMessages();
  Debug_StopServer();
  g_GameData.quiet = quiet;
}

}  // namespace bw::debugger_link_test

namespace bw::debugger_link_test {

// A breakpoint that stops (one without a condition, or one whose condition cannot be evaluated)
// with no server to wait on leaves the profiler running; either way the words go back and the
// replaced instruction is the one to run.
TEST(DebuggerBreakpoints, AStopSuspendsTheProfilerAndHandsBackTheReplacedInstruction) {
  const std::vector<std::vector<uint8_t>> conditions = {{}, {1, 2, 3}};
  for (const std::vector<uint8_t>& condition : conditions) {
    std::vector<uint32_t> code = {0x11111111u, 0x22222222u};
    auto* at = reinterpret_cast<uint8_t*>(code.data()) + 4;
    ASSERT_TRUE(Interp_VMBreakpointsAdd(at, condition));
    Interp_VMBreakpointsArmAll();
    ASSERT_EQ(code[1], kBreakWord);
    Profiler::SetSuspended(false);
    VM_Frame frame;
    EXPECT_EQ(Debug_DoBreakpoint(&frame, at, false), 0x22222222u);
    EXPECT_FALSE(Profiler::Get().suspended) << condition.size();
    EXPECT_EQ(code[1], 0x22222222u);
    Interp_VMBreakpointsClear();
    Profiler::SetSuspended(false);
  }
}

}  // namespace bw::debugger_link_test

namespace bw::debugger_link_test {

// The wait of a stopped script suspends the profiler while it lasts; a step that ends it lets the
// profiler run again.
TEST(DebuggerProfiler, TheStoppedWaitSuspendsTheProfilerUntilAStepEndsIt) {
  const int port = Debug_StartServer(0, nullptr, 0);
  ASSERT_GT(port, 0);
  Profiler::SetSuspended(false);
  bool suspendedDuring = false;
  std::thread ide([&] {
    TestClient client;
    if (!client.Connect(port)) return;
    // The handshake is answered from inside the wait.
    suspendedDuring = Profiler::Get().suspended;
    DebugReply step;
    step.U32(0);  // into
    client.Send(6, step.bytes);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  EXPECT_TRUE(Debug_WaitWhilePaused());
  ide.join();
  EXPECT_TRUE(suspendedDuring);
  EXPECT_FALSE(Profiler::Get().suspended);
  Debug_Link().stepKind = -1;
  Debug_Link().paused = false;
  Debug_StopServer();
}

}  // namespace bw::debugger_link_test

namespace bw::debugger_link_test {

void Nothing(RValue&, CInstance*, CInstance*, int, RValue*) {}
void WantsNumber(RValue& result, CInstance*, CInstance*, int, RValue* args) { RValue_InitReal(&result, Arg_GetReal(args, 0) + 1); }
// Runs g_innerUnit, as a built-in that calls a script does.
CCode* g_innerUnit = nullptr;
void RunInner(RValue& result, CInstance* self, CInstance* other, int, RValue*) {
  VM_RunCode(g_innerUnit, self, other, &result, nullptr, 0, nullptr);
}

// A watch request: one entry per program, its code assembled with the built-ins' real ids, the
// global `x` as its one variable fix-up when the program names it.
std::vector<uint8_t> Watches(const std::vector<std::string>& programs) {
  datawin::BytecodeNames names;
  names.variable = [](const std::string&) { return 0; };
  names.function = [](const std::string& n) {
    int id = -1;
    return Function_Find(n.c_str(), &id) ? int32_t(id) : -1;
  };
  DebugReply w;
  w.U32(uint32_t(programs.size()));
  for (size_t i = 0; i < programs.size(); ++i) {
    datawin::AssembledCode code = datawin::AssembleBytecode(programs[i], names);
    EXPECT_EQ(code.error, "") << programs[i];
    w.U32(uint32_t(i + 1));
    w.Text("watch");
    w.U32(uint32_t(code.words.size() * 4));
    w.Raw(code.words.data(), code.words.size() * 4);
    w.U32(uint32_t(code.variables.size()));
    for (const datawin::NameRef& v : code.variables) {
      w.Text(v.name.substr(v.name.find('.') + 1).c_str());
      w.U32(1);
      w.U32(0);
      w.U32(uint32_t(v.word * 4));
    }
    w.U32(0);  // functions
    w.U32(0);  // strings
    w.U32(0);  // string pushes
  }
  return w.bytes;
}

// The answers of each batch of watches, sent in turn by an IDE on loopback to the link at `port`
// while the game's frames run (PollUntil); empty where the link did not answer.
std::vector<std::vector<std::string>> AskInTurn(int port, const std::vector<std::vector<std::string>>& batches) {
  std::vector<std::vector<std::string>> answers(batches.size());
  bool done = false;
  std::thread ide([&] {
    TestClient client;
    if (client.Connect(port)) {
      for (size_t i = 0; i < batches.size(); ++i) {
        client.Send(10, Watches(batches[i]));
        answers[i] = WatchAnswers(client.Reply());
      }
    }
    done = true;
  });
  PollUntil([&] { return done; });
  ide.join();
  return answers;
}

// A runtime error of any kind inside a watch (the interpreter's own, a built-in's argument error,
// a throw nobody catches, an error inside a script the watch calls, even one under that script's
// own try block) answers "Unable to evaluate", the next watch of the same request still reads its
// value, the game's error machinery is left as it was and the link goes on answering.
TEST_F(DebuggerLink, ARuntimeErrorInsideAWatchAnswersUnableToEvaluateAndTheGameRunsOn) {
  InternalBuiltins_Register();
  Function_Add("watch_test_nothing", &Nothing, 0);
  Function_Add("watch_test_number", &WantsNumber, 1);
  Function_Add("watch_test_run_inner", &RunInner, 0);
  for (const char* name : {"watch_test_nothing", "watch_test_number", "watch_test_run_inner"})
    Debug_AdmitInEvaluations(name);
  // try { watch_test_number(undefined) } catch (e) { return 0 }
  auto inner = vm_test_support::Unit(
      vm_test_support::Assemble("push.i -1\nconv.i.v\npush.i @caught\nconv.i.v\ncall @@try_hook@@ 2\npopz.v\n"
                                "call watch_test_nothing 0\ncall watch_test_number 1\npopz.v\n"
                                "call @@try_unhook@@ 0\npopz.v\npush.d 1\nconv.d.v\nret.v\n"
                                "caught:\ncall @@finish_catch@@ 0\npopz.v\npush.d 0\nconv.d.v\nret.v\n"),
      0);
  g_innerUnit = inner.get();
  Write(Variable_GetOrAddId("x"), registries_test::Real(5));
  const std::string readX = "push.v global.x\nret.v";
  const std::vector<std::string> failing = {
      "push.i 7\npush.i 0\nmod.i.i\nconv.i.v\nret.v",                   // the interpreter's error
      "call watch_test_nothing 0\ncall watch_test_number 1\nret.v",    // a built-in's argument
      "push.d 7\nconv.d.v\ncall @@throw@@ 1\npopz.v\npush.d 1\nret.d",  // a throw nobody catches
      "call watch_test_run_inner 0\nret.v",                            // inside a called script
  };
  std::vector<std::string> programs;
  std::vector<std::string> expected;
  for (const std::string& p : failing) {
    programs.push_back(p);
    programs.push_back(readX);
    expected.push_back("'Unable to evaluate'");
    expected.push_back("5");
  }
  // The game's own error state around the evaluation: whatever it is, it stays.
  for (bool pendingBefore : {false, true}) {
    Value_SetErrorPending(pendingBefore);
    const int32_t roots = Value_GCRootsCount();
    const int port = Debug_StartServer(0, nullptr, 0);
    ASSERT_GT(port, 0);
    const auto answers = AskInTurn(port, {programs, {readX}});
    EXPECT_EQ(answers[0], expected) << pendingBefore;
    EXPECT_EQ(answers[1], std::vector<std::string>{"5"}) << pendingBefore;
    EXPECT_EQ(Value_ErrorPending(), pendingBefore);
    EXPECT_FALSE(Value_ErrorReportingSuppressed());
    EXPECT_FALSE(g_vmErrorsSuppressed);
    EXPECT_FALSE(g_vmErrorHappened);
    EXPECT_FALSE(g_pendingException.pending);
    EXPECT_EQ(VM_CurrentFrame, nullptr);
    EXPECT_EQ(Value_GCRootsCount(), roots);
    EXPECT_EQ(Debug_Link().stepKind, -1);
    Debug_StopServer();
  }
  Value_SetErrorPending(false);
}

int g_effectCalls = 0;
void HasAnEffect(RValue& result, CInstance*, CInstance*, int, RValue*) {
  ++g_effectCalls;
  RValue_InitReal(&result, 1);
}

// A watch only looks: a built-in that would change the game (make an instance, go to another
// room, change a global, a file or a data structure, play a sound, open a dialog, a modal box
// waiting for a player who is not at the game, or end the game) answers an error inside an
// evaluation, so the watch answers "Unable to evaluate", the built-in never runs, and once the
// evaluation is over the game calls it as before.
TEST_F(DebuggerLink, AWatchThatCallsABuiltinWithEffectsBeyondItAnswersUnableToEvaluate) {
  const char* const effects[] = {"instance_create_depth", "instance_destroy", "room_goto", "variable_global_set",
                                 "ds_map_add", "audio_play_sound", "file_delete", "show_message", "game_end"};
  for (const char* name : effects) {
    int id = -1;
    if (!Function_Find(name, &id)) Function_Add(name, &HasAnEffect, -1);
  }
  Function_Add("watch_test_nothing", &Nothing, 0);
  Write(Variable_GetOrAddId("x"), registries_test::Real(5));
  const std::string readX = "push.v global.x\nret.v";
  std::vector<std::string> programs, expected;
  for (const char* name : effects) {
    programs.push_back(std::string("call watch_test_nothing 0\ncall ") + name + " 1\nret.v");
    programs.push_back(readX);
    expected.push_back("'Unable to evaluate'");
    expected.push_back("5");
  }
  g_effectCalls = 0;
  const int port = Debug_StartServer(0, nullptr, 0);
  ASSERT_GT(port, 0);
  const auto answers = AskInTurn(port, {programs});
  Debug_StopServer();
  EXPECT_EQ(answers[0], expected);
  EXPECT_EQ(g_effectCalls, 0) << "a refused built-in ran";
  EXPECT_FALSE(Value_ErrorPending());
  Value_SetErrorPending(false);
  for (const char* name : effects) {
    int id = -1;
    ASSERT_TRUE(Function_Find(name, &id)) << name;
    EXPECT_EQ(g_builtinFunctions.entries[id].routine, &HasAnEffect) << name << " is called as before";
  }
}

// One watch with its fix-ups as a packet sends them: the variable global `x` at each of
// `variables`, the function `function` at each of `calls`, the strings and the string pushes.
struct RawWatch {
  std::string program;
  std::vector<uint32_t> variables = {};
  std::string function = {};
  std::vector<uint32_t> calls = {};
  std::vector<std::string> strings = {};
  std::vector<uint32_t> pushes = {};
};

void AppendWatch(DebugReply& w, uint32_t id, const RawWatch& watch) {
  datawin::BytecodeNames names;
  names.variable = [](const std::string&) { return 0; };
  names.function = [](const std::string&) { return 0; };
  datawin::AssembledCode code = datawin::AssembleBytecode(watch.program, names);
  EXPECT_EQ(code.error, "") << watch.program;
  w.U32(id);
  w.Text("watch");
  w.U32(uint32_t(code.words.size() * 4));
  w.Raw(code.words.data(), code.words.size() * 4);
  w.U32(watch.variables.empty() ? 0 : 1);
  if (!watch.variables.empty()) {
    w.Text("x");
    w.U32(uint32_t(watch.variables.size()));
    for (uint32_t offset : watch.variables) {
      w.U32(0);
      w.U32(offset);
    }
  }
  w.U32(watch.calls.empty() ? 0 : 1);
  if (!watch.calls.empty()) {
    w.Text(watch.function.c_str());
    w.U32(uint32_t(watch.calls.size()));
    for (uint32_t offset : watch.calls) w.U32(offset);
  }
  w.U32(uint32_t(watch.strings.size()));
  for (const std::string& text : watch.strings) w.Text(text.c_str());
  w.U32(uint32_t(watch.pushes.size()));
  for (uint32_t offset : watch.pushes) w.U32(offset);
}

void Seven(RValue& result, CInstance*, CInstance*, int, RValue*) { RValue_InitReal(&result, 7); }

// Every offset of a watch's fix-ups comes from the packet: one that does not land where its kind
// of instruction is (a variable's push, a call's function word, a string push), one past the code
// or inside an operand, a string index the watch does not have, and a name the game does not know
// (a variable's or a function's alike) answer "Unable to evaluate" without running the watch, as
// does a watch that runs past its bound of instructions; the good watches beside them answer,
// alone or inside a batch, and the link goes on.
TEST_F(DebuggerLink, AWatchWhoseFixUpsDoNotFitAnswersUnableToEvaluate) {
  Function_Add("watch_test_seven", &Seven, 0);
  Debug_AdmitInEvaluations("watch_test_seven");
  Write(Variable_GetOrAddId("x"), registries_test::Real(5));
  const std::string readX = "push.v global.x\nret.v";  // push (0), its reference (4), ret (8)
  const std::string callSeven = "call watch_test_seven 0\nret.v";  // call (0), its function (4)
  const std::string pushText = "push.i 0\nconv.s.v\nret.v";  // push (0), its operand (4)
  const struct {
    const char* what;
    RawWatch watch;
    const char* answer;
  } cases[] = {
      {"the variable's push", {readX, {0}}, "5"},
      {"a variable past the code", {readX, {0xFFFFFF00u}}, "'Unable to evaluate'"},
      {"a variable on the ret", {readX, {8}}, "'Unable to evaluate'"},
      {"a variable on the push's operand", {readX, {4}}, "'Unable to evaluate'"},
      {"a variable between words", {readX, {2}}, "'Unable to evaluate'"},
      {"a variable on a call", {callSeven, {0}, "watch_test_seven", {4}}, "'Unable to evaluate'"},
      {"the call's function word", {callSeven, {}, "watch_test_seven", {4}}, "7"},
      {"a function on the call word itself", {callSeven, {}, "watch_test_seven", {0}}, "'Unable to evaluate'"},
      {"a function past the code", {callSeven, {}, "watch_test_seven", {0xFFFFFFFCu}}, "'Unable to evaluate'"},
      {"a function the game does not know", {callSeven, {}, "watch_test_no_such_function", {4}},
       "'Unable to evaluate'"},
      {"the string push", {pushText, {}, "", {}, {"text"}, {4}}, "'text'"},
      {"a string push on the ret", {pushText, {}, "", {}, {"text"}, {12}}, "'Unable to evaluate'"},
      {"a string the watch does not have", {"push.i 1\nconv.s.v\nret.v", {}, "", {}, {"text"}, {4}},
       "'Unable to evaluate'"},
      {"a string push before the code", {pushText, {}, "", {}, {"text"}, {0}}, "'Unable to evaluate'"},
      {"code that never ends", {"top:\nb top\npush.d 1\nconv.d.v\nret.v"}, "'Unable to evaluate'"},
  };
  // A smaller bound than the game's, that the endless watch meets soon.
  const int64_t bound = g_debugEvaluationStepBound;
  g_debugEvaluationStepBound = 100000;
  DebugReply watches;
  watches.U32(uint32_t(std::size(cases)));
  std::vector<std::string> expected;
  for (size_t i = 0; i < std::size(cases); ++i) {
    AppendWatch(watches, uint32_t(i + 1), cases[i].watch);
    expected.push_back(cases[i].answer);
  }
  // The same watches as the body of a batch's one entry.
  DebugReply batch;
  batch.U32(1);
  batch.U32(10);
  batch.Raw(watches.bytes.data(), watches.bytes.size());

  const int port = Debug_StartServer(0, nullptr, 0);
  ASSERT_GT(port, 0);
  std::vector<std::string> answers, batched, after;
  bool done = false;
  std::thread ide([&] {
    TestClient client;
    if (client.Connect(port)) {
      client.Send(10, watches.bytes);
      answers = WatchAnswers(client.Reply());
      client.Send(19, batch.bytes);
      std::vector<uint8_t> reply = client.Reply();
      // command 19, one entry, then the entry's own command and the watch body
      if (reply.size() > 8) reply.erase(reply.begin(), reply.begin() + 8);
      batched = WatchAnswers(reply);
      client.Send(10, WatchOf(1, "x"));
      after = WatchAnswers(client.Reply());
    }
    done = true;
  });
  PollUntil([&] { return done; });
  ide.join();
  ASSERT_EQ(answers.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(answers[i], expected[i]) << cases[i].what;
    EXPECT_EQ(batched.size() > i ? batched[i] : "<none>", expected[i]) << "in a batch: " << cases[i].what;
  }
  EXPECT_EQ(after, std::vector<std::string>{"5"});
  EXPECT_FALSE(g_vmErrorsSuppressed);
  EXPECT_EQ(VM_CurrentFrame, nullptr);
  EXPECT_EQ(g_vmEvaluationStepsLeft, -1);
  g_debugEvaluationStepBound = bound;
}

}  // namespace bw::debugger_link_test

namespace bw::debugger_link_test {

// The frame status carries the frame rate the main loop measures, not a figure nobody sets.
TEST_F(DebuggerLink, TheFrameStatusSendsTheMeasuredFrameRate) {
  const int32_t kept = Base_FrameTiming().fps;
  Base_FrameTiming().fps = 57;
  const int port = Debug_StartServer(0, nullptr, 0);
  ASSERT_GT(port, 0);
  std::vector<uint8_t> reply;
  bool done = false;
  std::thread ide([&] {
    TestClient client;
    if (client.Connect(port)) {
      DebugReply status;
      status.U32(3);  // echo
      status.S32(0);
      client.Send(1, status.bytes);
      reply = client.Reply();
    }
    done = true;
  });
  PollUntil([&] { return done; });
  ide.join();
  Base_FrameTiming().fps = kept;
  DebugPacketReader in(reply.data(), reply.size());
  EXPECT_EQ(in.U32(), 1u);  // command
  EXPECT_EQ(in.U32(), 0u);  // running
  EXPECT_EQ(in.U32(), 3u);  // echo
  const uint32_t samples = in.U32();
  for (uint32_t i = 0; i < samples; ++i) in.U32();
  EXPECT_EQ(in.S32(), 57);
  EXPECT_FALSE(in.failed());
}

}  // namespace bw::debugger_link_test

namespace bw::debugger_link_test {

// The debug-information file command sends the file the game loader read, byte for byte, and a
// single 0 word when there is none.
TEST_F(DebuggerLink, TheDebugInformationFileIsSentAsTheLoaderReadIt) {
  std::vector<uint8_t> file = {'F', 'O', 'R', 'M', 4, 0, 0, 0, 1, 2, 3, 4};
  const int port = Debug_StartServer(0, nullptr, 0);
  ASSERT_GT(port, 0);
  for (bool loaded : {true, false}) {
    g_GameData.debugImage = loaded ? file.data() : nullptr;
    g_GameData.debugSize = loaded ? uint32_t(file.size()) : 0;
    std::vector<uint8_t> reply;
    bool done = false;
    std::thread ide([&] {
      TestClient client;
      if (client.Connect(port)) {
        client.Send(21);
        reply = client.Reply();
      }
      done = true;
    });
    PollUntil([&] { return done; });
    ide.join();
    EXPECT_EQ(reply, loaded ? file : std::vector<uint8_t>(4, 0)) << loaded;
    // The link takes one client at a time: the next pass connects once this one is gone.
    EXPECT_TRUE(PollUntil([] { return !Debug_IsConnected(); })) << loaded;
  }
  g_GameData.debugImage = nullptr;
  g_GameData.debugSize = 0;
}

}  // namespace bw::debugger_link_test
