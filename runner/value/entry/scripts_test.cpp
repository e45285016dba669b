/*
 * Takes the script table through its life: loading from a chunk image, lookup by slot, id or name,
 * binding to compiled routines or bytecode, running and freeing. ScptImage writes a small image in
 * memory whose code numbers point into the three routine entries that the fixture installs. The
 * routines note what they were called with in g_scriptsSeen, which SetUp clears. Tests that run or
 * match compiled scripts first load an image and then call Script_PrepareAll to bind them.
 */
#include "runner/value/objects/scripts.h"

#include <cstring>
#include <string>
#include <vector>

#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/method.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/memory/stack_trace.h"

namespace bw::code_test {
namespace {

// Builds a game data image holding one SCPT chunk body: names first, then the script entries,
// then the body (count and entry offsets).
class ScptImage {
 public:
  // The code number is an index into the routine table, with bit 31 marking a constructor:
  // 0x80000000 means routine 0 as a constructor.
  struct Slot {
    const char* name;  // null: empty slot
    uint32_t code;
  };
  // Offsets count from the start of the image. For one slot {"abc", 0}, the name is at 8 to 11
  // with its NUL, the entry (name offset 8, code 0) at 12, and the body at 20 with count 1 and
  // offset 12, giving 28 bytes in all.
  explicit ScptImage(const std::vector<Slot>& slots) {
    bytes_.assign(8, 0);  // offset 0 means "none", so nothing real lives there
    std::vector<uint32_t> nameAt;
    for (const Slot& s : slots) {
      // The size is read before the name is appended, so it is the offset where that name will
      // start.
      nameAt.push_back(s.name ? uint32_t(bytes_.size()) : 0);
      if (s.name) bytes_.insert(bytes_.end(), s.name, s.name + std::strlen(s.name) + 1);
    }
    std::vector<uint32_t> entryAt;
    for (size_t i = 0; i < slots.size(); ++i) {
      // An empty slot still gets an offset of 0 in the body, so the slots after it keep their
      // indexes.
      if (!slots[i].name) {
        entryAt.push_back(0);
        continue;
      }
      entryAt.push_back(uint32_t(bytes_.size()));
      Put(nameAt[i]);
      Put(slots[i].code);
    }
    body_ = bytes_.size();
    Put(uint32_t(slots.size()));
    for (uint32_t e : entryAt) Put(e);
  }
  bool Load() {
    return Script_LoadChunk(bytes_.data() + body_, uint32_t(bytes_.size() - body_), bytes_.data(),
                                 uint32_t(bytes_.size()));
  }
  // Public so that tests can damage counts and offsets before calling Load.
  std::vector<uint8_t> bytes_;
  size_t body_ = 0;

 private:
  // Appends four bytes in host order without padding, so entries may be unaligned: "helper" at 8
  // puts its entry at 15.
  void Put(uint32_t v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    bytes_.insert(bytes_.end(), p, p + 4);
  }
};

// The -1 defaults tell "never called" apart from a call with zero arguments.
struct ScriptsSeen {
  int argc = -1;
  double first = 0;
  int publishedCount = -1;
  int traceLine = 0;
  std::string traceName;
};
ScriptsSeen g_scriptsSeen;

RValue& DoorOpen(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  g_scriptsSeen.argc = argc;
  g_scriptsSeen.first = argc > 0 ? args[0]->real : 0;
  // The count has to be captured during the call, because it is back to 0 once Script_Run returns.
  g_scriptsSeen.publishedCount = g_publishedArgs.count;
  RValue_InitReal(&result, 11);
  return result;
}

// Does nothing; it serves as a second routine with an address of its own for binding and for
// lookups by routine.
RValue& Helper(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }

void TracingBuiltin(RValue& result, CInstance*, CInstance*, int argc, RValue*) {
  // The trace entry lives only while the built-in runs, so its line and name are copied out here.
  g_scriptsSeen.traceLine = Value_StackTraceHead()->line;
  g_scriptsSeen.traceName = Value_StackTraceHead()->name;
  g_scriptsSeen.argc = argc;
  RValue_InitReal(&result, 5);
}

class Scripts : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    g_scriptsSeen = ScriptsSeen{};
    Value_FillCompiledEntry(&routines_[0], "bws_Script_Door_Open", DoorOpen);
    Value_FillCompiledEntry(&routines_[1], "bws_Script_helper", Helper);
    // Repeats entry 0 so that two script slots can share a name and a routine while having
    // different code numbers.
    Value_FillCompiledEntry(&routines_[2], "bws_Script_Door_Open", DoorOpen);
    Value_SetCompiledRoutineTable(routines_, 3);
  }
  void TearDown() override {
    // Scripts go first, while the routine entries they may be bound to still exist. The table is
    // then unset before routines_ is destroyed with the fixture.
    Script_Free();
    Value_SetCompiledRoutineTable(nullptr, 0);
    CodeTest::TearDown();
  }
  CompiledRoutineEntry routines_[3];
};

TEST_F(Scripts, LookupsByIndexNameAndId) {
  ScptImage image({{"bws_Script_Door_Open", 0}, {nullptr, 0}, {"helper", 1},
                   {"bws_Script_Door_Open", 2}});
  ASSERT_TRUE(image.Load());
  EXPECT_EQ(Script_Count(), 4);
  // A script can be named by its slot or by 100000 plus the slot, so 3 and 100003 are the same
  // one. Slot 1 is empty and 100004 is past the end; neither exists.
  EXPECT_TRUE(Script_Exists(3));
  EXPECT_TRUE(Script_Exists(100003));
  EXPECT_FALSE(Script_Exists(1));
  EXPECT_FALSE(Script_Exists(100004));
  EXPECT_EQ(Script_Get(4), nullptr);
  // This lookup wants the full stored name and returns a slot, whereas Script_FindByName takes the
  // name without "bws_Script_" and returns an id. Both pick slot 3 over slot 0.
  EXPECT_EQ(Script_FindIndex("bws_Script_Door_Open"), 3);
  EXPECT_EQ(Script_FindIndex("Door_Open"), -1);
  EXPECT_EQ(Script_FindByName("Door_Open"), 100003) << "the later slot of two equal names";
  EXPECT_EQ(Script_FindByName("helper"), 100002);
  EXPECT_EQ(Script_FindByName("nothing"), -1);
  EXPECT_STREQ(Script_GetName(100000), "Door_Open");
  EXPECT_STREQ(Script_GetName(2), "helper");
  EXPECT_STREQ(Script_GetName(1), "<undefined>");
  EXPECT_STREQ(Script_GetName(100099), "<undefined>");
  std::vector<int> ids;
  Script_CollectIds(ids);
  // The id of the empty slot 1 is collected too.
  EXPECT_EQ(ids, (std::vector<int>{100000, 100001, 100002, 100003}));
}

// Name lookups answer for the table as it is now: a second image's slots, not the first's, and
// nothing once the table is gone.
TEST_F(Scripts, NameLookupsFollowTheTableThroughReloadsAndFree) {
  ScptImage first({{"helper", 0}, {"bws_Script_Door_Open", 1}, {"old_only", 2}});
  ASSERT_TRUE(first.Load());
  EXPECT_EQ(Script_FindIndex("bws_Script_Door_Open"), 1);
  EXPECT_EQ(Script_FindIndex("old_only"), 2);
  ScptImage second({{"bws_Script_Door_Open", 0}, {"helper", 1}});
  ASSERT_TRUE(second.Load());
  EXPECT_EQ(Script_FindIndex("bws_Script_Door_Open"), 0);
  EXPECT_EQ(Script_FindIndex("helper"), 1);
  EXPECT_EQ(Script_FindIndex("old_only"), -1);
  int id = -1;
  // The general function lookup also finds scripts and gives their id: "helper" is in slot 1 of
  // the second image, hence 100001.
  EXPECT_TRUE(Function_Find("helper", &id));
  EXPECT_EQ(id, 100001);
  // TearDown frees again after this, so freeing an already empty table has to be harmless.
  Script_Free();
  EXPECT_EQ(Script_FindIndex("helper"), -1);
  EXPECT_EQ(Script_FindIndex(nullptr), -1);
}

TEST_F(Scripts, EntriesOutsideTheImageAreRefused) {
  ScptImage good({{"bws_Script_Door_Open", 0}});
  ASSERT_TRUE(good.Load());

  ScptImage badOffset({{"bws_Script_Door_Open", 0}});
  const uint32_t far = 0x7fffffff;
  // The body starts with the four-byte count, so body_ + 4 is the offset of the first entry.
  std::memcpy(badOffset.bytes_.data() + badOffset.body_ + 4, &far, 4);
  EXPECT_FALSE(badOffset.Load());

  // A name that runs to the end of the image without its NUL.
  ScptImage unterminated({{"abc", 0}});
  // Taken before the append, this is where "xyz" will begin. The bytes go after the body, so body_
  // stays valid.
  const uint32_t nameAtEnd = uint32_t(unterminated.bytes_.size());
  unterminated.bytes_.insert(unterminated.bytes_.end(), {'x', 'y', 'z'});
  uint32_t entry;
  std::memcpy(&entry, &unterminated.bytes_[unterminated.body_ + 4], 4);
  // The name offset is the first field of an entry; overwriting it redirects the script to the
  // unterminated text.
  std::memcpy(&unterminated.bytes_[entry], &nameAtEnd, 4);
  EXPECT_FALSE(unterminated.Load());

  ScptImage tooMany({{"bws_Script_Door_Open", 0}});
  // A count of 1000 needs 4000 bytes of offsets, far more than the image has.
  const uint32_t count = 1000;
  std::memcpy(tooMany.bytes_.data() + tooMany.body_, &count, 4);
  EXPECT_FALSE(tooMany.Load());

  EXPECT_EQ(Script_Count(), 1) << "a refused chunk leaves the table as it was";
  EXPECT_STREQ(Script_GetName(0), "Door_Open");
}

TEST_F(Scripts, RunCallsBuiltinsAndCompiledScripts) {
  // The first function added gets id 0, which is the id run below.
  Function_Add("traced", TracingBuiltin, -1);
  ScptImage image({{"bws_Script_Door_Open", 0}});
  ASSERT_TRUE(image.Load());
  ASSERT_TRUE(Script_PrepareAll());

  RValue result = Undefined();
  RValue args[2] = {Real(3), Real(4)};
  EXPECT_TRUE(Script_Run(0, nullptr, nullptr, 2, &result, args));
  // A built-in has no script line, so its trace entry carries -1.
  EXPECT_EQ(g_scriptsSeen.traceLine, -1);
  EXPECT_EQ(g_scriptsSeen.traceName, "traced");
  EXPECT_EQ(Value_StackTraceHead(), nullptr) << "the trace entry is popped";
  EXPECT_EQ(result.real, 5.0);

  // Ids from 100000 up go to the script table, lower ones to the built-ins.
  EXPECT_TRUE(Script_Run(100000, nullptr, nullptr, 2, &result, args));
  EXPECT_EQ(g_scriptsSeen.argc, 2);
  EXPECT_EQ(g_scriptsSeen.first, 3.0);
  EXPECT_EQ(g_scriptsSeen.publishedCount, 2) << "the call's arguments are published";
  EXPECT_EQ(g_publishedArgs.count, 0) << "and unpublished afterwards";
  EXPECT_EQ(result.real, 11.0);

  // The three failures are a script slot past the table, an unregistered built-in and a negative
  // id.
  EXPECT_FALSE(Script_Run(100001, nullptr, nullptr, 0, &result, nullptr));
  EXPECT_FALSE(Script_Run(1, nullptr, nullptr, 0, &result, nullptr));
  EXPECT_FALSE(Script_Run(-1, nullptr, nullptr, 0, &result, nullptr));
}

TEST_F(Scripts, BindingPastTheRoutineTableIsACompilationError) {
  // The fixture's routine table has three entries, so code number 9 cannot be bound. Loading still
  // succeeds; the error comes when the scripts are prepared.
  ScptImage image({{"bws_Script_Door_Open", 0}, {"bws_Script_Broken", 9}});
  ASSERT_TRUE(image.Load());
  const std::string text = ReportedError([] { Script_PrepareAll(); });
  EXPECT_EQ(text.rfind("COMPILATION ERROR in Script: bws_Script_Broken\n", 0), 0u) << text;
}

// Without compiled code a script binds to a bytecode unit exactly when the game data has a CODE
// chunk.
TEST_F(Scripts, BytecodeScriptsBindWhenTheDataHasACodeChunk) {
  Value_SetCompiledMode(false);
  CScript script("bws_Script_Door_Open");
  script.codeNumber = 0;
  EXPECT_FALSE(script.BindCode());
  EXPECT_EQ(script.GetCode(), nullptr);
  // The view holds no data: its presence alone is enough for the script to bind.
  const CodeChunkView view{nullptr, 0, 0, nullptr, true};
  Value_SetGameDataCodeChunk(&view);
  EXPECT_TRUE(script.BindCode());
  EXPECT_NE(script.GetCode(), nullptr);
  EXPECT_EQ(script.compiled, nullptr);
  // Both settings are global, so they are put back for the tests that follow.
  Value_SetGameDataCodeChunk(nullptr);
  Value_SetCompiledMode(true);
}

TEST_F(Scripts, FindByRoutineAndMethodsMadeFromIt) {
  // Slot and routine numbers differ on purpose: DoorOpen is routine 0 but belongs to script slot
  // 1, so the lookup has to go by routine address.
  ScptImage image({{"bws_Script_helper", 1}, {"bws_Script_Door_Open", 0x80000000u}});
  ASSERT_TRUE(image.Load());
  ASSERT_TRUE(Script_PrepareAll());
  EXPECT_EQ(Script_FindByRoutine(DoorOpen), Script_Get(1));
  EXPECT_EQ(Script_FindByRoutine(DoorOpen), Script_Get(1)) << "cached";

  RValue m;
  // A null self leaves the method unbound, as the unset boundSelf shows below.
  Method_CreateFromRoutine(&m, DoorOpen, nullptr);
  CScriptRef* method = static_cast<CScriptRef*>(m.obj);
  EXPECT_NE(method->flags & VXOBJ_CONSTRUCTOR, 0) << "bit 31 of the code number";
  ASSERT_NE(method->statics, nullptr);
  EXPECT_STREQ(method->statics->className, "bws_Script_Door_Open");
  EXPECT_EQ(method->prototype, MethodPrototype_Get());
  EXPECT_EQ(method->boundSelf.kind, KIND_UNSET);

  RValue plain;
  Method_CreateFromRoutine(&plain, Helper, nullptr);
  EXPECT_EQ(static_cast<CScriptRef*>(plain.obj)->flags & VXOBJ_CONSTRUCTOR, 0);
}

TEST_F(Scripts, MethodsTurnIntoFunctionText) {
  RValue named;
  RValue_InitNewMethod(&named);
  static_cast<CScriptRef*>(named.obj)->name = "Door_Open";
  RValue text;
  ASSERT_EQ(JS_ToString(&text, &named), 0) << "through the [[Method]] prototype's toString";
  EXPECT_STREQ(Value_StringText(&text), "function Door_Open");
  RValue_Release(&text);

  RValue anonymous;
  RValue_InitNewMethod(&anonymous);
  ASSERT_EQ(JS_ToString(&text, &anonymous), 0);
  EXPECT_STREQ(Value_StringText(&text), "function");
  RValue_Release(&text);
}

TEST_F(Scripts, HashOfIntegerKeys) {
  // The expected values follow key * 0x9E3779B1 + 1, cut to 32 bits. Key 0 gives 1, and key -1
  // wraps round to 0x61C88650.
  EXPECT_EQ(Hash_Int32(0), 1u);
  EXPECT_EQ(Hash_Int32(1), 0x9E3779B2u);
  EXPECT_EQ(Hash_Int32(-1), uint32_t(-0x9E3779B1ll + 1));
}

}  // namespace
}  // namespace bw::code_test
