// The real program on the game's own data file, observed over the debugger link by a client that
// only reads: watches whose built-ins fail answer "Unable to evaluate" and the game runs on, the
// game data carries every section, and the frame figures are those of the frames that run.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "runner/debug/debugger/debugger_packet.h"
#include "tests/fixtures/runner/debug/debugger/debugger_test_client.h"
#include "runner/value/heap/rvalue.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"
#include "tools/datawin/bytecode_assembler.h"

namespace bw::debugger_link_e2e_test {

// A loopback port nobody listens on now.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t length = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  close(fd);
  return ntohs(a.sin_port);
}

// A watch request, each program's variable and function names sent as fix-ups for the game to
// resolve, as the IDE sends them.
std::vector<uint8_t> Watches(const std::vector<std::string>& programs) {
  datawin::BytecodeNames names;
  names.variable = [](const std::string&) { return 0; };
  names.function = [](const std::string&) { return 0; };
  DebugReply w;
  w.U32(uint32_t(programs.size()));
  for (size_t i = 0; i < programs.size(); ++i) {
    // "pushbltn NAME" reads a global built-in by the id the game gives NAME.
    std::string text = programs[i];
    std::string builtin;
    if (text.rfind("pushbltn ", 0) == 0) {
      const size_t end = text.find('\n');
      builtin = text.substr(9, end - 9);
      text = "pushbltn 0" + text.substr(end);
    }
    datawin::AssembledCode code = datawin::AssembleBytecode(text, names);
    EXPECT_EQ(code.error, "") << programs[i];
    if (!builtin.empty()) code.variables.insert(code.variables.begin(), datawin::NameRef{0, builtin});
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
    w.U32(uint32_t(code.functions.size()));
    for (const datawin::NameRef& f : code.functions) {
      w.Text(f.name.c_str());
      w.U32(1);
      w.U32(uint32_t((f.word + 1) * 4));  // the call's function word
    }
    w.U32(0);  // strings
    w.U32(0);  // string pushes
  }
  return w.bytes;
}

// The fps word of a frame-status reply, -1 when the reply is not one.
int32_t StatusFps(const std::vector<uint8_t>& reply) {
  DebugPacketReader in(reply.data(), reply.size());
  if (in.U32() != 1) return -1;
  in.U32();
  in.U32();
  const uint32_t samples = in.U32();
  for (uint32_t i = 0; i < samples; ++i) in.U32();
  const int32_t fps = in.S32();
  return in.failed() ? -1 : fps;
}

TEST(DebuggerLinkOnTheGame, ReadCommandsAnswerTrulyAndTheGameRunsOn) {
  test::TemporarySaveHome home;
  test::NoRasterRun noRaster;  // reads no pixel
  const int port = FreePort();
  test::ProcessRunner r(test::BuildProgramPath("brasswick"),
                        {"-game", test::BuildProgramPath("data.win"), "-debugger", std::to_string(port)});
  ASSERT_TRUE(r.WaitFor("The debugger link listens on port")) << r.Output();
  debugger_testing::TestClient client;
  ASSERT_TRUE(client.Connect(port)) << r.Output();

  // The measured rate is counted once a whole second of frames has run, which on a busy machine
  // may take a while: the status is asked for until it has a rate, for a bounded time.
  DebugReply status;
  status.U32(5);
  status.S32(0);
  int32_t fps = -1;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  do {
    client.Send(1, status.bytes);
    fps = StatusFps(client.Reply());
    if (fps != 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < limit);
  ASSERT_GT(fps, 0) << "no frame rate in the frame status within 60 s (the last status said " << fps
                    << ", -1 for no status reply)\n"
                    << r.Output();

  client.Send(10, Watches({
                      "push.d -1\nconv.d.v\ncall sqrt 1\nret.v",               // the built-in refuses the value
                      "push.v builtin.undefined\ncall sqrt 1\nret.v",          // an argument of the wrong kind
                      "push.i 7\npush.i 0\nmod.i.i\nconv.i.v\nret.v",           // the interpreter's own error
                      "pushbltn fps\nret.v",
                      "push.v builtin.delta_time\nret.v",
                  }));
  const std::vector<std::string> answers = debugger_testing::WatchAnswers(client.Reply());
  ASSERT_EQ(answers.size(), 5u) << r.Output();
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(answers[i], "'Unable to evaluate'") << i;
  EXPECT_GT(std::stod(answers[3]), 0) << answers[3];
  EXPECT_GT(std::stod(answers[4]), 0) << answers[4];

  // A watch only looks: one that would end the game or hold it in a modal box answers "Unable to
  // evaluate", and the game answers the next watch as before.
  client.Send(10, Watches({"call game_end 0\nret.v", "push.d 1\nconv.d.v\ncall show_message 1\nret.v",
                           "pushbltn fps\nret.v"}));
  const std::vector<std::string> refused = debugger_testing::WatchAnswers(client.Reply());
  ASSERT_EQ(refused.size(), 3u) << r.Output();
  EXPECT_EQ(refused[0], "'Unable to evaluate'");
  EXPECT_EQ(refused[1], "'Unable to evaluate'");
  EXPECT_GT(std::stod(refused[2]), 0) << refused[2];

  // Nor does a watch make an instance: the call is refused, and the game holds as many instances
  // after it as before, in the same frame.
  const std::string countAll = "push.i -3\nconv.i.v\ncall instance_number 1\nret.v";
  client.Send(10, Watches({countAll,
                           "push.d 0\nconv.d.v\npush.d 0\nconv.d.v\npush.d 0\nconv.d.v\npush.d 0\nconv.d.v\n"
                           "call instance_create_depth 4\nret.v",
                           countAll}));
  const std::vector<std::string> made = debugger_testing::WatchAnswers(client.Reply());
  ASSERT_EQ(made.size(), 3u) << r.Output();
  EXPECT_GT(std::stod(made[0]), 0) << made[0];
  EXPECT_EQ(made[1], "'Unable to evaluate'");
  EXPECT_EQ(made[2], made[0]) << "a watch made an instance";

  client.Send(2);
  const std::vector<uint8_t> data = client.Reply();
  // Every section's tag, in order, each once.
  const uint32_t tags[] = {0x5645525Fu, 0x434F4445u, 0x4F424A5Fu, 0x53435254u, 0x46554E43u, 0x43434F44u, 0x544D4C4Eu};
  size_t from = 0;
  for (uint32_t tag : tags) {
    uint8_t bytes[4];
    std::memcpy(bytes, &tag, 4);
    size_t at = from;
    while (at + 4 <= data.size() && std::memcmp(data.data() + at, bytes, 4) != 0) ++at;
    EXPECT_LT(at + 4, data.size() + 1) << std::hex << tag;
    // The game has objects, scripts, built-ins and rooms (it may have no timeline).
    if (tag != 0x544D4C4Eu && at + 8 <= data.size()) {
      EXPECT_GT(Debug_LoadU32(data.data() + at + 4), 0u) << std::hex << tag;
    }
    from = at + 4;
  }

  // A function the game does not have answers as a variable it does not have does.
  client.Send(10, Watches({"call watch_no_such_function 0\nret.v", "push.v builtin.watch_no_such_variable\nret.v"}));
  EXPECT_EQ(debugger_testing::WatchAnswers(client.Reply()), std::vector<std::string>(2, "'Unable to evaluate'"))
      << r.Output();

  // Watches a damaged or hostile packet may hold: a variable reference whose code offset is not
  // that of its push, past the code or on the instruction after it. Each answers as an unknown
  // variable does, and the game runs on.
  {
    std::vector<uint8_t> bad = Watches({"pushbltn fps\nret.v", "pushbltn fps\nret.v"});
    // The reference offset of each watch's one variable, found after its name.
    const auto patchAfter = [&bad](size_t from, uint32_t value) {
      const uint8_t name[] = {'f', 'p', 's', 0};
      size_t at = from;
      while (at + sizeof name <= bad.size() && std::memcmp(bad.data() + at, name, sizeof name) != 0) ++at;
      const size_t offset = at + sizeof name + 8;  // the count, the scope kind, then the offset
      std::memcpy(bad.data() + offset, &value, 4);
      return offset + 4;
    };
    patchAfter(patchAfter(0, 0xFFFFFF00u), 8);
    client.Send(10, bad);
    EXPECT_EQ(debugger_testing::WatchAnswers(client.Reply()), std::vector<std::string>(2, "'Unable to evaluate'"))
        << r.Output();
  }

  // The game is still running and answering.
  client.Send(1, status.bytes);
  EXPECT_GT(StatusFps(client.Reply()), 0) << "no frame status after the hostile watches\n" << r.Output();
  client.Close();
  r.Signal(SIGTERM);
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  EXPECT_EQ(r.Output().find("ERROR in action"), std::string::npos) << r.Output();
  EXPECT_EQ(r.Output().find("at watch"), std::string::npos) << r.Output();
}

}  // namespace bw::debugger_link_e2e_test
