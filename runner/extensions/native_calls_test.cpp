#include "runner/extensions/native_calls.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runner/async/async_request.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/extensions/extension_builtins.h"
#include "runner/extensions/extension_packages.h"
#include "tests/fixtures/runner/io/io_files_test_support.h"
#include "runner/extensions/runner_interface.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/extension_chunk.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/objects/function_registry.h"
#include "tests/support/process_runner.h"

namespace bw {
namespace {

using namespace bw::testing_io;

std::string g_console;

// The test library, copied into the game's folder as the game's own library.
class NativeCalls : public GameFolders {
 protected:
  void SetUp() override {
    char resolved[4096];
    const std::string built = bw::test::BuildProgramPath("libbw_test_extension.so");
    ASSERT_NE(realpath(built.c_str(), resolved), nullptr) << built;
    GameFolders::SetUp();
    std::ifstream in(resolved, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    libraryBytes_ = bytes.str();
    library_ = game_ + "libbw_test_extension.so";
    Write(library_, libraryBytes_);
    g_console.clear();
    saved_ = Value_RuntimeHooks().mainConsoleWrite;
    Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { g_console += text; };
  }
  void TearDown() override {
    Value_RuntimeHooks().mainConsoleWrite = saved_;
    GameFolders::TearDown();
  }
  // external_define(library, name, call type 0, result type, count, kinds...)
  double Define(const char* name, double resultType, std::vector<double> kinds) {
    return DefineFrom(library_.c_str(), name, resultType, std::move(kinds));
  }
  double DefineFrom(const char* library, const char* name, double resultType, std::vector<double> kinds) {
    std::vector<RValue> args = {Str(library), Str(name), Num(0), Num(resultType),
                                Num(double(kinds.size()))};
    for (double k : kinds) args.push_back(Num(k));
    Called id = Invoke(external_define, args);
    lastError_ = id.error;
    return id.real();
  }
  std::string library_;
  std::string libraryBytes_;
  std::string lastError_;
  void (*saved_)(const char*) = nullptr;
};

TEST_F(NativeCalls, CallingFormsReachTheLibrary) {
  const double add3 = Define("add3", 0, {0, 0, 0});
  ASSERT_GE(add3, 0) << lastError_;
  EXPECT_EQ(Define("add3", 0, {0, 0, 0}), add3);  // defined twice: one record
  Called sum = Invoke(external_call, {Num(add3), Num(1), Num(2), Num(3.5)});
  EXPECT_EQ(sum.real(), 6.5);
  // Too few arguments: nothing is called.
  Called none = Invoke(external_call, {Num(add3), Num(1), Num(2)});
  EXPECT_EQ(none.real(), 0);

  const double greet = Define("greet", 1, {1});
  Called text = Invoke(external_call, {Num(greet), Str("you")});
  EXPECT_EQ(text.text(), "hello you");

  // Mixed: a number where text is declared arrives as null; text where a number is, as 0.
  const double mixed = Define("text_len_plus", 0, {1, 0});
  EXPECT_EQ(Invoke(external_call, {Num(mixed), Str("abcd"), Num(1)}).real(), 5);
  EXPECT_EQ(Invoke(external_call, {Num(mixed), Num(7), Str("x")}).real(), -100);

  const double many = Define("sum16", 0, std::vector<double>(16, 0));
  std::vector<RValue> args = {Num(many)};
  for (int i = 1; i <= 16; ++i) args.push_back(Num(i));
  EXPECT_EQ(Invoke(external_call, args).real(), 136);

  // The built-in style takes any count and fills the result itself.
  const double builtin = Define("builtin", 0, {0, 0});
  EXPECT_EQ(Invoke(external_call, {Num(builtin), Num(1), Num(2), Num(3)}).real(), 30);

  EXPECT_EQ(Invoke(external_call, {Num(-1)}).real(), -1);
}

TEST_F(NativeCalls, RegisterCallbacksIsCalledOnDefinition) {
  Define("RegisterCallbacks", 0, {0, 0, 0, 0});
  const double check = Define("callbacks_registered", 0, {});
  EXPECT_EQ(Invoke(external_call, {Num(check)}).real(), 1);
}

TEST_F(NativeCalls, DefinitionsRefused) {
  struct Case {
    std::vector<double> kinds;
    int argsDropped;
    const char* error;
  } cases[] = {
      {{0, 0, 0, 0, 1}, 0, "DLL functions with more than 4 arguments cannot have string arguments"},
      {std::vector<double>(17, 0), 0, "DLL functions can have at most 16 arguments"},
      {{0, 0}, 1, "Wrong number of arguments to external_define()"},
  };
  for (const Case& c : cases) {
    std::vector<RValue> args = {Str(library_.c_str()), Str("add3"), Num(0), Num(0),
                                Num(double(c.kinds.size()))};
    for (double k : c.kinds) args.push_back(Num(k));
    for (int i = 0; i < c.argsDropped; ++i) {
      RValue_ReleaseIfRef(&args.back());
      args.pop_back();
    }
    Called id = Invoke(external_define, args);
    EXPECT_NE(id.error.find(c.error), std::string::npos) << id.error;
    EXPECT_EQ(id.real(), -1);
  }
  EXPECT_EQ(Define("no_such_function", 0, {0}), -1);
  EXPECT_NE(lastError_.find("Error defining an external function."), std::string::npos);
  EXPECT_NE(g_console.find("Could not find function \"no_such_function\""), std::string::npos);
}

// Only the game's libraries load: a path that leads out of the game's folder and save area,
// by "..", as an absolute path or through a link, is refused before anything is opened (so no
// constructor of it runs), with the sandbox on or off. Bare names the game lacks are the
// system's.
TEST_F(NativeCalls, OnlyTheGamesLibrariesLoad) {
  Write(outside_ + "x.so", libraryBytes_);
  Write(outside_ + "y.so", libraryBytes_);
  symlink((outside_ + "y.so").c_str(), (game_ + "link.so").c_str());
  Write(game_ + "sub/inner.so", libraryBytes_);
  Write(save_ + "saved.so", libraryBytes_);
  for (const bool sandbox : {true, false}) {
    Io_FileSandboxSetEnabled(sandbox);
    for (const std::string& name : {std::string("../outside/x.so"), outside_ + "x.so", std::string("link.so"),
                                    game_ + "link.so", std::string("..\\outside\\x.so"), std::string("")}) {
      g_console.clear();
      EXPECT_EQ(DefineFrom(name.c_str(), "add3", 0, {0, 0, 0}), -1) << name;
      EXPECT_NE(g_console.find("LoadLibraryW(\"" + name + "\") failed"), std::string::npos) << g_console;
    }
    EXPECT_EQ(dlopen((outside_ + "x.so").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(dlopen((outside_ + "y.so").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
  }
  Io_FileSandboxSetEnabled(true);
  for (const char* name : {"libbw_test_extension.so", "sub/inner.so", "saved.so"}) {
    const double add3 = DefineFrom(name, "add3", 0, {0, 0, 0});
    ASSERT_GE(add3, 0) << name << g_console;
    EXPECT_EQ(Invoke(external_call, {Num(add3), Num(1), Num(2), Num(3)}).real(), 6) << name;
  }
  // A system library by its bare name.
  EXPECT_GE(DefineFrom("libm.so.6", "cbrt", 0, {0}), 0) << g_console;
  for (const char* name : {"sub/inner.so", "saved.so"}) Invoke(external_free, {Str(name)});
}

TEST_F(NativeCalls, FreedLibraryCallsGiveZero) {
  const double add3 = Define("add3", 0, {0, 0, 0});
  Invoke(external_free, {Str(library_.c_str())});
  EXPECT_EQ(Invoke(external_call, {Num(add3), Num(1), Num(2), Num(3)}).real(), 0);
  // Defining it again reuses the record without a library: still silent, still 0.
  EXPECT_EQ(Define("add3", 0, {0, 0, 0}), add3);
}

TEST_F(NativeCalls, LoadFailuresAreExplained) {
  const std::string dir = library_.substr(0, library_.rfind('/') + 1);
  char path[1024];
  // A name ending in .dll finds the library through the .so variants of the same stem.
  EXPECT_NE(DLL_Load((dir + "libbw_test_extension.dll").c_str(), path, sizeof path), nullptr);
  EXPECT_EQ(std::string(path), library_);
  EXPECT_EQ(DLL_Load("nonexistent/thing.dll", path, sizeof path), nullptr);
  EXPECT_NE(g_console.find("LoadLibraryW(\"nonexistent/thing.dll\") failed with error code"), std::string::npos);
  g_console.clear();
  Write(game_ + "empty.so", "");
  EXPECT_EQ(DLL_Load("empty.so", path, sizeof path), nullptr);
  EXPECT_NE(g_console.find(". The file is empty."), std::string::npos) << g_console;
  EXPECT_EQ(DLL_InspectFile(library_.c_str()), "");
  EXPECT_EQ(DLL_InspectFile(dir.c_str()), "Path points to a directory, not a file.");
  EXPECT_STREQ(PE_MachineName(0x14c), "x86/I386");
  EXPECT_STREQ(PE_MachineName(0x1234), "Unknown");
}

}  // namespace
namespace {

// The chunk written as a data file's EXTN chunk and loaded from that image, which the caller
// keeps (the loaded packages may point into it): false when the image is not an EXTN chunk or
// the load is refused.
bool LoadExtensionChunk(const datawin::ExtensionChunk& chunk, std::vector<uint8_t>& image) {
  datawin::Writer w;
  datawin::WriteExtensionChunk(w, chunk);
  image = w.Finish();
  uint32_t length;
  std::memcpy(&length, image.data() + 12, 4);
  return std::memcmp(image.data() + 8, "EXTN", 4) == 0 &&
         Extensions_LoadChunk(image.data() + 16, length, image.data(), uint32_t(image.size()));
}

// A package whose file is the test library: its functions are bound by external name, and the
// file's initialisation function runs at game start.
TEST_F(NativeCalls, PackageFunctionsBindAndInitialise) {
  datawin::ExtensionChunk chunk;
  datawin::ExtensionPackage p;
  p.name = "Native";
  p.version = "1.2.3";
  datawin::ExtensionFile file;
  file.fileName = library_;
  file.initName = "start";
  file.functions = {{"start", 0, 12, 2, "ext_init", {}}, {"count", 1, 12, 2, "init_count", {}},
                    {"plus", 2, 12, 2, "add3", {2, 2, 2}}};  // add3 may be freed by then
  p.files = {file};
  chunk.packages = {p};
  std::vector<uint8_t> image;
  ASSERT_TRUE(LoadExtensionChunk(chunk, image));
  const double before = [] {
    RValue r = Num(0);
    Extension_Call(nullptr, nullptr, 1, 0, nullptr, &r);
    return r.real;
  }();
  EXPECT_TRUE(Extension_Initialize());
  EXPECT_NE(g_console.find("Done Extension_Initialize\n"), std::string::npos);
  RValue r = Num(0);
  ASSERT_TRUE(Extension_Call(nullptr, nullptr, 1, 0, nullptr, &r));
  EXPECT_EQ(r.real, before + 1);
  EXPECT_EQ(Extension_FindFunctionId("plus"), 2);
  int id = 0;
  ASSERT_TRUE(Function_Find("plus", &id)) << "the function table finds what the packages handed down";
  EXPECT_EQ(id, FUNCTION_ID_EXTENSION_BASE + 2);

  // The library's initialise entry got the runner interface record while it was bound.
  void* module = dlopen(library_.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(module, nullptr);
  auto size = reinterpret_cast<unsigned long (*)()>(dlsym(module, "runner_record_size"));
  auto entries = reinterpret_cast<void* const* (*)()>(dlsym(module, "runner_record"))();
  EXPECT_EQ(size(), 800u);
  // Entry 54 is data: the package list; entry 99 the version routine at byte 792.
  EXPECT_EQ(entries[54], static_cast<const void*>(&Extensions_ExtensionPackages()));
  EXPECT_EQ(entries[55], static_cast<void*>(Async_RequestIdCounter()));
  EXPECT_EQ(*static_cast<int32_t*>(entries[55]), Async_NextRequestId());
  auto version = reinterpret_cast<const char* (*)(const char*)>(entries[99]);
  EXPECT_STREQ(version("Native"), "1.2.3");
  // Base64 of 3 bytes needs 8 bytes of output (4 characters and the terminator).
  auto base64 = reinterpret_cast<bool (*)(const uint8_t*, int32_t, char*, int32_t)>(entries[65]);
  char out[16] = {};
  EXPECT_TRUE(base64(reinterpret_cast<const uint8_t*>("abc"), 3, out, 8));
  EXPECT_STREQ(out, "YWJj");
  EXPECT_FALSE(base64(reinterpret_cast<const uint8_t*>("abc"), 3, out, 7));
  // A buffer with nothing used: true, no block, size 0; a missing buffer: false.
  auto copyOut = reinterpret_cast<bool (*)(int32_t, void**, int32_t*)>(entries[51]);
  const int32_t empty = Buffer_Create(16, buffer_grow, 1);
  void* block = reinterpret_cast<void*>(1);
  int32_t used = -1;
  EXPECT_TRUE(copyOut(empty, &block, &used));
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(used, 0);
  EXPECT_FALSE(copyOut(99999, &block, &used));
  Buffer_Free(empty);
  // Member names: two asked of five members writes two and answers five.
  auto newStruct = reinterpret_cast<void (*)(RValue*)>(entries[75]);
  auto setReal = reinterpret_cast<void (*)(RValue*, const char*, double)>(entries[77]);
  auto names = reinterpret_cast<int32_t (*)(RValue*, const char**, int32_t*)>(entries[92]);
  RValue s = Undef();
  newStruct(&s);
  for (const char* name : {"a", "b", "c", "d", "e"}) setReal(&s, name, 1);
  const char* written[2] = {};
  int32_t count = 2;
  EXPECT_EQ(names(&s, written, &count), 5);
  EXPECT_EQ(count, 2);
  EXPECT_NE(written[1], nullptr);
  RValue_ReleaseIfRef(&s);
  // Entry 97 answers the game's extension flag as the options reader set it.
  auto flag = reinterpret_cast<bool (*)()>(entries[97]);
  const bool savedFlag = g_extensionOptionFlag;
  g_extensionOptionFlag = true;
  EXPECT_TRUE(flag());
  g_extensionOptionFlag = false;
  EXPECT_FALSE(flag());
  g_extensionOptionFlag = savedFlag;
  Extensions_ExtensionClear();
}

}  // namespace
namespace {

// The pre-graphics call: the first library of the list that exists in the game's areas is
// loaded and its "PreGraphicsInitialisation" gets the argument text.
class PreGraphicsInit : public GameFolders {
 protected:
  void SetUp() override {
    // Found from the build folder, before the fixture moves into the game's folder.
    char resolved[4096];
    ASSERT_NE(realpath(bw::test::BuildProgramPath("libbw_test_extension.so").c_str(), resolved), nullptr);
    GameFolders::SetUp();
    std::ifstream in(resolved, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Write(game_ + "pre.so", bytes.str());
    g_console.clear();
    saved_ = Value_RuntimeHooks().mainConsoleWrite;
    savedDebug_ = Value_RuntimeHooks().debugConsoleWrite;
    Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { g_console += text; };
    Value_RuntimeHooks().debugConsoleWrite = [](const char* text) { g_console += text; };
  }
  void TearDown() override {
    Value_RuntimeHooks().mainConsoleWrite = saved_;
    Value_RuntimeHooks().debugConsoleWrite = savedDebug_;
    GameFolders::TearDown();
  }
  void (*saved_)(const char*) = nullptr;
  void (*savedDebug_)(const char*) = nullptr;
};

TEST_F(PreGraphicsInit, FirstExistingLibraryIsCalled) {
  Extension_RunPreGraphicsInit("gone.so||pre.so|later.so", "PreGraphicsInitialisation", "the argument");
  const int32_t flags[16] = {};
  const int32_t read = DLL_Define("pre.so", "pre_graphics_argument", 0, 0, flags, true);
  ASSERT_GE(read, 0) << g_console;
  RValue result = Num(0);
  DLL_Call(nullptr, nullptr, read, 0, nullptr, &result);
  EXPECT_STREQ(Value_StringText(&result), "the argument");
  RValue_Release(&result);

  g_console.clear();
  Extension_RunPreGraphicsInit("gone.so|other.so", "PreGraphicsInitialisation", "");
  EXPECT_EQ(g_console, "Failed to initialized extension, tried files: gone.so|other.so.\n");
  g_console.clear();
  Extension_RunPreGraphicsInit("pre.so", "NoSuchEntry", "");
  EXPECT_EQ(g_console, "Could not find function \"NoSuchEntry\" in \"" + game_ + "pre.so\" with argument types [1].\n");
  DLL_Free("pre.so");
}

}  // namespace
namespace {

int g_bootRuns = 0;
CInstance* g_bootSelf = nullptr;
CInstance* g_bootOther = nullptr;
RValue& Boot(CInstance* self, CInstance* other, RValue& result, int, RValue**) {
  ++g_bootRuns;
  g_bootSelf = self;
  g_bootOther = other;
  return result;
}

// A file whose initialisation name is a script's ("bws_Script_" + name) runs the script, even
// though no native function of that name exists; a name that is neither is an error.
class ScriptInitialisation : public code_test::CodeTest {};

TEST_F(ScriptInitialisation, ScriptOfTheNameRuns) {
  // The script table: one slot, "bws_Script_Boot", bound to compiled routine 0.
  CompiledRoutineEntry routines[1];
  Value_FillCompiledEntry(&routines[0], "bws_Script_Boot", Boot);
  Value_SetCompiledRoutineTable(routines, 1);
  std::vector<uint8_t> scpt(8, 0);
  auto put = [&](uint32_t v) { scpt.insert(scpt.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4); };
  const uint32_t nameAt = uint32_t(scpt.size());
  const char* name = "bws_Script_Boot";
  scpt.insert(scpt.end(), name, name + std::strlen(name) + 1);
  const uint32_t entryAt = uint32_t(scpt.size());
  put(nameAt);
  put(0);
  const size_t body = scpt.size();
  put(1);
  put(entryAt);
  ASSERT_TRUE(Script_LoadChunk(scpt.data() + body, uint32_t(scpt.size() - body), scpt.data(), uint32_t(scpt.size())));
  ASSERT_TRUE(Script_PrepareAll());

  datawin::ExtensionChunk chunk;
  datawin::ExtensionPackage p;
  p.name = "Scripted";
  datawin::ExtensionFile file;
  file.fileName = "scripts.bws";
  file.initName = "Boot";
  file.finalName = "Missing";
  p.files = {file};
  chunk.packages = {p};
  std::vector<uint8_t> image;
  ASSERT_TRUE(LoadExtensionChunk(chunk, image));
  g_bootRuns = 0;
  // The script runs with a scratch instance of its own as self and other.
  alignas(16) static unsigned char scratch[16];
  auto savedScratch = Value_RuntimeHooks().scratchInstance;
  Value_RuntimeHooks().scratchInstance = [] { return reinterpret_cast<CInstance*>(scratch); };
  EXPECT_TRUE(Extension_Initialize());
  Value_RuntimeHooks().scratchInstance = savedScratch;
  EXPECT_EQ(g_bootRuns, 1);
  EXPECT_EQ(g_bootSelf, reinterpret_cast<CInstance*>(scratch));
  EXPECT_EQ(g_bootOther, reinterpret_cast<CInstance*>(scratch));
  std::string error;
  try {
    Extension_Finalize();
  } catch (const VxBWSException& e) {
    error = ThrownMessage(e.Value());
  }
  EXPECT_EQ(error, "Could not locate finalization function Missing");
  Extensions_ExtensionClear();
  Script_Free();
  Value_SetCompiledRoutineTable(nullptr, 0);
}

}  // namespace
}  // namespace bw
