#include "runner/graphics/camera_registry.h"
#include "runner/room/camera_room_start.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runner/io/buffer.h"
#include "tests/fixtures/runner/room/camera_test_support.h"
#include "runner/base/room.h"
#include "runner/room/room_record.h"
#include "runner/room/camera_view_area.h"
#include "runner/graphics/view_camera.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw::camera_registry_test {

class Cameras : public ::testing::Test {
 protected:
  void SetUp() override { CameraRegistry_Init(); }
  void TearDown() override {
    g_currentRoom = nullptr;
    CameraRegistry_Init();
  }
  // A load of one room with `views` view records: the default camera, then the rooms' cameras,
  // then the start index set past them.
  static void Load(int32_t views) {
    CameraRegistry::Clear();
    Camera_CreateDefault();
    static const TestViewRecord view;
    for (int32_t i = 0; i < views; ++i) CameraRegistry::CreateCameraFromView(view.Bytes());
    CameraRegistry::SetStartIndexToLastFound();
  }
};

// After a load the default and room-asset cameras keep their ids for good: later cameras start
// after them, and a slot freed below the start index is never handed out again.
TEST_F(Cameras, LoadedCamerasKeepTheirSlotsAndLaterOnesComeAfterThem) {
  Load(8);
  EXPECT_EQ(DefaultCameraId, 0);
  EXPECT_EQ(CameraRegistry::StartIndex(), 8);
  EXPECT_EQ(CameraRegistry::CreateCamera()->id, 9);
  CameraRegistry::DestroyCamera(3);
  EXPECT_EQ(CameraRegistry::GetCamera(3), nullptr);
  EXPECT_EQ(CameraRegistry::CreateCamera()->id, 10);
  CameraRegistry::DestroyCamera(9);
  EXPECT_EQ(CameraRegistry::CreateCamera()->id, 9) << "slots from the start index are reused";

  // A second load starts its search where the first left it.
  Load(2);
  EXPECT_EQ(DefaultCameraId, 8);
  EXPECT_EQ(CameraRegistry::StartIndex(), 10);
}

// A full table doubles; an insert past its end grows to twice or to the index plus 16.
TEST_F(Cameras, TheTableDoublesWhenFullAndGrowsForAnInsertPastItsEnd) {
  for (int32_t i = 0; i < 16; ++i) ASSERT_EQ(CameraRegistry::CreateCamera()->id, i);
  EXPECT_EQ(CameraRegistry::Capacity(), 16);
  EXPECT_EQ(CameraRegistry::CreateCamera()->id, 16);
  EXPECT_EQ(CameraRegistry::Capacity(), 32);

  CameraRegistry_Init();
  for (int32_t i = 0; i < 16; ++i) CameraRegistry::CreateCamera();
  ViewCamera* far = CameraRegistry::MakeCamera();
  CameraRegistry::InsertCamera(far, 40);
  EXPECT_EQ(CameraRegistry::Capacity(), 56);
  EXPECT_EQ(CameraRegistry::GetCamera(40), far);
  EXPECT_EQ(far->id, 40);
  ViewCamera* replacing = CameraRegistry::MakeCamera();
  CameraRegistry::InsertCamera(replacing, 40);
  EXPECT_EQ(CameraRegistry::GetCamera(40), replacing);
  CameraRegistry::InsertCamera(CameraRegistry::MakeCamera(), -1);
  EXPECT_EQ(CameraRegistry::GetCamera(16)->id, 16) << "-1 takes the first free slot";

  // Room reserved for a load's cameras changes neither the capacity nor what lies past it.
  CameraRegistry_Init();
  CameraRegistry::ReserveSlots(100);
  for (int32_t i = 0; i < 17; ++i) ASSERT_EQ(CameraRegistry::CreateCamera()->id, i);
  EXPECT_EQ(CameraRegistry::Capacity(), 32);
  EXPECT_EQ(CameraRegistry::GetCamera(40), nullptr);
  EXPECT_EQ(CameraRegistry::FindSlot(40), -1);
  ViewCamera* beyond = CameraRegistry::MakeCamera();
  CameraRegistry::InsertCamera(beyond, 70);
  EXPECT_EQ(CameraRegistry::Capacity(), 86) << "past twice the capacity: the index plus 16";
  EXPECT_EQ(CameraRegistry::GetCamera(70), beyond);
}

// Destroying the active or fallback camera leaves none; an id naming nothing changes nothing.
TEST_F(Cameras, DestroyingForgetsTheActiveAndFallbackCameras) {
  ViewCamera* fallback = CameraRegistry::GetFallbackCamera();
  EXPECT_EQ(CameraRegistry::GetFallbackCamera(), fallback) << "made once";
  const int32_t id = TestCamera_Make(0, 0, 10, 10, 0);
  CameraRegistry::SetActiveCamera(id);
  ASSERT_EQ(CameraRegistry::GetActiveCamera(), CameraRegistry::GetCamera(id));
  CameraRegistry::DestroyCamera(777);
  CameraRegistry::DestroyCamera(-1);
  EXPECT_NE(CameraRegistry::GetActiveCamera(), nullptr);
  CameraRegistry::DestroyCamera(id);
  EXPECT_EQ(CameraRegistry::GetActiveCamera(), nullptr);
  CameraRegistry::DestroyCamera(fallback->id);
  EXPECT_NE(CameraRegistry::GetFallbackCamera(), nullptr);
  EXPECT_NE(CameraRegistry::GetFallbackCamera()->id, -1);
  for (int32_t none : {-1, 999, -5}) EXPECT_EQ(CameraRegistry::GetCamera(none), nullptr) << none;
}

// Room clones die at room end unless their room is persistent; the asset cameras and cameras
// made by scripts survive every room change; the view table follows the current room.
TEST_F(Cameras, RoomClonesDieWithANonPersistentRoom) {
  Load(2);  // cameras 1 and 2 are the room asset's
  const int32_t script = CameraRegistry::CreateCamera()->id;
  CRoom room;
  room.views[0].cameraId = 1;
  room.views[1].cameraId = 2;
  CRoom running;
  bw::Room_CopyFrom(&running, &room, false, true);
  const int32_t clone0 = running.views[0].cameraId, clone1 = running.views[1].cameraId;
  ASSERT_NE(CameraRegistry::GetCamera(clone0), nullptr);
  EXPECT_TRUE(CameraRegistry::GetCamera(clone0)->roomCopy);
  EXPECT_FALSE(CameraRegistry::GetCamera(1)->roomCopy);
  g_currentRoom = &running;
  CameraRegistry::RoomStart();
  EXPECT_NE(CameraRegistry::ScriptInstance(), nullptr);
  EXPECT_EQ(CameraRegistry::GetViewTableCamera(0), CameraRegistry::GetCamera(DefaultCameraId));
  EXPECT_EQ(CameraRegistry::GetViewTableCamera(2), CameraRegistry::GetCamera(clone1));
  EXPECT_EQ(CameraRegistry::GetViewTableCamera(3), nullptr);

  CameraRegistry::GetCamera(clone1)->persistentRoom = true;
  CameraRegistry::RoomEnd();
  EXPECT_EQ(CameraRegistry::ScriptInstance(), nullptr);
  EXPECT_EQ(CameraRegistry::GetCamera(clone0), nullptr);
  EXPECT_NE(CameraRegistry::GetCamera(clone1), nullptr);
  EXPECT_NE(CameraRegistry::GetCamera(1), nullptr);
  EXPECT_NE(CameraRegistry::GetCamera(script), nullptr);
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(CameraRegistry::GetViewTableCamera(i), nullptr) << i;
}

// A clone copies the rectangle, follow settings, scripts and matrices, not the id.
TEST_F(Cameras, ACloneCopiesWhatTheCameraShowsAndFollows) {
  ViewCamera* source = CameraRegistry::CreateCamera();
  source->viewX = 5, source->viewY = 6, source->viewW = 70, source->viewH = 80, source->angle = 9;
  source->speedX = 2, source->speedY = 3, source->borderX = 4, source->borderY = 5;
  source->target = 100007;
  source->RebuildFromRect();
  RValue script;
  script.flags = 0;
  RValue_InitReal(&script, 12);
  source->SetEndScript(script);
  const ViewCamera* clone = CameraRegistry::CloneCamera(source->id);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone->id, source->id);
  EXPECT_EQ(std::memcmp(&clone->viewX, &source->viewX, 9 * sizeof(float)), 0);
  EXPECT_EQ(clone->target, 100007);
  EXPECT_EQ(clone->endScript.real, 12);
  EXPECT_EQ(std::memcmp(&clone->viewProjection, &source->viewProjection, sizeof(Matrix4)), 0);
  EXPECT_EQ(CameraRegistry::CloneCamera(999), nullptr);
  EXPECT_EQ(CameraRegistry::CloneCamera(-1), nullptr);
}

// A saved block comes back with its ids, holes and every field; a method script cannot be
// written and comes back as none; a damaged block leaves the registry alone.
TEST_F(Cameras, SavedBlockKeepsIdsAndFieldsAndADamagedOneChangesNothing) {
  const int32_t first = TestCamera_Make(1, 2, 3, 4, 5);
  ViewCamera* c = CameraRegistry::GetCamera(first);
  c->speedX = 6, c->speedY = 7, c->borderX = 8, c->borderY = 9, c->target = 100003;
  c->RebuildFromRect();
  RValue script;
  script.flags = 0;
  RValue_InitReal(&script, 4);
  c->SetBeginScript(script);
  const int32_t hole = CameraRegistry::CreateCamera()->id;
  const int32_t last = TestCamera_Make(0, 0, 50, 60, 0);
  CameraRegistry::DestroyCamera(hole);
  IBuffer saved;
  CameraRegistry::SaveState(&saved);
  const std::vector<uint8_t> bytes(saved.m_pData, saved.m_pData + saved.m_UsedSize);
  std::vector<uint8_t> matrices(sizeof(Matrix4) * 6);
  std::memcpy(matrices.data(), &c->projection, matrices.size());

  CameraRegistry_Init();
  TestCamera_Make(9, 9, 9, 9, 0);
  TestCamera_Make(9, 9, 9, 9, 0);
  saved.Seek(buffer_seek_start, 0);
  ASSERT_TRUE(CameraRegistry::LoadState(&saved));
  EXPECT_EQ(CameraRegistry::GetCamera(hole), nullptr);
  ASSERT_NE(CameraRegistry::GetCamera(last), nullptr);
  EXPECT_TRUE(CameraRegistry::GetCamera(last)->dirty);
  const ViewCamera* back = CameraRegistry::GetCamera(first);
  ASSERT_NE(back, nullptr);
  const float fields[] = {1, 2, 3, 4, 6, 7, 8, 9, 5};
  EXPECT_EQ(std::memcmp(&back->viewX, fields, sizeof fields), 0);
  EXPECT_EQ(back->target, 100003);
  EXPECT_EQ(back->beginScript.real, 4);
  EXPECT_EQ(back->endScript.real, -1);
  EXPECT_FALSE(back->dirty);
  EXPECT_EQ(std::memcmp(&back->projection, matrices.data(), matrices.size()), 0);

  // Cut short, or with an id that is not its slot.
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 4);
  std::vector<uint8_t> wrongId = bytes;
  const int32_t badId = 7;
  std::memcpy(wrongId.data() + 8, &badId, 4);  // the first camera's id, after count and flag
  for (std::vector<uint8_t>* damaged : {&cut, &wrongId}) {
    CameraRegistry_Init();
    const int32_t mine = TestCamera_Make(9, 9, 9, 9, 0);
    IBuffer in(damaged->data(), static_cast<int32_t>(damaged->size()), buffer_fixed, 1, false);
    EXPECT_FALSE(CameraRegistry::LoadState(&in));
    ASSERT_NE(CameraRegistry::GetCamera(mine), nullptr);
    EXPECT_EQ(CameraRegistry::GetCamera(mine)->viewX, 9.0f);
    EXPECT_EQ(CameraRegistry::GetCamera(1), nullptr);
  }
}

// A room view's camera is made on first use exactly as it would have been at load: the same
// fields and matrices, and the same saved block whether or not anything used it first.
TEST_F(Cameras, ViewCamerasMadeOnFirstUseMatchCamerasMadeAtOnce) {
  TestViewRecord view;
  view.x = 16, view.y = 32, view.w = 320, view.h = 240;
  view.hborder = 5, view.vborder = 6, view.hspeed = 7, view.vspeed = -1, view.object = 3;
  const int32_t id = CameraRegistry::CreateCameraFromView(view.Bytes());
  const ViewCamera* c = CameraRegistry::GetCamera(id);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->id, id);
  EXPECT_EQ(c->angle, 0.0f) << "a view record's camera starts unturned";
  const float fields[] = {16, 32, 320, 240, 7, -1, 5, 6};
  EXPECT_EQ(std::memcmp(&c->viewX, fields, sizeof fields), 0);
  EXPECT_EQ(c->target, 3);
  EXPECT_FALSE(c->dirty);
  EXPECT_FLOAT_EQ(c->projection.m[0], 2.0f / 320);
  EXPECT_FLOAT_EQ(c->view.m[12], -176);  // centred on x = 16 + 160
  EXPECT_EQ(CameraRegistry::GetCamera(id), c) << "made once";

  CameraRegistry_Init();
  CameraRegistry::CreateCameraFromView(view.Bytes());
  IBuffer untouched;
  CameraRegistry::SaveState(&untouched);
  CameraRegistry_Init();
  CameraRegistry::GetCamera(CameraRegistry::CreateCameraFromView(view.Bytes()));
  IBuffer used;
  CameraRegistry::SaveState(&used);
  ASSERT_EQ(untouched.m_UsedSize, used.m_UsedSize);
  EXPECT_EQ(std::memcmp(untouched.m_pData, used.m_pData, static_cast<size_t>(used.m_UsedSize)), 0);
}

// When the image holding the view records goes, the view cameras nothing asked for go with it;
// a camera already made stays, and the freed slots are handed out again.
TEST_F(Cameras, ForgettingTheViewRecordsDropsOnlyTheCamerasNotMadeYet) {
  TestViewRecord view;
  view.x = 48;
  const int32_t made = CameraRegistry::CreateCameraFromView(view.Bytes());
  const int32_t pending = CameraRegistry::CreateCameraFromView(view.Bytes());
  ASSERT_NE(CameraRegistry::GetCamera(made), nullptr);
  CameraRegistry::ForgetViewRecords();
  view.x = -1;  // nothing may read the record any more
  ASSERT_NE(CameraRegistry::GetCamera(made), nullptr);
  EXPECT_EQ(CameraRegistry::GetCamera(made)->viewX, 48.0f);
  EXPECT_EQ(CameraRegistry::GetCamera(pending), nullptr);
  EXPECT_EQ(CameraRegistry::FindSlot(pending), -1);
  EXPECT_EQ(CameraRegistry::CreateCamera()->id, pending);
}

// View cameras made together take the ids, table size and records that making them one by one
// gives, with free slots below the last one used or without.
TEST_F(Cameras, ViewCamerasMadeTogetherMatchCamerasMadeOneByOne) {
  TestViewRecord records[8];
  for (int i = 0; i < 8; ++i) records[i].x = 10 * i;
  const uint8_t* views[8];
  for (int i = 0; i < 8; ++i) views[i] = records[i].Bytes();
  struct Case {
    const char* name;
    int32_t before;   // cameras made first
    int32_t dropped;  // then this one destroyed (-1 none)
    int32_t count;
  };
  const Case cases[] = {{"empty table", 0, -1, 5}, {"after others", 3, -1, 4},
                        {"within the capacity", 9, -1, 5}, {"filling the capacity", 9, -1, 7},
                        {"a hole to fill", 6, 2, 5}, {"past a doubling", 15, -1, 5},
                        {"none", 2, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto prepare = [&] {
      CameraRegistry_Init();
      for (int32_t i = 0; i < c.before; ++i) CameraRegistry::CreateCamera();
      if (c.dropped >= 0) CameraRegistry::DestroyCamera(c.dropped);
    };
    prepare();
    std::vector<int32_t> single;
    for (int32_t i = 0; i < c.count; ++i) single.push_back(CameraRegistry::CreateCameraFromView(views[i]));
    const int32_t capacity = CameraRegistry::Capacity();
    const int32_t next = CameraRegistry::CreateCamera()->id;
    prepare();
    std::vector<int32_t> together(static_cast<size_t>(c.count), -2);
    CameraRegistry::CreateCamerasFromViews(views, c.count, together.data());
    EXPECT_EQ(together, single);
    EXPECT_EQ(CameraRegistry::Capacity(), capacity);
    for (int32_t i = 0; i < c.count; ++i) {
      ASSERT_NE(CameraRegistry::GetCamera(together[i]), nullptr);
      EXPECT_EQ(CameraRegistry::GetCamera(together[i])->viewX, 10.0f * i);
    }
    EXPECT_EQ(CameraRegistry::CreateCamera()->id, next);
  }
}

// A room asset's view cameras taken as one run of ids (no slot written until one is asked
// about) answer every question as the cameras made slot by slot do: ids, capacity, the next id
// handed out, each camera's fields, what destroying, inserting over, finding, forgetting,
// saving and restoring do to a run nothing touched yet. The same steps run on both and must
// leave the same trace.
TEST_F(Cameras, ViewCamerasTakenAsARunAnswerAsCamerasMadeSlotBySlot) {
  // An image of two rooms' view lists and eight view records: list A names entries 0 and 2 of
  // three, list B entries 0, 1 and 3 of four.
  struct Image {
    uint32_t listA[4] = {3, 0, 0, 0};
    uint32_t listB[5] = {4, 0, 0, 0, 0};
    TestViewRecord records[8];
  };
  static Image image;
  const auto* base = reinterpret_cast<const uint8_t*>(&image);
  auto offsetOf = [&](const TestViewRecord& r) {
    return static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(&r) - base);
  };
  for (int i = 0; i < 8; ++i) image.records[i].x = 10 * (i + 1);
  image.listA[1] = offsetOf(image.records[0]);
  image.listA[3] = offsetOf(image.records[1]);
  image.listB[1] = offsetOf(image.records[2]);
  image.listB[2] = offsetOf(image.records[3]);
  image.listB[4] = offsetOf(image.records[4]);
  const uint8_t* listA = reinterpret_cast<const uint8_t*>(image.listA);
  const uint8_t* listB = reinterpret_cast<const uint8_t*>(image.listB);
  const uint8_t* viewsA[] = {image.records[0].Bytes(), image.records[1].Bytes()};
  const uint8_t* viewsB[] = {image.records[2].Bytes(), image.records[3].Bytes(), image.records[4].Bytes()};

  // The two rooms' cameras, as runs or slot by slot; their ids in `ids`.
  auto load = [&](bool asRuns, std::vector<int32_t>* ids) {
    int32_t a[2], b[3];
    if (asRuns) {
      const int32_t first = CameraRegistry::CreateCamerasFromViewList(base, listA, 0b101);
      const int32_t second = CameraRegistry::CreateCamerasFromViewList(base, listB, 0b1011);
      ASSERT_NE(first, -1);
      ASSERT_NE(second, -1);
      a[0] = first, a[1] = first + 1;
      b[0] = second, b[1] = second + 1, b[2] = second + 2;
    } else {
      CameraRegistry::CreateCamerasFromViews(viewsA, 2, a);
      CameraRegistry::CreateCamerasFromViews(viewsB, 3, b);
    }
    ids->assign({a[0], a[1], b[0], b[1], b[2]});
  };
  // What a script could see of the registry: for every id, whether it names a camera and its
  // fields, then the capacity, the saved block and the next id handed out.
  auto trace = [](std::vector<float>* out) {
    for (int32_t id = -1; id <= CameraRegistry::Capacity(); ++id) {
      const ViewCamera* c = CameraRegistry::GetCamera(id);
      out->push_back(c == nullptr ? -1.0f : static_cast<float>(c->id));
      if (c != nullptr) out->insert(out->end(), {c->viewX, c->viewW, c->speedX, c->borderX});
    }
    out->push_back(static_cast<float>(CameraRegistry::Capacity()));
    IBuffer saved;
    CameraRegistry::SaveState(&saved);
    for (int32_t i = 0; i < saved.m_UsedSize; ++i) out->push_back(saved.m_pData[i]);
    out->push_back(static_cast<float>(CameraRegistry::CreateCamera()->id));
  };
  struct Case {
    const char* name;
    int32_t before;  // cameras made first
    // Steps on the loaded cameras (ids in load order) before the trace, none touching a camera
    // first unless it says so.
    void (*steps)(const std::vector<int32_t>& ids);
  };
  const Case cases[] = {
      {"untouched", 1, [](const std::vector<int32_t>&) {}},
      {"past a doubling", 7, [](const std::vector<int32_t>&) {}},
      {"start index then a new camera", 2,
       [](const std::vector<int32_t>&) {
         CameraRegistry::SetStartIndexToLastFound();
         CameraRegistry::CreateCamera();
       }},
      {"the second room asked first", 0,
       [](const std::vector<int32_t>& ids) { CameraRegistry::GetCamera(ids[3]); }},
      {"destroyed untouched", 3,
       [](const std::vector<int32_t>& ids) {
         CameraRegistry::DestroyCamera(ids[2]);
         CameraRegistry::CreateCamera();
       }},
      {"found untouched", 0,
       [](const std::vector<int32_t>& ids) {
         CameraRegistry::FindSlot(ids[4]);
         CameraRegistry::SetStartIndexToLastFound();
       }},
      {"inserted over untouched", 1,
       [](const std::vector<int32_t>& ids) {
         ViewCamera* c = CameraRegistry::MakeCamera();
         c->viewX = 999;
         CameraRegistry::InsertCamera(c, ids[1]);
       }},
      {"records forgotten", 2,
       [](const std::vector<int32_t>& ids) {
         CameraRegistry::GetCamera(ids[0]);
         CameraRegistry::ForgetViewRecords();
       }},
      {"room end", 1,
       [](const std::vector<int32_t>&) {
         CameraRegistry::SetStartIndexToLastFound();
         CameraRegistry::RoomEnd();
       }},
      {"saved and restored", 1,
       [](const std::vector<int32_t>& ids) {
         IBuffer saved;
         CameraRegistry::SaveState(&saved);
         CameraRegistry::DestroyCamera(ids[0]);
         saved.Seek(buffer_seek_start, 0);
         ASSERT_TRUE(CameraRegistry::LoadState(&saved));
       }},
      {"cleared", 1, [](const std::vector<int32_t>&) { CameraRegistry::Clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> traces[2];
    std::vector<int32_t> ids[2];
    for (int asRuns = 0; asRuns < 2; ++asRuns) {
      CameraRegistry_Init();
      for (int32_t i = 0; i < c.before; ++i) CameraRegistry::CreateCamera();
      load(asRuns != 0, &ids[asRuns]);
      c.steps(ids[asRuns]);
      trace(&traces[asRuns]);
    }
    EXPECT_EQ(ids[1], ids[0]);
    EXPECT_EQ(traces[1], traces[0]);
  }
  CameraRegistry_Init();
  EXPECT_EQ(CameraRegistry::CreateCamerasFromViewList(base, listA, 0), -1) << "no view, no run";
  const int32_t taken = CameraRegistry::CreateCamera()->id;
  CameraRegistry::InsertCamera(CameraRegistry::MakeCamera(), taken + 2);
  CameraRegistry::DestroyCamera(taken);
  EXPECT_EQ(CameraRegistry::CreateCamerasFromViewList(base, listA, 0b101), -1)
      << "the free ids are not the next ones in turn";
  EXPECT_EQ(CameraRegistry::GetCamera(taken), nullptr) << "and nothing was taken";
}

// Many cameras made and dropped keep their ids and addresses: pooled records never move.
TEST_F(Cameras, ManyCamerasKeepTheirAddressesWhileTheTableGrows) {
  std::vector<ViewCamera*> made;
  for (int i = 0; i < 5000; ++i)
    made.push_back(CameraRegistry::GetCamera(TestCamera_Make(static_cast<float>(i), 0, 1, 1, 0)));
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(CameraRegistry::GetCamera(i), made[static_cast<size_t>(i)]);
    ASSERT_EQ(CameraRegistry::GetCamera(i)->viewX, static_cast<float>(i));
  }
  const int32_t clone = CameraRegistry::CloneCamera(10)->id;
  CameraRegistry::RoomEnd();
  EXPECT_EQ(CameraRegistry::GetCamera(clone), nullptr);
  EXPECT_EQ(CameraRegistry::GetCamera(4999), made.back());
}

// Cameras whose ids lie far apart, past long stretches of ids that hold no camera (a large load's
// view runs): each answers at its own id, the ids between them name none, a new camera takes the
// first free id, and the room end finds the room copies among them wherever they lie.
TEST_F(Cameras, CamerasFarApartAnswerAtTheirIdsAndTheIdsBetweenNameNone) {
  const int32_t ids[] = {3, 511, 512, 513, 1023, 5000, 160008, 262143};
  std::vector<ViewCamera*> made;
  for (int32_t id : ids) {
    ViewCamera* camera = CameraRegistry::MakeCamera();
    camera->roomCopy = id != 513;
    CameraRegistry::InsertCamera(camera, id);
    made.push_back(camera);
  }
  for (size_t k = 0; k < made.size(); ++k) {
    EXPECT_EQ(CameraRegistry::GetCamera(ids[k]), made[k]) << ids[k];
    EXPECT_EQ(CameraRegistry::FindSlot(ids[k]), ids[k]);
  }
  for (int32_t between : {4, 510, 514, 1022, 1024, 4999, 5001, 160007, 200000, 262142}) {
    EXPECT_EQ(CameraRegistry::GetCamera(between), nullptr) << between;
    EXPECT_EQ(CameraRegistry::FindSlot(between), -1) << between;
  }
  EXPECT_EQ(CameraRegistry::CreateCamera()->id, 0);
  CameraRegistry::RoomEnd();
  for (size_t k = 0; k < made.size(); ++k)
    EXPECT_EQ(CameraRegistry::GetCamera(ids[k]) != nullptr, ids[k] == 513) << ids[k];
  EXPECT_NE(CameraRegistry::GetCamera(0), nullptr);
  CameraRegistry::Clear();
  for (int32_t id : {0, 513}) EXPECT_EQ(CameraRegistry::GetCamera(id), nullptr) << id;
}

}  // namespace bw::camera_registry_test
