#pragma once
// Test support for the sprite and sequence built-in tests: a global object and container, a
// sprite table emptied around each test, a throw-away save area, and calls that give back the
// result, the reported runtime error and the debug console's text.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "platform/monotonic_clock.h"
#include "runner/graphics/bitmap32.h"
#include "runner/io/async_request.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/io/job_manager.h"
#include "runner/io/file_sandbox.h"
#include "runner/graphics/texture_groups.h"
#include "runner/graphics/texture_load_manager.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/value/code_test_fixture.h"
#include "runner/value/rvalue_copy.h"
#include "runner/base/room.h"
#include "runner/sprite/sprite_table.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/nine_slice.h"

namespace bw::sprite_test {

struct Outcome {
  RValue value;
  std::string error;    // "<none>" when nothing was reported
  std::string console;  // what the debug console got
  double real() const { return value.real; }
  int32_t refIndex() const { return static_cast<int32_t>(value.i64); }
  uint32_t refType() const { return static_cast<uint32_t>(static_cast<uint64_t>(value.i64) >> 32); }
};

class SpriteTest : public code_test::CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    SpriteTable_Clear();
    GR_Texture_FreeAll();
    TextureGroups_Clear();
    TextureLoader_Destroy();
    TextureLoader_Create();
    NineSlice_ForgetPrototype();
    char tmpl[] = "/tmp/bw_sprite_XXXXXX";
    root_ = mkdtemp(tmpl);
    root_ += '/';
    mkdir((root_ + "game").c_str(), 0777);
    mkdir((root_ + "user").c_str(), 0777);
    setenv("LOCALAPPDATA", (root_ + "user").c_str(), 1);
    FileSandbox_SetEnabled(true);
    FileSandbox_SetGame("Game", root_ + "game/data.win", false);
    mkdir(FileSandbox_SaveFolder().c_str(), 0777);
  }
  void TearDown() override {
    SpriteTable_Clear();
    g_currentRoom = nullptr;
    std::string cmd = "rm -rf '" + root_ + "'";
    (void)!system(cmd.c_str());
    FileSandbox_SetEnabled(false);
    CodeTest::TearDown();
  }

  static Outcome Run(BuiltinRoutine fn, std::vector<RValue> args) {
    Outcome out;
    out.value.flags = 0;
    InitUndefined(&out.value);
    ::testing::internal::CaptureStderr();
    out.error = code_test::ReportedError([&] {
      fn(out.value, nullptr, nullptr, static_cast<int>(args.size()), args.data());
    });
    out.console = ::testing::internal::GetCapturedStderr();
    for (RValue& a : args) RValue_ReleaseIfRef(&a);
    return out;
  }
  // The same with error reporting suppressed: the built-in goes on past its reports.
  static Outcome RunQuiet(BuiltinRoutine fn, std::vector<RValue> args) {
    ErrorSuppressionScope quiet;
    return Run(fn, std::move(args));
  }

  // The text of a string result, which is released.
  static std::string TakeText(Outcome&& out) {
    std::string text = Text(out.value);
    RValue_ReleaseIfRef(&out.value);
    return text;
  }
  static RValue SpriteRef(int32_t index) {
    RValue v;
    v.flags = 0;
    InitRef(&v, 0x1000001, index);
    return v;
  }
  // Image-loaded events (asynchronous subtype 60) as posted, taken off the pending list.
  struct ImageLoadedEvent {
    double id = -99, status = -99, httpStatus = -99;
  };
  static std::vector<ImageLoadedEvent> TakeImageLoadedEvents() {
    std::vector<ImageLoadedEvent> out;
    while (HTTP_REQ_CONTEXT* r = AsyncRequestList) {
      AsyncRequestList = r->m_pNext;
      if (r->m_Process == AsyncEventInfo_Process) {
        auto* info = static_cast<AsyncEventInfo*>(r->m_pUserData);
        if (info->subtype == 60) {
          ImageLoadedEvent e;
          testing_io::MapNumber(info->map, "id", &e.id);
          testing_io::MapNumber(info->map, "status", &e.status);
          testing_io::MapNumber(info->map, "http_status", &e.httpStatus);
          out.push_back(e);
        }
      }
      if (r->m_Cleanup) r->m_Cleanup(r);
      delete r;
    }
    return out;
  }
  // Image requests read and decode on workers: makes the job manager when there is none.
  static void EnsureJobWorkers() {
    if (g_pJobManager != nullptr) return;
    Platform_InitClock();
    g_pJobManager = new JobManager;
    g_pJobManager->Init(2);
  }
  // Steps the loading manager until its image requests are done; the requests left.
  static int32_t SettleImageRequests() {
    TextureLoadManager* m = TextureLoader_Get();
    for (int step = 0; step < 500 && m->imageCount > 0; ++step) {
      m->Update();
      usleep(1000);
    }
    return m->imageCount;
  }

  // A table-owned bitmap sprite of solid frames (each frame one colour).
  static int32_t BitmapSprite(int32_t w, int32_t h, std::vector<uint32_t> colours) {
    const int32_t n = static_cast<int32_t>(colours.size());
    CBitmap32 strip(w * n, h);
    for (int32_t i = 0; i < n; ++i)
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) strip.Row(y)[i * w + x] = colours[i];
    const int32_t index = Sprite_AddNew();
    Sprite_Get(index)->LoadFromPixels(strip.pixels.data(), strip.width, strip.height, n, true,
                                      false, false, 0, 0, true);
    SpriteTable_RegisterName(index);
    return index;
  }

  std::string root_;
};

}  // namespace bw::sprite_test
