// brasswick_gcsoakgame: the runner with a compiled routine table that keeps the collector busy the
// way a long session does, for data files a script writes (tests/scripts/gc_soak.sh). Room
// creation code 0 makes 10,000 structs held by one struct in a global variable, then asks through
// a looping `call_later` for a routine every frame that makes 1,000 structs, stores 100 of them
// into members of the old ones (replacing what those members held) and drops the rest. Every 600
// frames it prints the frame, the registered objects, how many of them are in each generation and
// the collections finished, with the collector's phase and its remembered sets. With BW_SOAK_FRAMES set it ends the game after that many frames.

#include <cstdlib>

#include "tests/programs/routine_calls.h"
#include "runner/base/consoles.h"
#include "runner/room/room_commands.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/objects/globals.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

using namespace bw::test_routines;

CompiledNameRef g_callLater = {"call_later", -1};
CompiledNameRef* g_functions[] = {&g_callLater, nullptr};
CompiledNameRef* g_variables[] = {nullptr};

constexpr int32_t kOld = 10000;
constexpr int32_t kMadePerFrame = 1000;
constexpr int32_t kStoredPerFrame = 100;
constexpr int32_t kFirstMember = 200000;  // member ids far above the game's variable names

VxObjectBase* g_keep = nullptr;
int64_t g_frames = 0;
int64_t g_endAfter = -1;
uint32_t g_rng = 1;

// Copies `value` into member `id` of `container` as compiled code does: the container on the
// owner stack while the value is copied, so the copy runs the write barrier.
void Store(VxObjectBase* container, int32_t id, const RValue* value) {
  RValue* slot = container->GetVarSlotForWrite(id);
  GCRoots_Push(container);
  RValue_Release(slot);
  RValue_CopyOver(slot, value);
  GCRoots_PopOne();
}

RValue NewStruct(double tag) {
  RValue v;
  RValue_InitNewStruct(&v);
  RValue real = Real(tag);
  Store(v.obj, kFirstMember, &real);
  return v;
}

RValue& EveryFrame(CInstance*, CInstance*, RValue& result, int, RValue**) {
  for (int32_t i = 0; i < kMadePerFrame; ++i) {
    RValue made = NewStruct(static_cast<double>(i));
    if (i < kStoredPerFrame) {
      g_rng = g_rng * 1664525u + 1013904223u;
      const int32_t old = static_cast<int32_t>((g_rng >> 8) % kOld);
      RValue* oldSlot = g_keep->FindMapSlot(kFirstMember + old);
      Store(oldSlot->obj, kFirstMember + 1 + static_cast<int32_t>((g_rng >> 4) % 8), &made);
    }
    RValue_Release(&made);
  }
  ++g_frames;
  if (g_frames % 600 == 0) {
    const GCStats stats = Value_GCGetStats();
    const int32_t* n = stats.objectsInGeneration;
    const GCCollector& gc = g_gc;
    Base_ConsoleMain()->Output(
        "frame %lld: %d objects, by generation %d %d %d %d %d, collections %d, nursery %llu, "
        "phase %d of generation %d, remembered %d %d %d %d\n",
        static_cast<long long>(g_frames), Value_GCLiveObjectCount(), n[0], n[1], n[2], n[3], n[4],
        stats.gcFrame, static_cast<unsigned long long>(gc.nurseryCollections), g_gcPhase,
        gc.collectingGeneration, gc.generations[0].rememberedSet.count,
        gc.generations[1].rememberedSet.count, gc.generations[2].rememberedSet.count,
        gc.generations[3].rememberedSet.count);
  }
  if (g_endAfter >= 0 && g_frames >= g_endAfter) Game_End();
  return result;
}

void RoomCreate(CInstance* self, CInstance* other) {
  if (const char* frames = std::getenv("BW_SOAK_FRAMES")) g_endAfter = std::atoll(frames);
  RValue keep = NewStruct(-1.0);
  g_keep = keep.obj;
  Store(Value_GlobalObject(), kFirstMember, &keep);
  RValue_Release(&keep);
  for (int32_t i = 0; i < kOld; ++i) {
    RValue old = NewStruct(static_cast<double>(i));
    Store(g_keep, kFirstMember + i, &old);
    RValue_Release(&old);
  }
  RValue period = Real(1), units = Real(1), loop = Real(1), callback;  // units: frames
  Method_CreateFromRoutine(&callback, &EveryFrame, nullptr);
  CallDropping(self, other, g_callLater, {&period, &units, &callback, &loop});
  RValue_ReleaseIfRef(&callback);
}

CompiledRoutineEntry g_routines[] = {
    {"bws_Room_rSoak_Create", AsCompiledRoutine(&RoomCreate), nullptr},
};

}  // namespace
}  // namespace bw

int main(int argc, char** argv) {
  using namespace bw;
  return RunWithRoutines(argc, argv, g_routines, g_functions, g_variables);
}
