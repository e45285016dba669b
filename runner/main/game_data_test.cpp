#include "runner/main/game_data.h"

#include <gtest/gtest.h>

#include "runner/graphics/texture_table.h"

#include <cstdlib>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "runner/tiles/backgrounds.h"
#include "runner/base/game_data_view.h"
#include "runner/base/cevent.h"
#include "runner/instance/event_dispatch.h"
#include "runner/base/frame_state.h"
#include "runner/main/function_binding.h"
#include "runner/base/global_object_setup.h"
#include "runner/io/file_sandbox.h"
#include "runner/io/platform_support.h"
#include "runner/base/command_line.h"
#include "runner/base/consoles.h"
#include "runner/extensions/runner_interface.h"
#include "runner/audio/engine/audio_guard.h"
#include "runner/audio/library/vxal_result.h"
#include "runner/main/languages.h"
#include "runner/main/options.h"
#include "runner/room/rooms.h"
#include "runner/main/tag_manager.h"
#include "runner/instance/timelines.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/launch_exit.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/vx_object.h"
#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "runner/value/heap/variable_names.h"
#include "tools/datawin/background_chunk.h"
#include "tools/datawin/code_chunk.h"
#include "runner/value/objects/code_unit.h"
#include "runner/base/instance.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/base/room_change.h"
#include "tools/datawin/datawin_writer.h"
#include "tests/fixtures/tools/datawin/written_chunks_test_support.h"
#include "tools/datawin/function_chunk.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/language_chunk.h"
#include "tools/datawin/options_chunk.h"
#include "tools/datawin/raw_chunk.h"
#include "tools/datawin/room_chunk.h"
#include "tools/datawin/tags_chunk.h"
#include "tools/datawin/timeline_chunk.h"
#include "tools/datawin/variable_chunk.h"

namespace bw::game_data_test {

using datawin::Writer;

// Loads a file image through both passes, as the start-up sequence does. The image must stay
// alive while the tables point into it.
bool LoadImage(std::vector<uint8_t>& file) {
  GameData_Free();
  const uint32_t size = static_cast<uint32_t>(file.size());
  GameData_PreScan(file.data(), size);
  return GameData_ProcessChunks(file.data(), size);
}

std::vector<uint8_t> WithHeader(void (*add)(Writer&), uint8_t version = 17) {
  Writer w;
  datawin::GameHeader h;
  h.version = version;
  h.roomOrder = {0};
  datawin::WriteHeaderChunk(w, h);
  add(w);
  return w.Finish();
}

datawin::RoomRecord NamedRoom(const char* name) {
  datawin::RoomRecord r;
  r.name = name;
  return r;
}

// The consoles' output, wherever this build sends them.
class ConsoleCapture {
 public:
  ConsoleCapture() {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
  }
  std::string Text() {
    std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
  }
};

void PutU32(std::vector<uint8_t>& f, size_t at, uint32_t v) { std::memcpy(f.data() + at, &v, 4); }

TEST(GameDataHeader, FieldsFollowTheVersion) {
  struct Case {
    uint8_t version;
    bool hasSpeed;
    bool readsFeatureFlags;
  } cases[] = {{7, false, false}, {11, false, false}, {12, false, true},
               {13, false, true}, {14, true, true},   {17, true, true}};
  for (const Case& k : cases) {
    Writer w;
    datawin::GameHeader h;
    h.version = k.version;
    h.roomOrder = {2, 0, 1};
    h.gameSpeed = 50.0f;
    h.featureFlags = 0x0200000000000000ull;
    h.windowWidth = 320;
    h.gameName = "Demo";
    h.configName = "Release";
    datawin::WriteHeaderChunk(w, h);
    std::vector<uint8_t> file = w.Finish();
    ASSERT_TRUE(LoadImage(file)) << int(k.version);
    EXPECT_EQ(g_GameData.version, k.version);
    EXPECT_EQ(g_GameData.gameName, "Demo");
    EXPECT_EQ(g_GameData.configName, "Release");
    EXPECT_EQ(Room_Order(), (std::vector<int32_t>{2, 0, 1})) << int(k.version);
    EXPECT_EQ(g_GameData.gameSpeed, k.hasSpeed ? 50.0 : 0.0) << int(k.version);
    EXPECT_EQ(g_GameData.featureFlags, k.readsFeatureFlags ? h.featureFlags : ~uint64_t{0});
    EXPECT_EQ(g_GameData.windowWidth, k.version >= 8 ? 320 : 0);
    EXPECT_EQ(g_GameData.newFormat, k.version >= 15);
    EXPECT_EQ(g_GameData.lastInstanceId, 100000u);
  }
}

// An image whose size is not the one its FORM header gives is damage as a whole: no script
// error is raised, nothing of it is read, and the main pass refuses it.
TEST(GameDataLoader, WrongFormSizeIsDamageAndNothingIsRead) {
  std::vector<uint8_t> file = WithHeader([](Writer& w) {
    datawin::WriteRoomChunk(w, {NamedRoom("rA")});
  });
  PutU32(file, 4, static_cast<uint32_t>(file.size() - 9));
  GameData_Free();
  ConsoleCapture capture;
  const std::string err = registries_test::RaisedError(
      [&] { GameData_PreScan(file.data(), static_cast<uint32_t>(file.size())); });
  EXPECT_EQ(err, "");
  EXPECT_NE(g_GameData.damage.find("has 1 byte after its end"), std::string::npos) << g_GameData.damage;
  EXPECT_NE(capture.Text().find(g_GameData.damage), std::string::npos);
  EXPECT_EQ(g_GameData.header, nullptr);
  EXPECT_FALSE(GameData_ProcessChunks(file.data(), static_cast<uint32_t>(file.size())));
  EXPECT_EQ(Room_Count(), 0);
}

TEST(GameDataLoader, UnknownChunkIsReportedAndTheWalkGoesOn) {
  std::vector<uint8_t> file = WithHeader([](Writer& w) {
    datawin::WriteRawChunk(w, "ZZZZ", {1, 2, 3, 4});
    datawin::WriteRoomChunk(w, {NamedRoom("rA")});
  });
  ConsoleCapture capture;
  EXPECT_FALSE(LoadImage(file));
  EXPECT_NE(capture.Text().find("unknown Chunk ZZZZ:1515870810\n"),
            std::string::npos);
  EXPECT_EQ(Room_Count(), 1);
  EXPECT_STREQ(Room_GetName(0), "rA");
}

TEST(GameDataLoader, EmptyChunkIsNotRead) {
  std::vector<uint8_t> file = WithHeader([](Writer& w) {
    datawin::WriteRoomChunk(w, {NamedRoom("rA")});
    w.Chunk("ROOM");  // a second, empty ROOM must not empty the table
  });
  EXPECT_TRUE(LoadImage(file));
  EXPECT_EQ(Room_Count(), 1);
}

// Damaged files end the load with a message naming the chunk, never a read outside the image.
TEST(GameDataLoader, DamagedChunksEndTheLoadNamingTheChunk) {
  struct Case {
    const char* what;
    const char* chunk;
    void (*damage)(std::vector<uint8_t>& file, size_t roomBody);
  } cases[] = {
      {"chunk length past the end", "ROOM",
       [](std::vector<uint8_t>& f, size_t body) { PutU32(f, body - 4, 0x7FFFFFF0); }},
      {"list count past the body", "ROOM",
       [](std::vector<uint8_t>& f, size_t body) { PutU32(f, body, 1000000); }},
      {"record outside the file", "ROOM",
       [](std::vector<uint8_t>& f, size_t body) { PutU32(f, body + 4, 0xFFFFFFF0); }},
      {"name outside the file", "ROOM",
       [](std::vector<uint8_t>& f, size_t body) {
         uint32_t rec;
         std::memcpy(&rec, f.data() + body + 4, 4);
         PutU32(f, rec, static_cast<uint32_t>(f.size()) + 10);
       }},
      {"name without its end", "ROOM",
       [](std::vector<uint8_t>& f, size_t body) {
         uint32_t rec;
         std::memcpy(&rec, f.data() + body + 4, 4);
         PutU32(f, rec, static_cast<uint32_t>(f.size()) - 2);
         f[f.size() - 2] = 'x';
         f[f.size() - 1] = 'y';
       }},
  };
  for (const Case& k : cases) {
    Writer w;
    datawin::GameHeader h;
    datawin::WriteHeaderChunk(w, h);
    w.StringTableHere();
    datawin::WriteRoomChunk(w, {NamedRoom("rA")});
    datawin::WriteRawChunk(w, "TAIL", {1, 1, 1, 1});
    std::vector<uint8_t> file = w.Finish();
    // The ROOM body: find its tag.
    size_t at = 8;
    while (std::memcmp(file.data() + at, "ROOM", 4) != 0) {
      uint32_t len;
      std::memcpy(&len, file.data() + at + 4, 4);
      at += 8 + len;
    }
    k.damage(file, at + 8);
    ConsoleCapture capture;
    EXPECT_FALSE(LoadImage(file)) << k.what;
    const std::string err = capture.Text();
    EXPECT_NE(err.find(std::string("Game data chunk ") + k.chunk + " is damaged"),
              std::string::npos)
        << k.what << ": " << err;
  }
}

TEST(GameDataLoader, ScriptTableReachingOutsideTheFileIsDamage) {
  // One script whose record lies far past the end of the file.
  std::vector<uint8_t> file = WithHeader(
      [](Writer& w) { datawin::WriteRawChunk(w, "SCPT", {1, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0x7F}); });
  ConsoleCapture capture;
  EXPECT_FALSE(LoadImage(file));
  EXPECT_NE(capture.Text().find("Game data chunk SCPT is damaged"), std::string::npos)
      << capture.Text();
}

TEST(GameDataLoader, TruncatedFileIsRefusedByThePreScan) {
  std::vector<uint8_t> file = WithHeader([](Writer&) {});
  file.resize(file.size() - 6);
  PutU32(file, 4, static_cast<uint32_t>(file.size() - 8));
  ConsoleCapture capture;
  EXPECT_FALSE(LoadImage(file));
  EXPECT_NE(capture.Text().find("Game data chunk GEN8 is damaged"),
            std::string::npos);
}

TEST(GameDataLoader, PathsOfTheCompanionFiles) {
  EXPECT_EQ(Main_GameDataOptionsIniPath("games/demo/data.win"), "games/demo/options.ini");
  EXPECT_EQ(Main_GameDataOptionsIniPath("C:\\g\\data.win"), "C:\\g/options.ini");
  EXPECT_EQ(Main_GameDataOptionsIniPath("data.win"), "");
  EXPECT_EQ(Main_GameDataDebugInfoPath("g/data.win"), "g/data.vxdebug");
  EXPECT_EQ(Main_GameDataDebugInfoPath("g/data"), "");
}

TEST(OptionsChunk, FlagsConstantsAndVersion) {
  std::vector<uint8_t> file = WithHeader([](Writer& w) {
    datawin::OptionsChunk o;
    // the native extensions' flag, abort on error, integer collisions, lenient JSON ends; cursor off
    o.flags = (1ull << 16) | (1ull << 21) | (1ull << 27) | (1ull << 30);
    o.windowColour = 0x123456;
    o.constants = {{"@@DrawColour", "0xFF0000"}, {"@@SleepMargin", "7"},
                   {"@@VersionMajor", "3"}, {"Custom", "yes"}};
    datawin::WriteOptionsChunk(w, o);
  });
  // The chunk's margin replaces the one in force, whether the command line or options.ini set it.
  const int32_t marginBefore = Io_PlatformGetSleepMargin();
  Io_PlatformSetSleepMargin(3);
  ASSERT_TRUE(LoadImage(file));
  EXPECT_EQ(g_Options.drawColour, 16711680u);
  EXPECT_EQ(g_Options.sleepMargin, 7);
  EXPECT_EQ(Io_PlatformGetSleepMargin(), 7);
  EXPECT_EQ(g_Options.version[0], 3);
  ASSERT_EQ(g_Options.constants.size(), 1u);
  EXPECT_EQ(g_Options.constants[0].first, "Custom");
  EXPECT_FALSE(g_Options.showCursor);
  EXPECT_TRUE(g_Options.abortOnError);
  EXPECT_TRUE(g_Options.integerCollisions);
  EXPECT_TRUE(g_integerCollisionMode);  // what the bounding boxes read
  EXPECT_TRUE(g_extensionOptionFlag);   // what a native extension's record answers
  EXPECT_TRUE(g_Options.lenientJsonEnd);
  EXPECT_FALSE(g_Options.lenientNumbers);
  EXPECT_FALSE(g_Options.copyOnWriteArrays);  // bit 29 clear turns it off
  EXPECT_EQ(g_Options.windowColour, 0x123456u);

  // Version other than 2: nothing is read.
  std::vector<uint8_t> bad = WithHeader([](Writer& w) {
    datawin::OptionsChunk o;
    o.version = 3;
    o.flags = 0;
    datawin::WriteOptionsChunk(w, o);
  });
  EXPECT_TRUE(LoadImage(bad));
  EXPECT_TRUE(g_Options.showCursor);
  EXPECT_FALSE(g_Options.copyOnWriteArrays);  // kept from the earlier load, not reset
  EXPECT_TRUE(g_integerCollisionMode);
  EXPECT_EQ(Io_PlatformGetSleepMargin(), 7);     // a chunk without the constant leaves the margin
  // Bit 33 set: the audio library's misuse is only told, not raised (clear, as above, it is raised).
  std::vector<uint8_t> quiet = WithHeader([](Writer& w) {
    datawin::OptionsChunk o;
    o.flags = 1ull << 33;
    datawin::WriteOptionsChunk(w, o);
  });
  {
    ASSERT_TRUE(LoadImage(quiet));
    EXPECT_TRUE(g_Options.audioErrorsOff);
    ConsoleCapture told;
    Audio_ReportError(VxAL_InvalidHandle, nullptr);
    EXPECT_NE(told.Text().find("Error: "), std::string::npos) << told.Text();
    Audio_SetThrowOnError(true);
  }

  Io_PlatformSetSleepMargin(marginBefore);
  g_integerCollisionMode = false;
}

TEST(RoomTable, NamesOrderAndNeighbours) {
  Writer w;
  datawin::GameHeader h;
  h.roomOrder = {3, 0, 2};
  datawin::WriteHeaderChunk(w, h);
  datawin::RoomRecord r0 = NamedRoom("rTitle"), r2 = NamedRoom("rMap"), r3 = NamedRoom("rEnd");
  r2.views.push_back({});
  datawin::WriteRoomChunk(w, {r0, {}, r2, r3}, {false, true, false, false});
  std::vector<uint8_t> file = w.Finish();
  ASSERT_TRUE(LoadImage(file));
  EXPECT_EQ(Room_Count(), 4);
  EXPECT_EQ(Rooms_CountLive(), 3);
  EXPECT_STREQ(Room_GetName(2), "rMap");
  EXPECT_STREQ(Room_GetName(1), "<undefined>");
  EXPECT_STREQ(Room_GetName(-1), "<undefined>");
  EXPECT_STREQ(Room_GetName(4), "<undefined>");
  EXPECT_EQ(Room_FindByName("rEnd"), 3);
  EXPECT_EQ(Room_FindByName("nothing"), -1);
  EXPECT_EQ(Room_First(), 3);
  EXPECT_EQ(Room_Last(), 2);
  EXPECT_EQ(Room_Next(3), 0);
  EXPECT_EQ(Room_Next(2), 0);   // the last one: the second of the order
  EXPECT_EQ(Room_Next(7), 0);   // not in the order
  EXPECT_EQ(Room_Previous(0), 3);
  EXPECT_EQ(Room_Previous(7), 0);  // the second-to-last
  std::vector<int> live;
  Rooms_CollectIndices(live);
  EXPECT_EQ(live, (std::vector<int>{0, 2, 3}));
}

TEST(Timelines, LoadAndMomentEdits) {
  std::vector<uint8_t> file = WithHeader([](Writer& w) {
    datawin::TimelineRecord t{"tlIntro", {{0, {1, 0, 0, 0}}, {10, {2, 0, 0, 0}}, {20, {3, 0, 0, 0}}}};
    datawin::WriteTimelineChunk(w, {t, {}, datawin::TimelineRecord{"tlEmpty", {}}},
                                {false, true, false});
  });
  ASSERT_TRUE(LoadImage(file));
  EXPECT_EQ(Timeline_Count(), 3);
  EXPECT_STREQ(Timeline_GetName(0), "tlIntro");
  EXPECT_STREQ(Timeline_GetName(1), "<undefined>");
  EXPECT_EQ(Timeline_FindByName("tlEmpty"), 2);
  EXPECT_EQ(Timeline_Get(2)->GetMomentCount(), 0);
  CTimeLine* t = Timeline_Get(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->FirstMomentAtOrAfter(10.5), 2);
  EXPECT_EQ(t->LastMomentAtOrBefore(10.5), 1);
  EXPECT_EQ(t->LastMomentAtOrBefore(-1), -1);
  EXPECT_EQ(t->FirstMomentAtOrAfter(25), 3);
  t->SetMomentScript(20, 7);  // the moment at 20 now runs script 7
  const uintptr_t at20 = t->GetAction(2);
  EXPECT_EQ(at20, 15u);
  t->InsertMoment(10, 5);  // a moment at 10 exists: nothing changes
  EXPECT_EQ(t->GetMomentCount(), 3);
  t->DeleteMoment(10);
  EXPECT_EQ(t->GetMomentCount(), 3);
  EXPECT_EQ(t->GetMomentTime(1), 20);
  EXPECT_EQ(t->GetMomentTime(2), 20);
  EXPECT_EQ(t->GetAction(1), at20);
  EXPECT_EQ(t->GetAction(2), 0u);
  t->InsertMoment(5, 4);
  EXPECT_EQ(t->GetMomentTime(1), 5);
  EXPECT_EQ(t->GetAction(1), 9u);  // 2 * script + 1

  const int added = Timelines_Add();
  EXPECT_EQ(added, 3);
  EXPECT_STREQ(Timeline_GetName(added), "__newtimeline3");
  EXPECT_TRUE(Timelines_Delete(0));
  EXPECT_STREQ(Timeline_GetName(2), "__newtimeline3");
  EXPECT_STREQ(Timeline_GetName(3), "<undefined>");
  EXPECT_FALSE(Timelines_Delete(3));
}

// A timeline chunk read over timelines added at run time replaces them and their names, with
// a table longer than the chunk's or shorter.
TEST(Timelines, AChunkReadOverRunTimeTimelinesReplacesThemAndTheirNames) {
  std::vector<uint8_t> file = WithHeader([](Writer& w) {
    datawin::WriteTimelineChunk(w, {datawin::TimelineRecord{"tlA", {{0, {1, 0, 0, 0}}}}, {},
                                    datawin::TimelineRecord{"tlC", {}}},
                                {false, true, false});
  });
  uint32_t body = 0, length = 0;
  ASSERT_TRUE(datawin::FindWrittenChunk(file, "TMLN", &body, &length));
  const ChunkView c(file.data(), static_cast<uint32_t>(file.size()), body, length, "TMLN");
  for (int added : {2, 5}) {
    SCOPED_TRACE(added);
    Instance_TimelinesInitTables();
    for (int i = 0; i < added; ++i) Timelines_Add();
    Timelines_LoadChunk(c);
    EXPECT_EQ(Timeline_Count(), 3);
    EXPECT_STREQ(Timeline_GetName(0), "tlA");
    EXPECT_STREQ(Timeline_GetName(1), "<undefined>");
    EXPECT_STREQ(Timeline_GetName(2), "tlC");
    EXPECT_EQ(Timeline_FindByName("__newtimeline0"), -1);
    EXPECT_EQ(Timeline_Get(0)->GetMomentCount(), 1);
    EXPECT_EQ(Timelines_Add(), 3);
    EXPECT_STREQ(Timeline_GetName(3), "__newtimeline3");
  }
  Instance_TimelinesInitTables();
}

// The file's timelines are made when first asked for. Before that they are counted, named, found
// and deleted as made ones are, and each reads its own record's moments once asked for, after a
// deletion has moved it down too. A damaged chunk read over unmade ones leaves those it does not
// reach reading the first image's moments.
TEST(Timelines, UnmadeTimelinesAreListedDeletedAndReadAsMadeOnes) {
  auto chunk = [](std::vector<uint8_t>* file, uint32_t* body) {
    uint32_t length = 0;
    EXPECT_TRUE(datawin::FindWrittenChunk(*file, "TMLN", body, &length));
    return ChunkView(file->data(), static_cast<uint32_t>(file->size()), *body, length, "TMLN");
  };
  std::vector<uint8_t> first = WithHeader([](Writer& w) {
    datawin::WriteTimelineChunk(w,
                                {datawin::TimelineRecord{"tlA", {{0, {1, 0, 0, 0}}}}, {},
                                 datawin::TimelineRecord{"tlC", {{5, {1, 0, 0, 0}}, {7, {2, 0, 0, 0}}}},
                                 datawin::TimelineRecord{"tlD", {{9, {1, 0, 0, 0}}, {11, {1, 0, 0, 0}}, {13, {1, 0, 0, 0}}}}},
                                {false, true, false, false});
  });
  uint32_t body = 0;
  Instance_TimelinesInitTables();
  Timelines_LoadChunk(chunk(&first, &body));
  EXPECT_EQ(Timeline_Count(), 4);
  EXPECT_EQ(Timelines_CountLive(), 3);
  std::vector<int> live;
  Timelines_CollectIndices(live);
  EXPECT_EQ(live, (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(Timeline_FindByName("tlD"), 3);
  EXPECT_TRUE(Timeline_Exists(2));
  EXPECT_FALSE(Timeline_Exists(1));
  EXPECT_EQ(Timeline_Get(1), nullptr);
  EXPECT_TRUE(Timelines_Delete(0));  // unmade: the others move down, unmade still
  EXPECT_FALSE(Timeline_Exists(0));
  ASSERT_NE(Timeline_Get(1), nullptr);
  EXPECT_EQ(Timeline_Get(1)->GetMomentCount(), 2);
  EXPECT_EQ(Timeline_Get(1)->GetMomentTime(1), 7);
  EXPECT_EQ(Timeline_Get(1), Timeline_Get(1)) << "made once";

  // A second chunk, its first record damaged: the entries after it keep the first chunk's.
  std::vector<uint8_t> second = WithHeader([](Writer& w) {
    const datawin::TimelineRecord x{"tlX", {{100, {1, 0, 0, 0}}}};
    datawin::WriteTimelineChunk(w, {x, x, x}, {false, false, false});
  });
  const ChunkView damaged = chunk(&second, &body);
  uint32_t record;
  std::memcpy(&record, second.data() + body + 4, 4);
  const uint32_t huge = 0x10000000u;
  std::memcpy(second.data() + record + 4, &huge, 4);  // a moment table past the chunk's end
  EXPECT_THROW(Timelines_LoadChunk(damaged), GameDataError);
  ASSERT_NE(Timeline_Get(2), nullptr);
  EXPECT_STREQ(Timeline_GetName(2), "tlD");
  EXPECT_EQ(Timeline_Get(2)->GetMomentCount(), 3);
  EXPECT_EQ(Timeline_Get(2)->GetMomentTime(2), 13);
  Instance_TimelinesInitTables();
}

// Moments read from the file run the code their action list names.
std::vector<std::pair<CInstance*, int32_t>>& MomentRuns() {
  static std::vector<std::pair<CInstance*, int32_t>> runs;
  return runs;
}
void MomentRoutine(CInstance* self, CInstance*) {
  MomentRuns().push_back({self, Base_EventContextGet().number});
}

// Compiled mode with a routine table of N entries of one name, each running MomentRoutine, for
// the test's life; the program's own table and mode come back after it.
template <int N>
class MomentRoutineTable {
 public:
  explicit MomentRoutineTable(const char* name) {
    for (CompiledRoutineEntry& e : routines_)
      Value_FillCompiledEntry(&e, name, reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&MomentRoutine)));
    oldTable_ = Value_CompiledRoutineTable(&oldCount_);
    oldMode_ = Value_CompiledMode();
    Value_SetCompiledMode(true);
  }
  ~MomentRoutineTable() {
    Value_SetCompiledMode(oldMode_);
    Value_SetCompiledRoutineTable(const_cast<CompiledRoutineEntry*>(oldTable_), oldCount_);
  }
  // The program's routine table, which the load keeps.
  void Install() { Value_SetCompiledRoutineTable(routines_, N); }

 private:
  CompiledRoutineEntry routines_[N];
  const CompiledRoutineEntry* oldTable_ = nullptr;
  int32_t oldCount_ = 0;
  bool oldMode_ = false;
};

TEST(Timelines, FileMomentsRunTheCodeTheirActionsName) {
  MomentRoutineTable<2> routines("bws_Timeline_tlRun_Moment");
  std::vector<uint8_t> file = WithHeader([](Writer& w) {
    datawin::TimelineRecord t{"tlRun", {}};
    t.moments.push_back({0, {}, 1});
    t.moments.push_back({5, {}, -1});  // an action without code
    t.moments.push_back({9, {}, {}});  // no action list at all
    t.moments.push_back({12, {}, 0});
    datawin::WriteTimelineChunk(w, {t});
  });
  GameData_Free();
  routines.Install();
  GameData_PreScan(file.data(), static_cast<uint32_t>(file.size()));
  ASSERT_TRUE(GameData_ProcessChunks(file.data(), static_cast<uint32_t>(file.size())));
  const CTimeLine* t = Timeline_Get(0);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->GetMomentCount(), 4);
  struct Case {
    int moment;
    int32_t code;  // -1: the moment's event has no code
  };
  for (const Case& c : {Case{0, 1}, Case{1, -1}, Case{2, -1}, Case{3, 0}}) {
    const uintptr_t action = t->GetAction(c.moment);
    ASSERT_NE(action, 0u) << c.moment;
    const CCode* code = reinterpret_cast<const CEvent*>(action)->code;
    EXPECT_EQ(code != nullptr ? code->index : -1, c.code) << c.moment;
  }
  auto* self = new CInstance(0, 0, 0, -1, false);
  MomentRuns().clear();
  const int32_t pending = g_pendingRoomChange;
  g_pendingRoomChange = -1;
  for (int m = 0; m < 4; ++m) Instance_PerformTimelineMoment(self, self, 0, m);
  g_pendingRoomChange = pending;
  EXPECT_EQ(MomentRuns(), (std::vector<std::pair<CInstance*, int32_t>>{{self, 0}, {self, 12}}));
  delete self;
  GameData_Free();
}

// A file moment's event and code unit are made the first time the moment is asked for, once,
// and follow their moment when moments before it are deleted or added.
TEST(Timelines, FileMomentEventsAreMadeWhenFirstAskedFor) {
  MomentRoutineTable<3> routines("bws_Timeline_tlLazy_Moment");
  std::vector<uint8_t> file = WithHeader([](Writer& w) {
    datawin::TimelineRecord t{"tlLazy", {}};
    t.moments.push_back({0, {}, 2});
    t.moments.push_back({10, {}, 1});
    t.moments.push_back({20, {}, -1});  // an action without code
    t.moments.push_back({30, {}, 0});
    datawin::WriteTimelineChunk(w, {t});
  });
  GameData_Free();
  routines.Install();
  GameData_PreScan(file.data(), static_cast<uint32_t>(file.size()));
  const int32_t unitsBefore = Value_CodeListCount();
  ASSERT_TRUE(GameData_ProcessChunks(file.data(), static_cast<uint32_t>(file.size())));
  EXPECT_EQ(Value_CodeListCount(), unitsBefore);
  CTimeLine* t = Timeline_Get(0);
  ASSERT_NE(t, nullptr);
  auto codeOf = [&](int moment) {
    const uintptr_t action = t->GetAction(moment);
    EXPECT_NE(action, 0u) << moment;
    EXPECT_EQ(action & 3, 0u) << moment;  // an event, never a tag
    const CCode* code = action != 0 ? reinterpret_cast<const CEvent*>(action)->code : nullptr;
    return code != nullptr ? code->index : -1;
  };
  EXPECT_EQ(codeOf(1), 1);
  EXPECT_EQ(Value_CodeListCount(), unitsBefore + 1);
  const uintptr_t at10 = t->GetAction(1);
  EXPECT_EQ(t->GetAction(1), at10);  // made once
  EXPECT_EQ(Value_CodeListCount(), unitsBefore + 1);
  t->DeleteMoment(0);  // the moments after it move down, unmade ones too
  t->InsertMoment(15, 6);
  struct Case {
    int moment;
    int32_t time;
    int32_t code;  // -1: no code
  };
  for (const Case& c : {Case{1, 15, -2}, Case{0, 10, 1}, Case{2, 20, -1}, Case{3, 30, 0}}) {
    SCOPED_TRACE(c.moment);
    EXPECT_EQ(t->GetMomentTime(c.moment), c.time);
    if (c.code == -2) {
      EXPECT_EQ(t->GetAction(c.moment), 2u * 6 + 1);
    } else {
      EXPECT_EQ(codeOf(c.moment), c.code);
    }
  }
  EXPECT_EQ(t->GetAction(0), at10);
  EXPECT_EQ(Value_CodeListCount(), unitsBefore + 2);  // the moment at 0 was never made
  auto* self = new CInstance(0, 0, 0, -1, false);
  MomentRuns().clear();
  const int32_t pending = g_pendingRoomChange;
  g_pendingRoomChange = -1;
  Instance_PerformTimelineMoment(self, self, 0, 3);
  g_pendingRoomChange = pending;
  EXPECT_EQ(MomentRuns(), (std::vector<std::pair<CInstance*, int32_t>>{{self, 30}}));
  delete self;
  GameData_Free();
  EXPECT_EQ(Value_CodeListCount(), unitsBefore);
}

TEST(Tilesets, RecordsByTileVersion) {
  std::vector<uint8_t> file = WithHeader([](Writer& w) {
    datawin::BackgroundRecord a;
    a.name = "tsGrass";
    a.width = 64;
    a.height = 32;
    a.framesPerTile = 2;
    a.frames = {0, 1, 2, 3, 4, 5};
    a.frameLengthMicros = 250000;
    datawin::BackgroundRecord old;
    old.name = "tsOld";
    old.tileVersion = 1;
    old.hasPage = false;
    datawin::WriteBackgroundChunk(w, {a, old});
  });
  ASSERT_TRUE(LoadImage(file));
  const TilesetAsset* a = Tileset_Get(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width, 64);
  EXPECT_EQ(a->height, 32);
  EXPECT_EQ(a->tileCount, 3);
  EXPECT_EQ(a->frames[5], 5u);
  EXPECT_EQ(a->frameLengthMicros, 250000u);
  const TilesetAsset* old = Tileset_Get(1);
  EXPECT_EQ(old->width, 0);
  EXPECT_EQ(old->tileWidth, 0);
  EXPECT_EQ(old->frames, nullptr);
  EXPECT_STREQ(Tileset_GetName(2), "<undefined>");
  EXPECT_EQ(Tileset_FindByName("tsOld"), 1);
}

TEST(Languages, TablesAndEmptyChunk) {
  std::vector<uint8_t> file = WithHeader([](Writer& w) {
    datawin::LanguageChunk l;
    l.keys = {"hello", "bye"};
    l.languages = {{"English", "en", {"Hello", "Bye"}}, {"Deutsch", "de", {"Hallo", "Tschuess"}}};
    datawin::WriteLanguageChunk(w, l);
  });
  ASSERT_TRUE(LoadImage(file));
  ASSERT_EQ(g_Languages.languages.size(), 2u);
  EXPECT_EQ(g_Languages.current, 0);
  EXPECT_STREQ(g_Languages.keys[1], "bye");
  EXPECT_STREQ(g_Languages.languages[1].values[0], "Hallo");
  EXPECT_STREQ(g_Languages.languages[1].second, "de");

  std::vector<uint8_t> none = WithHeader([](Writer& w) {
    datawin::LanguageChunk l;
    l.languages = {{"English", "en", {}}};
    datawin::WriteLanguageChunk(w, l);
  });
  ASSERT_TRUE(LoadImage(none));
  EXPECT_EQ(g_Languages.current, -1);
}

TEST(AssetTags, LoadQueryAndEdit) {
  std::vector<uint8_t> file = WithHeader([](Writer& w) {
    datawin::TagsChunk t;
    t.tags = {"enemy", "boss", "fire"};
    t.assets = {{(1 << 24) | 4, {"enemy", "boss", "fire"}}, {(0 << 24) | 2, {"fire"}}};
    datawin::WriteTagsChunk(w, t);
  });
  ASSERT_TRUE(LoadImage(file));
  const char* both[] = {"enemy", "boss"};
  const char* unknown[] = {"enemy", "nope"};
  EXPECT_TRUE(TagManager::HasTags(4, 1, both, 2, true));
  EXPECT_FALSE(TagManager::HasTags(4, 1, unknown, 2, true));
  EXPECT_TRUE(TagManager::HasTags(4, 1, unknown, 2, false));
  const char* first[] = {"enemy"};
  EXPECT_TRUE(TagManager::RemoveTags(4, 1, first, 1));
  const TagManager::TagList* list = TagManager::GetTags(4, 1);
  ASSERT_EQ(list->tags.size(), 2u);
  EXPECT_STREQ(list->tags[0], "fire");
  EXPECT_STREQ(list->tags[1], "boss");
  const char* again[] = {"boss", "boss", ""};
  EXPECT_FALSE(TagManager::AddTags(4, 1, again, 3));
  EXPECT_EQ(TagManager::GetTags(4, 1)->tags.size(), 2u);
  const char* fresh[] = {"water"};
  EXPECT_TRUE(TagManager::AddTags(7, 3, fresh, 1));
  const char* fire[] = {"fire"};
  EXPECT_EQ(TagManager::GetAssetIdsWithTags(fire, -1, 1), (std::vector<int>{2, 4}));
  EXPECT_EQ(TagManager::GetAssetIdsWithTags(fire, 1, 1), (std::vector<int>{4}));
  EXPECT_FALSE(TagManager::AddTags(-1, 1, fresh, 1));

  std::vector<uint8_t> wrong = WithHeader([](Writer& w) {
    datawin::TagsChunk t;
    t.version = 2;
    t.tags = {"x"};
    datawin::WriteTagsChunk(w, t);
  });
  testing::internal::CaptureStdout();
  ASSERT_TRUE(LoadImage(wrong));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("unknown TAGS_VERSION:2 expected:1\n"),
            std::string::npos);
  EXPECT_EQ(TagManager::GetTags(2, 0), nullptr);
}

TEST(ChunkWalk, EmptyChunksAreLoggedOnlyToTheStartupLog) {
  // A file made mostly of 8-byte empty chunks: each is logged, but to the start-up log, which
  // keeps nothing unless "-debugoutput" was given; the game's output gets no line per chunk.
  auto emptyChunks = [](Writer& w) {
    for (int i = 0; i < 20000; ++i) w.Chunk("DAFL");
  };
  std::vector<uint8_t> file = WithHeader(emptyChunks);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(LoadImage(file));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("Process Chunk"), std::string::npos) << out.substr(0, 400);

  std::vector<uint8_t> few = WithHeader([](Writer& w) {
    for (int i = 0; i < 3; ++i) w.Chunk("DAFL");
  });
  RunnerSwitches& s = Base_Switches();
  const std::string saved = s.debugOutputFile;
  s.debugOutputFile = "/dev/null";
  Base_ConsoleUpdateStartupLog();
  testing::internal::CaptureStdout();
  EXPECT_TRUE(LoadImage(few));
  out = testing::internal::GetCapturedStdout();
  s.debugOutputFile = saved;
  Base_ConsoleUpdateStartupLog();
  size_t lines = 0;
  for (size_t at = out.find("Process Chunk: DAFL   0  (0.00MB)\n"); at != std::string::npos;
       at = out.find("Process Chunk: DAFL   0  (0.00MB)\n", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 3u) << out;
  GameData_Free();
}

TEST(FunctionBinding, UnresolvedFunctionEndsTheLaunchNotTheProcess) {
  // The launch loop catches the end and stops the runner's threads; the process is not ended
  // under them.
  std::vector<uint8_t> file = WithHeader([](Writer& w) {
    datawin::WriteFunctionChunk(w, true, {{"no_such_function", 0, {}}});
  });
  int code = 0;
  testing::internal::CaptureStdout();
  try {
    LoadImage(file);
  } catch (const LaunchExit& exit) {
    code = exit.Code();
  }
  const std::string out = testing::internal::GetCapturedStdout();
  Base_GameDataEndLoadGeneration();
  GameData_Free();
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("Error on load\nUnable to find function no_such_function\n"), std::string::npos)
      << out;
}

TEST(VariableBinding, CountsBeyondTheChunkAreDamageAndLeaveTheNameTablesWhole) {
  struct Case {
    uint32_t globals, instances, locals;
  } cases[] = {
      {0xFFFFFFFFu, 0, 0},  // negative
      {0x7FFFFFFFu, 0, 0},  // far more than the chunk holds
      {0, 0x80000000u, 0},
      {0, 0, 0xFFFFFFF0u},
      {3, 0, 0},            // one record, three globals
      {0, 3, 0},
  };
  for (const Case& k : cases) {
    static uint32_t globals, instances, locals;
    globals = k.globals;
    instances = k.instances;
    locals = k.locals;
    std::vector<uint8_t> file = WithHeader([](Writer& w) {
      datawin::NameUse var;
      var.name = "bw_counted_var";
      datawin::WriteVariableChunk(w, true, globals, instances, locals, {var, var});
    });
    Variable_InitNameTables(0, 0);
    const int32_t kept = Variable_GetOrAddId("bw_kept_before_load");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadImage(file)) << k.globals << " " << k.instances << " " << k.locals;
    testing::internal::GetCapturedStdout();
    EXPECT_NE(g_GameData.damage.find("VARI is damaged"), std::string::npos) << g_GameData.damage;
    EXPECT_EQ(Variable_FindIdInNameMap("bw_kept_before_load"), kept);
    EXPECT_STREQ(Variable_GetName(kept), "bw_kept_before_load");
    EXPECT_EQ(Variable_FindIdInNameMap("bw_counted_var"), -1);
  }
  // Counts within the records still load: two records hold two globals, and an instance count
  // of 0 means 2 even with fewer records.
  std::vector<uint8_t> file = WithHeader([](Writer& w) {
    datawin::NameUse var;
    var.name = "bw_counted_var";
    datawin::WriteVariableChunk(w, true, 2, 0, 2, {var, var});
  });
  EXPECT_TRUE(LoadImage(file));
  EXPECT_EQ(g_GameData.globalVarCount, 2);
  EXPECT_EQ(g_GameData.instanceVarCount, 2);
  EXPECT_EQ(Value_LocalSlotCount(), 2) << "script call frames take the chunk's local slot count";
  GameData_Free();
  EXPECT_EQ(Value_LocalSlotCount(), 0);

  // Instances record the chunk's instance variable count as their slot count.
  file = WithHeader([](Writer& w) {
    datawin::NameUse var;
    var.name = "bw_counted_var";
    datawin::WriteVariableChunk(w, true, 0, 1, 0, {var, var});
  });
  EXPECT_TRUE(LoadImage(file));
  EXPECT_EQ(bw::g_instanceVariableCount, 1u);
  GameData_Free();
  EXPECT_EQ(bw::g_instanceVariableCount, 2u);
}

TEST(FunctionBinding, UnresolvedFunctionEndsTheProcess) {
  std::vector<uint8_t> file = WithHeader([](Writer& w) {
    datawin::WriteFunctionChunk(w, true, {{"no_such_function", 0, {}}});
  });
  auto load = [&] {
    try {
      LoadImage(file);
    } catch (const LaunchExit& exit) {
      std::exit(exit.Code());  // the launch loop's exit code
    }
  };
  EXPECT_EXIT(load(), testing::ExitedWithCode(1), "");
}

}  // namespace bw::game_data_test

namespace bw::game_data_test {

TEST(CodeChunk, OlderBytecodeIsConvertedInPlace) {
  struct Case {
    uint32_t before, after;
  } cases[] = {
      {0x01000000u, 0x05000000u},              // opcode 1 -> 5
      {0x1F00FF00u, 0x1F00FF00u},              // opcode 31 stays 31
      {0x12000000u, 0x15000200u},              // 18 -> 21, comparison kind 0x12 - 16 = 2
      // Top bits 010 stay, 17 -> 21 with comparison kind 0x51 - 16; bit 30 asks for an operand
      // of type 0 (eight bytes).
      {0x51000007u, 0x55004107u},
  };
  std::vector<uint32_t> words;
  for (const Case& k : cases) words.push_back(k.before);
  words.push_back(0);
  words.push_back(0);  // the eight operand bytes of the last instruction
  datawin::Writer w;
  datawin::GameHeader h;
  h.version = 14;
  datawin::WriteHeaderChunk(w, h);
  std::vector<datawin::Label> starts = datawin::WriteCodeChunk(w, false, {{"bws_test", words}});
  std::vector<uint8_t> file = w.Finish();
  // Find the entry's bytecode: the CODE body's first reference + 8.
  size_t at = 8;
  while (std::memcmp(file.data() + at, "CODE", 4) != 0) {
    uint32_t len;
    std::memcpy(&len, file.data() + at + 4, 4);
    at += 8 + len;
  }
  uint32_t entry;
  std::memcpy(&entry, file.data() + at + 12, 4);
  ASSERT_TRUE(LoadImage(file));
  EXPECT_TRUE(g_GameData.hasCodeChunk);
  EXPECT_EQ(g_GameData.codeCount, 1u);
  for (size_t i = 0; i < std::size(cases); ++i) {
    uint32_t word;
    std::memcpy(&word, file.data() + entry + 8 + 4 * i, 4);
    EXPECT_EQ(word, cases[i].after) << i;
  }
}

TEST(CodeChunk, AProgramsReadOnlyImageIsPatchedInTheLoadersOwnCopy) {
  // The program carries its image as constant data: the loader converts the older bytecode in
  // a copy of its own and never writes to the program's bytes.
  datawin::Writer w;
  datawin::GameHeader h;
  h.version = 14;
  datawin::WriteHeaderChunk(w, h);
  datawin::WriteCodeChunk(w, false, {{"bws_test", {0x01000000u, 0x12000000u}}});
  const std::vector<uint8_t> file = w.Finish();
  const size_t pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t mapped = (file.size() + pageSize - 1) / pageSize * pageSize;
  void* region = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(region, MAP_FAILED);
  std::memcpy(region, file.data(), file.size());
  ASSERT_EQ(mprotect(region, mapped, PROT_READ), 0);  // a write now faults
  static const uint8_t* readOnly;
  static uint32_t readOnlySize;
  readOnly = static_cast<const uint8_t*>(region);
  readOnlySize = static_cast<uint32_t>(file.size());
  GameData_Free();
  Main_SetCompiledCodeFiller([](CompiledCodeInfo* info) {
    info->image = readOnly;
    info->imageSize = readOnlySize;
  });
  ConsoleCapture capture;
  Main_RunnerLoadGame();
  Main_SetCompiledCodeFiller(nullptr);
  ASSERT_NE(g_GameData.image, nullptr);
  EXPECT_NE(g_GameData.image, readOnly);
  GameData_PreScan(g_GameData.image, g_GameData.size);
  const bool loaded = GameData_ProcessChunks(g_GameData.image, g_GameData.size);
  capture.Text();
  EXPECT_TRUE(loaded);
  ASSERT_EQ(g_GameData.codeCount, 1u);
  const uint32_t bytecode = g_GameData.codeOffsets[0] + 8;
  uint32_t converted, original;
  std::memcpy(&converted, g_GameData.image + bytecode + 4, 4);
  std::memcpy(&original, readOnly + bytecode + 4, 4);
  EXPECT_EQ(converted, 0x15000200u);
  EXPECT_EQ(original, 0x12000000u);
  GameData_Free();
  munmap(region, mapped);
}

TEST(CodeChunk, OperandsPastTheEntryAreDamage) {
  datawin::Writer w;
  datawin::GameHeader h;
  datawin::WriteHeaderChunk(w, h);
  // Newer layout: an instruction asking for an 8-byte operand as the entry's last word.
  datawin::WriteCodeChunk(w, true, {{"bws_test", {0x40000000u}}});
  std::vector<uint8_t> file = w.Finish();
  ConsoleCapture capture;
  EXPECT_FALSE(LoadImage(file));
  EXPECT_NE(capture.Text().find("Game data chunk CODE is damaged"),
            std::string::npos);
}

}  // namespace bw::game_data_test

namespace bw::game_data_test {

TEST(TextureChunk, PageNumbersBecomeTextureIds) {
  datawin::Writer w;
  datawin::GameHeader h;
  datawin::WriteHeaderChunk(w, h);
  // Texture page entries: only the page number at offset 20 matters here.
  datawin::ChunkWriter& tpag = w.Chunk("TPAG");
  const int16_t pages[] = {1, 0, 5};
  const uint32_t list = tpag.List(3);
  for (uint32_t i = 0; i < 3; ++i) {
    tpag.BeginRecord(list, i);
    tpag.Zeros(20);
    tpag.I16(pages[i]);
    tpag.Zeros(2);
  }
  datawin::ChunkWriter& txtr = w.Chunk("TXTR");
  const uint32_t records = txtr.List(2);
  for (uint32_t i = 0; i < 2; ++i) {
    txtr.BeginRecord(records, i);
    txtr.Zeros(12);
    txtr.U32(64);
    txtr.U32(64);
    txtr.Zeros(4);
    txtr.NullRef();
  }
  std::vector<uint8_t> file = w.Finish();
  ConsoleCapture capture;
  ASSERT_TRUE(LoadImage(file));
  EXPECT_NE(capture.Text().find("what!!!!\n"), std::string::npos);
  auto page = [&](uint32_t i) {
    uint32_t entry;
    std::memcpy(&entry, g_GameData.texturePages + 4 + 4 * i, 4);
    int16_t v;
    std::memcpy(&v, file.data() + entry + 20, 2);
    return v;
  };
  // Pages 1 and 0 renumbered to the texture indexes made for them.
  EXPECT_EQ(page(0), Graphics_TextureTablePageTexture(1));
  EXPECT_EQ(page(1), Graphics_TextureTablePageTexture(0));
  EXPECT_EQ(GR_Texture_GetEntry(Graphics_TextureTablePageTexture(1))->pageIndex, 1);
  EXPECT_EQ(page(2), 5);            // out of range: unchanged
}

}  // namespace bw::game_data_test

namespace bw::game_data_test {

RValue& BindingTestRoutine(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }
void BindingTestBuiltin(RValue&, CInstance*, CInstance*, int, RValue*) {}

TEST(FunctionBinding, OccurrenceChainsArePatched) {
  Function_Add("bw_binding_test_fn", BindingTestBuiltin, 0);
  int fn = -1;
  ASSERT_TRUE(Function_Find("bw_binding_test_fn", &fn));
  datawin::Writer w;
  datawin::GameHeader h;
  datawin::WriteHeaderChunk(w, h);
  // Entry 0: FUNC occurrences at words 1 and 3; word 0's low half 0xFFF5 marks the first.
  // Entry 1: VARI occurrences whose patched words are 3 and then 1: a chain running backwards.
  std::vector<datawin::Label> starts = datawin::WriteCodeChunk(
      w, true, {{"bws_f", {0x0000FFF5u, 8, 0, 0}}, {"bws_v", {0, 0, 0, 0x8FFFFFF8u}}});
  auto at = [&](size_t entry, uint32_t word) {
    return datawin::Label{starts[entry].chunk, starts[entry].offset + 4 * word};
  };
  datawin::NameUse var{"bw_binding_test_var", 2, at(1, 2)};
  var.instanceType = -1;
  datawin::WriteVariableChunk(w, true, 0, 0, 0, {var});
  datawin::WriteFunctionChunk(w, true, {{"bw_binding_test_fn", 2, at(0, 1)}});
  std::vector<uint8_t> file = w.Finish();
  ASSERT_TRUE(LoadImage(file));
  EXPECT_EQ(g_GameData.instanceVarCount, 2);  // 0 in the head means 2
  auto word = [&](size_t entry, uint32_t i) {
    const uint32_t bytecode = g_GameData.codeOffsets[entry] + 20;
    uint32_t v;
    std::memcpy(&v, file.data() + bytecode + 4 * i, 4);
    return v;
  };
  EXPECT_EQ(word(0, 1), static_cast<uint32_t>(fn) | 0x05000000u);
  EXPECT_EQ(word(0, 3), static_cast<uint32_t>(fn));
  const int32_t var_id = Variable_FindIdInNameMap("bw_binding_test_var");
  ASSERT_GE(var_id, 0);
  EXPECT_EQ(word(1, 3), 0x88000000u | (static_cast<uint32_t>(var_id) & 0x07FFFFFFu));
  EXPECT_EQ(word(1, 1), static_cast<uint32_t>(var_id) & 0x07FFFFFFu);
}

TEST(FunctionBinding, CompiledReferencesGetTheirIds) {
  // Routine references take only positive ids, so the test's built-in must not be index 0,
  // whatever an earlier test left in the table.
  if (g_builtinFunctions.count == 0) Function_Add("bw_binding_filler", BindingTestBuiltin, 0);
  Function_Add("bw_binding_compiled_fn", BindingTestBuiltin, 0);
  int fn = -1;
  ASSERT_TRUE(Function_Find("bw_binding_compiled_fn", &fn));
  static CompiledNameRef global{"bw_compiled_global", 0}, preset{"x", 100003};
  static CompiledNameRef callee{"bw_binding_compiled_fn", 0}, unknown{"bw_no_such_fn", 7};
  static CompiledNameRef routineRef{"bw_binding_compiled_fn", 42}, keptRef{"bw_none", 42};
  static CompiledNameRef* variables[] = {&global, &preset, nullptr};
  static CompiledNameRef* functions[] = {&callee, &unknown, nullptr};
  static CompiledRoutineEntry routines[] = {
      {"bw_binding_compiled_fn", BindingTestRoutine, &routineRef},
      {"bws_Script_missing", BindingTestRoutine, &keptRef}};
  GameData_Free();
  Main_SetCompiledCodeFiller([](CompiledCodeInfo* info) {
    info->instanceCount = 10;
    info->routineCount = 2;
    info->variables = variables;
    info->functions = functions;
    info->routines = routines;
  });
  Main_CompiledBindingCreate();
  Main_SetCompiledCodeFiller(nullptr);
  int32_t count = 0;
  EXPECT_EQ(Value_CompiledRoutineTable(&count), routines);
  EXPECT_EQ(count, 2);
  std::vector<uint8_t> file = WithHeader([](datawin::Writer&) {});
  GameData_PreScan(file.data(), static_cast<uint32_t>(file.size()));
  ASSERT_TRUE(GameData_ProcessChunks(file.data(), static_cast<uint32_t>(file.size())));
  EXPECT_GE(global.id, 0);
  EXPECT_EQ(global.id, Variable_FindOrAddGlobalName("bw_compiled_global"));
  EXPECT_EQ(preset.id, 100003);  // a preset id stays, and names its position
  EXPECT_STREQ(Variable_GetName(100003), "x");
  EXPECT_EQ(callee.id, fn);
  EXPECT_EQ(unknown.id, -1);     // unknown: -1, no error
  EXPECT_EQ(routineRef.id, fn);
  EXPECT_EQ(keptRef.id, 42);     // a routine name that is no function keeps its id
  GameData_Free();
}

// A game binds thousands of names in one pass: every preset name must come back from the name
// map and name its position, every other name get the global id, every function the id a lookup
// gives, however many there are (the tables are sized once for them all).
TEST(FunctionBinding, EveryNameOfALargeGameBindsToItsOwnEntry) {
  if (g_builtinFunctions.count == 0) Function_Add("bw_binding_filler", BindingTestBuiltin, 0);
  constexpr int kPresets = 700, kGlobals = 40, kFunctions = 300;
  static std::vector<std::string> texts;
  static std::vector<CompiledNameRef> refs;
  static std::vector<CompiledNameRef*> variables, functions;
  // Made once: the built-in table keeps pointers to these texts for the rest of the run.
  if (texts.empty()) {
    for (int i = 0; i < kPresets; ++i) texts.push_back("bw_bind_preset_" + std::to_string(i));
    for (int i = 0; i < kGlobals; ++i) texts.push_back("bw_bind_global_" + std::to_string(i));
    for (int i = 0; i < kFunctions; ++i) texts.push_back("bw_bind_fn_" + std::to_string(i));
  }
  refs.assign(texts.size(), CompiledNameRef{nullptr, 0});
  variables.clear();
  functions.clear();
  for (size_t i = 0; i < texts.size(); ++i) {
    refs[i].name = texts[i].c_str();
    // Presets in reverse order, so a position is never simply the next one filled.
    if (i < kPresets) refs[i].id = 100000 + (kPresets - 1 - static_cast<int32_t>(i));
    if (i < kPresets + kGlobals) variables.push_back(&refs[i]);
    else functions.push_back(&refs[i]);
  }
  variables.push_back(nullptr);
  functions.push_back(nullptr);
  // Every third function is a built-in; the rest stay unknown (-1).
  for (int i = 0; i < kFunctions; i += 3) {
    int id = -1;
    if (!Function_Find(texts[kPresets + kGlobals + i].c_str(), &id))
      Function_Add(texts[kPresets + kGlobals + i].c_str(), BindingTestBuiltin, 0);
  }
  GameData_Free();
  Main_SetCompiledCodeFiller([](CompiledCodeInfo* info) {
    info->instanceCount = kPresets;
    info->variables = variables.data();
    info->functions = functions.data();
  });
  Main_CompiledBindingCreate();
  Main_SetCompiledCodeFiller(nullptr);
  std::vector<uint8_t> file = WithHeader([](datawin::Writer&) {});
  GameData_PreScan(file.data(), static_cast<uint32_t>(file.size()));
  ASSERT_TRUE(GameData_ProcessChunks(file.data(), static_cast<uint32_t>(file.size())));
  for (int i = 0; i < kPresets; ++i) {
    const int32_t id = 100000 + (kPresets - 1 - i);
    EXPECT_EQ(refs[i].id, id) << texts[i];
    EXPECT_EQ(Variable_FindIdInNameMap(texts[i].c_str()), id) << texts[i];
    EXPECT_STREQ(Variable_GetName(id), texts[i].c_str());
  }
  for (int i = kPresets; i < kPresets + kGlobals; ++i) {
    EXPECT_GE(refs[i].id, 0) << texts[i];
    EXPECT_EQ(refs[i].id, Variable_FindOrAddGlobalName(texts[i].c_str())) << texts[i];
  }
  for (int i = kPresets + kGlobals; i < static_cast<int>(texts.size()); ++i) {
    int id = -1;
    Function_Find(texts[i].c_str(), &id);
    EXPECT_EQ(refs[i].id, id) << texts[i];
    EXPECT_EQ(id >= 0, (i - kPresets - kGlobals) % 3 == 0) << texts[i];
  }
  GameData_Free();
}

}  // namespace bw::game_data_test

namespace bw::game_data_test {

TEST(Languages, CountsBeyondTheChunkAreDamage) {
  std::vector<uint8_t> file = WithHeader([](datawin::Writer& w) {
    datawin::ChunkWriter& c = w.Chunk("LANG");
    c.U32(1);
    c.U32(0x7FFFFFFFu);  // languages
    c.U32(0x7FFFFFFFu);  // entries: the table's size in bytes wraps a 64-bit count
  });
  ConsoleCapture capture;
  EXPECT_FALSE(LoadImage(file));
  EXPECT_NE(capture.Text().find("Game data chunk LANG is damaged"), std::string::npos);
}

}  // namespace bw::game_data_test

namespace bw::global_object_setup_test {

// The chunk pass makes the global object the script runtime roots everything on: it holds the
// object container, sits in the oldest generation, and the collector thread runs from then on.
TEST(GlobalObjectSetup, TheChunkPassMakesTheGlobalObjectAndStartsTheCollector) {
  VxObjectBase* savedGlobal = g_globalObject;
  GCObjectContainer* savedContainer = g_globalObjectContainer;
  Base_GameDataCreateGlobalObject(3);
  ASSERT_NE(g_globalObject, nullptr);
  EXPECT_NE(g_globalObject, savedGlobal);
  EXPECT_EQ(GC_GetAllocGeneration(), GC_GENERATION_COUNT - 1);
  RValue member{};
  JS_Get(g_globalObject, &member, "@@ObjectContainer@@");
  EXPECT_EQ(member.Kind(), KIND_OBJECT);
  EXPECT_EQ(member.obj, g_globalObjectContainer);
  EXPECT_EQ(g_globalObject->prototype, ObjectPrototype_Create());
  EXPECT_TRUE(Value_GCThreadStarted());
  Base_GameDataEndLoadGeneration();
  EXPECT_EQ(GC_GetAllocGeneration(), 0);
  g_globalObject = savedGlobal;
  g_globalObjectContainer = savedContainer;
}

}  // namespace bw::global_object_setup_test

namespace bw::game_data_sandbox_test {

// The header names the save area; the data file's folder is the bundle area.
TEST(GameDataLoader, HeaderSetsTheSandboxAreas) {
  char path[] = "/tmp/bw_sandbox_game/data.win";
  char* saved = g_pGameFileName;
  g_pGameFileName = path;
  datawin::Writer w;
  datawin::GameHeader h;
  h.gameName = "SandboxGame";
  h.roomOrder = {0};
  datawin::WriteHeaderChunk(w, h);
  std::vector<uint8_t> file = w.Finish();
  GameData_PreScan(file.data(), static_cast<uint32_t>(file.size()));
  g_pGameFileName = saved;
  EXPECT_EQ(Io_FileSandboxBundleFolder(), "/tmp/bw_sandbox_game/");
  const std::string& save = Io_FileSandboxSaveFolder();
  ASSERT_GE(save.size(), 12u);
  EXPECT_EQ(save.substr(save.size() - 12), "SandboxGame/");
  GameData_Free();
}

}  // namespace bw::game_data_sandbox_test
