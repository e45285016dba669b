#include "runner/audio/engine/audio_interface.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/net/wallpaper_link.h"
#include "runner/base/room_change.h"
#include "runner/base/room.h"
#include "runner/room/room_layer_update.h"
#include "runner/base/room_draw_state.h"
#include "runner/sequence/sequence_events.h"
#include "runner/sequence/sequence_update.h"
#include "runner/draw/effects.h"
#include "runner/draw/text_state.h"
#include "runner/input/window_mouse.h"
#include "runner/room/room_effects.h"
#include "runner/room/rooms.h"
#include "runner/main/options.h"
#include "runner/main/main_loop.h"
#include "runner/base/frame_context.h"
#include "platform/gl_no_raster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "runner/async/async_request.h"
#include "runner/io/buffer_table.h"
#include "runner/io/job_manager.h"
#include "runner/io/mutex.h"
#include "runner/io/platform_support.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/instance/event_lists.h"
#include "runner/main/event_phases.h"
#include "runner/main/game_state_save.h"
#include "runner/main/frame_steps.h"
#include "runner/main/frame_wiring.h"
#include "runner/input/window_events.h"
#include "runner/graphics/display_state.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/graphics_frame.h"
#include "runner/sprite/sprite_image_requests.h"
#include "runner/graphics/video_player.h"
#include "runner/input/input_phase.h"
#include "runner/input/virtual_keys.h"
#include "runner/instance/input_event_dispatch.h"
#include "runner/draw/particles/engine/particle_engine.h"
#include "runner/net/socket_table.h"
#include "runner/value/memory/collector_view.h"
#include "runner/room/room_drawing.h"
#include "runner/room/room_frame_phases.h"
#include "runner/room/safe_point.h"
#include "runner/instance/collision_trees.h"
#include "runner/main/frame_pictures.h"
#include "runner/main/state_lines.h"
#include "runner/main/coverage.h"
#include "runner/main/frame_figures.h"
#include "runner/input/input_state.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/debug/windows/debug_overlay.h"
#include "runner/debug/overlay/frame_markers.h"
#include "runner/base/profiler.h"
#include "runner/base/command_line.h"
#include "runner/main/game_data.h"
#include "runner/instance/collision_events.h"
#include "runner/room/run_state.h"
#include "runner/base/shared_runner_block.h"
#include "runner/base/time_source.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/launch_exit.h"
#include "runner/value/memory/nursery.h"
#include "runner/main/launch_stages.h"
#include "runner/draw/draw_ahead.h"
#include "runner/debug/debugger/debugger_link.h"
#include "runner/debug/debugger/debugger_messages.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/base/frame_timing.h"
#include "runner/base/game_clock.h"

namespace bw {
namespace {

bool g_running = false;

FrameStandIn g_standIn = nullptr;

// One step of the frame: its own work, unless a stand-in takes it.
template <typename Work>
inline void Run(FrameStep step, Work work) {
  if (g_standIn == nullptr || !g_standIn(step)) work();
}

// A question the frame asks: a stand-in that takes it answers yes.
template <typename Answer>
inline bool Ask(FrameStep step, Answer answer) {
  if (g_standIn != nullptr && g_standIn(step)) return true;
  return answer();
}

// The safe point after a phase; false when a room change was asked, which ends the update there.
inline bool SafePoint() {
  Run(FrameStep::kSafePoint, &Room_ProcessPendingLists);
  return g_pendingRoomChange == kRoomChangeNone;
}

// A phase that can change instances, rooms or lists, and the safe point that ends it.
template <typename Work>
inline bool PhaseThenSafePoint(FrameStep step, Work work) {
  Run(step, work);
  return SafePoint();
}

// The update's phases that are more than one call. The room's sequences run their step methods
// just before the instances' step events of the same kind.
void PreStep() { Room_PreStep(g_currentRoom); }
void ScrollElements() {
  if (g_currentRoom != nullptr) Room_UpdateLayers(g_currentRoom);
}
void BeginStep() {
  Sequences_PerformRoomEvent(g_currentRoom, 3, 1);
  EventPhase_Step(1);
}
void Step() {
  EffectsManager::Step(nullptr);
  Sequences_UpdateRoom(g_currentRoom);
  Sequences_PerformRoomEvent(g_currentRoom, 3, 0);
  EventPhase_Step(0);
}
void SequenceMessages() {
  SpriteMessages_Dispatch();
  SpriteMessages_Clear();
}
void Motion() { Room_StepMotion(g_currentRoom); }
void EndStep() {
  Sequences_PerformRoomEvent(g_currentRoom, 3, 2);
  EventPhase_Step(2);
}

// The frame's own work, from the end of its wait (`after`, when the frame waits had come to
// `waitedBefore`) to now, less the waits for the display inside it, for "-framefigures"; the main
// thread's processor time from `cpuAfter` on beside it, less what those waits spun (from
// `waitCpuBefore` on).
inline void FrameFiguresDone(int64_t after, int64_t waitedBefore, int64_t cpuAfter, int64_t waitCpuBefore) {
  if (Base_Switches().frameFigures.empty()) return;
  const int64_t now = Platform_TimeMicroseconds();
  const int64_t waited = Io_PlatformFrameWaitTotal() - waitedBefore;
  const int64_t waitCpu = Io_PlatformFrameWaitCpuTotal() - waitCpuBefore;
  Main_FrameFiguresFrameDone(std::max<int64_t>(0, now - after - waited), Input_StepCount(), g_currentRoomIndex, now,
                         std::max<int64_t>(0, Main_FrameFiguresThreadCpuMicros() - cpuAfter - waitCpu));
}

}  // namespace

FrameStandIn Main_FrameGetStandIn() { return g_standIn; }
void Main_FrameSetStandIn(FrameStandIn standIn) { g_standIn = standIn; }

bool Main_GameIsRunning() { return g_running; }
void Main_GameSetRunning(bool running) {
  g_running = running;
  Value_CollectorView().gameRunning.store(running, std::memory_order_release);
}

FrameWait Main_FrameComputeWait(int64_t busy, double fps, int32_t method, bool vsync,
                            float refreshRate, bool vsyncReverted) {
  FrameWait w;
  if (fps > 0) {
    const int32_t target = static_cast<int32_t>(fps);
    // A speed below one frame per second truncates to 0: its period is infinite, so the clamp
    // is applied before the conversion to an integer.
    float sleep = 1000000.0f / static_cast<float>(target) - static_cast<float>(busy);
    if (!(sleep > 0)) sleep = 0;
    if (sleep > 1000000.0f) sleep = 1000000.0f;
    w.sleepMicros = static_cast<int64_t>(sleep);
  }
  if (method == 1 && !vsyncReverted) {
    w.swapInterval = vsync ? 1 : 0;
    if (fps > 0) {
      const float t = refreshRate / static_cast<float>(static_cast<int32_t>(fps));
      float d = t - std::floor(t);
      float n = std::floor(t);
      if (d > 1 - d) {
        n = std::ceil(t);
        d = 1 - d;
      }
      if (d < 0.1f && n < 5) {
        w.swapInterval = std::max(w.swapInterval, static_cast<int32_t>(n));
        w.sleepMicros = 0;
      }
    }
  }
  return w;
}

}  // namespace bw

// The update, phase by phase. The pre-step and the scrolling elements change no list; every later
// phase but the sequences' messages and the particles ends at a safe point, and a room change
// asked during a phase ends the update at its safe point.
void bw::MainLoop_Update() {
  using bw::Ask;
  using bw::BeginStep;
  using bw::EndStep;
  using bw::Motion;
  using bw::PhaseThenSafePoint;
  using bw::PreStep;
  using bw::Run;
  using bw::SafePoint;
  using bw::ScrollElements;
  using bw::SequenceMessages;
  using bw::Step;
  using bw::FrameStep;
  Run(FrameStep::kPreStep, &PreStep);
  Run(FrameStep::kScrollElements, &ScrollElements);
  if (!PhaseThenSafePoint(FrameStep::kBeginStep, &BeginStep)) return;
  if (!PhaseThenSafePoint(FrameStep::kNetworkAsync, &bw::Network_Poll)) return;
  // The timelines' safe point runs even when no timeline runs.
  if (Ask(FrameStep::kTimelinesRunning, &bw::Main_TimelinesAnyRunning)) Run(FrameStep::kTimelines, &EventPhase_Timelines);
  if (!SafePoint()) return;
  if (!PhaseThenSafePoint(FrameStep::kTimeSources, &bw::EventPhase_TimeSources)) return;
  if (!PhaseThenSafePoint(FrameStep::kAlarms, &EventPhase_Alarms)) return;
  if (!PhaseThenSafePoint(FrameStep::kKeyboard, &bw::Events_DispatchKeyboard)) return;
  if (!PhaseThenSafePoint(FrameStep::kJoystick, &EventPhase_Joystick)) return;
  if (!PhaseThenSafePoint(FrameStep::kMouse, &bw::Events_DispatchMouse)) return;
  if (!PhaseThenSafePoint(FrameStep::kStep, &Step)) return;
  Run(FrameStep::kSequenceMessages, &SequenceMessages);
  if (!PhaseThenSafePoint(FrameStep::kMotion, &Motion)) return;
  if (!PhaseThenSafePoint(FrameStep::kOther, &EventPhase_Other)) return;
  if (!PhaseThenSafePoint(FrameStep::kAsync, &EventPhase_Async)) return;
  if (!PhaseThenSafePoint(FrameStep::kCollision, &bw::Instance_CollisionPhase)) return;
  if (!PhaseThenSafePoint(FrameStep::kEndStep, &EndStep)) return;
  Run(FrameStep::kParticles, &bw::PartSystem_UpdateAll);
}

void bw::MainLoop_FrameStart(MainLoop_FrameContext*) {
  using bw::Run;
  Run(bw::FrameStep::kFrameStart, &bw::Graphics_FrameStart);
  Run(bw::FrameStep::kQueuedLoad, [] { GameLoad_ApplyQueued(); });
}

void bw::MainLoop_InputStep(MainLoop_FrameContext*) { bw::Run(bw::FrameStep::kInput, &bw::Input_Phase); }

void bw::MainLoop_UpdateStep(MainLoop_FrameContext*) {
  MainLoop_Update();
  // The live-wallpaper host link (made only in live-wallpaper mode).
  if (NetworkManager* link = bw::Net_NetworkManagerGet()) link->Process();
}

void bw::MainLoop_Draw(MainLoop_FrameContext*) {
  using bw::Run;
  if (bw::g_pendingRoomChange != bw::kRoomChangeNone) return;
  // The countdown's last frame is not presented, and the next frame begins by making the display
  // anew, which frees every surface: nothing this frame draws on the frame can reach the window,
  // so the device is spared rasterising it (unless a picture is to be taken of it).
  bw::GlNoRaster_SetFrameUnshown(bw::Base_FrameTiming().resizeCountdown == 1 && !bw::Main_FramePicturesDrawing());
  Run(bw::FrameStep::kDrawBegin, &bw::Sprite_TextureLoaderStep);
  Run(bw::FrameStep::kPurgeDestroyed, &bw::Room_PurgeDestroyed);
  if (bw::Base_FrameTiming().drawEventsEnabled) {
    // A program for switch values that play waits for is drawn before the views that need it.
    Run(bw::FrameStep::kDrawWaiting, [] { bw::Draw_AheadStepWaiting(); });
    const int64_t viewsFrom = Platform_TimeMicroseconds();
    Run(bw::FrameStep::kDrawViews, &bw::Room_DrawViews);
    Run(bw::FrameStep::kSafePoint, &bw::Room_ProcessPendingLists);
    // Device states drawn ahead of the play that will need them (draw_ahead.h), after the views:
    // a frame whose drawing asked for another room draws none. Or the back buffer's, while the
    // frame is drawn there.
    Run(bw::FrameStep::kDrawAhead, [viewsFrom] {
      bw::Draw_AheadStep(viewsFrom);
      bw::Draw_AheadStepOnWindow();
    });
  }
  Run(bw::FrameStep::kDrawEnd, &bw::Video_Tick);
  ++bw::Base_DrawFrameCounter();
}

namespace bw {
namespace {
// A room switched since the last collection step.
bool g_roomSwitchedSinceCollect = false;
}  // namespace
}  // namespace bw

void bw::MainLoop_CollectStep(MainLoop_FrameContext*) {
  if (bw::g_pendingRoomChange != bw::kRoomChangeNone) return;
  bw::DebugOverlay_BeginMarker(0xff40a040u, "Garbage Collector");
  // The closing collection step is the collector's automatic one.
  bw::Run(bw::FrameStep::kCollect, [] { bw::GC_Collect(-1); });
  // The first collection in a new room frees what the last one (and the switch) left: memory the
  // buckets would hold resident until the new room happens to use as much again.
  if (bw::g_roomSwitchedSinceCollect) {
    bw::g_roomSwitchedSinceCollect = false;
    bw::Value_MemoryManagerGiveBackFreeMemory();
  }
  bw::DebugOverlay_EndMarker();
}

bool bw::MainLoop_RoomChangeStep(MainLoop_FrameContext*) { return Room_ProcessPendingChange(); }

namespace bw {
namespace {

// The frame body's phases in their order (frame_context.h), each answering whether the body ends
// after it: the body walks them, and so does an installed frame callback.
constexpr FramePhaseList kPhases = {
    {
        [](MainLoop_FrameContext* c) { return MainLoop_FrameStart(c), false; },
        [](MainLoop_FrameContext* c) { return MainLoop_InputStep(c), false; },
        [](MainLoop_FrameContext*) { return Ask(FrameStep::kPausedWhileInactive, &Input_WindowPausedWhileInactive); },
        [](MainLoop_FrameContext* c) { return MainLoop_UpdateStep(c), g_pendingRoomChange != kRoomChangeNone; },
        [](MainLoop_FrameContext* c) { return MainLoop_Draw(c), false; },
        [](MainLoop_FrameContext* c) { return MainLoop_CollectStep(c), false; },
    },
    &MainLoop_RoomChangeStep,
};

// The body's walk of the list, phase after phase until one ends the body. Each entry is a
// constant here, so each is a direct call the compiler can inline, as the body's own calls were.
template <size_t Phase>
inline bool RunPhase(MainLoop_FrameContext* context) {
  constexpr FramePhaseList::Work work = kPhases.phases[Phase];
  return work(context);
}
template <size_t... Phase>
inline void WalkPhases(MainLoop_FrameContext* context, std::index_sequence<Phase...>) {
  (void)(... || RunPhase<Phase>(context));
}

}  // namespace
const FramePhaseList& Main_LoopPhases() { return kPhases; }
}  // namespace bw

void bw::MainLoop_UpdateAndDraw() {
  const bw::FramePhaseList& list = bw::kPhases;
  MainLoop_FrameContext* context = bw::MainLoop_GetFrameContext();
  if (MainLoop_FrameCallback callback = bw::Base_MainLoopGetFrameCallback()) {
    callback(context, list);
    return;
  }
  bw::WalkPhases(context, std::make_index_sequence<bw::kFramePhaseCount>());
}

bool bw::Room_ProcessPendingChange() {
  using bw::Run;
  const int32_t code = bw::g_pendingRoomChange;
  switch (code) {
    case bw::kRoomChangeEndAfterError:
    case bw::kRoomChangeEndGame:
      bw::Main_GameSetRunning(false);
      return true;
    case bw::kRoomChangeLoadGame:
      bw::g_pendingRoomChange = bw::kRoomChangeNone;
      // The load itself is queued by game_load and applied at the next frame's start.
      Run(bw::FrameStep::kInputClear, &bw::IO_Clear);
      return false;
    case bw::kRoomChangeRestartGame:
      // A restart the debugger asked for holds its breakpoints disarmed until now.
      bw::Debug_RearmAfterRestart();
      Game_Teardown();
      Run(bw::FrameStep::kInputReset, &bw::IO_ResetDevices);
      Game_Init();
      return false;
    case bw::kRoomChangeNone:
      return false;
    default:
      Run(bw::FrameStep::kRoomSwitch, [code] { bw::Room_Switch(code); });
      bw::g_roomSwitchedSinceCollect = true;
      return false;
  }
}

bool bw::Game_Init() {
  using bw::Run;
  bw::Room_InitEffects();
  bw::Value_MainConsolePrintf("Done g_EffectsManager.Init()\n");
  bw::EventLists_Build();
  Run(bw::FrameStep::kGameInit, &bw::Graphics_GameInit);
  if (bw::g_pendingRoomChange == bw::kRoomChangeEndAfterError || bw::g_pendingRoomChange == bw::kRoomChangeEndGame) {
    bw::Value_ErrorConsoleWrite("Game ended before loading first room\n");
    bw::Main_GameSetRunning(false);
    return true;
  }
  if (bw::g_pendingRoomChange == bw::kRoomChangeRestartGame || bw::g_pendingRoomChange == bw::kRoomChangeNone) {
    bw::g_pendingRoomChange = bw::Room_First();
  }
  bw::Value_MainConsolePrintf("About to startroom\n");
  // The first room starts from the pending change, which its start takes.
  Run(bw::FrameStep::kFirstRoomStart, [] { bw::Room_Start(bw::g_pendingRoomChange, true); });
  if (const int32_t next = bw::g_pendingRoomChange; next >= 0)
    Run(bw::FrameStep::kRoomSwitch, [next] { bw::Room_Switch(next); });
  return true;
}

void bw::Game_Teardown() {
  try {
    bw::Run(bw::FrameStep::kLastRoomEnd, [] { bw::Room_End(true); });
    bw::Window_SetCursor(0);
    bw::Room_ClearEffects();
    bw::Text_ResetState();
    bw::TimeSource_DestroyTree(TIME_SOURCE_GAME);
    // The game's end silences every voice at once, without fades.
    if (bw::Audio_IsInitialised()) bw::Audio_SoundStopAll(true);
    // What the game's end frees besides the rooms: the render states and the collision trees.
    bw::Run(bw::FrameStep::kGameTeardown, [] {
      bw::Graphics_GameTeardown();
      bw::CollisionTrees_Reset();
    });
  } catch (const VxBWSException& e) {
    bw::Exception_ReportUnhandled(e.Value());
  }
}

void bw::Game_RunStart() {
  bw::FrameTiming& t = bw::Base_FrameTiming();
  if (!bw::Main_GameIsRunning()) {
    bw::Main_GameSetRunning(true);
    Game_Init();
  }
  t.debuggerHold = false;
  const int64_t now = Platform_TimeMicroseconds();
  t.time.start = t.time.previousStart = bw::Base_GameClockLockedToFrames() ? 0 : now;
  t.time.delta = 0;
  t.waitFrom = t.secondStart = now;
  t.framesThisSecond = 0;
  Window_PumpMessages();
  bw::Value_MainConsolePrintf("**********************************.\n");
  bw::Value_MainConsolePrintf("Entering main loop.\n");
  bw::Value_MainConsolePrintf("**********************************.\n");
  if (!g_GameData.quiet) {
    const bw::RunnerSwitches& s = bw::Base_Switches();
    bw::Profiler::Init(s.profileDump ? s.profileDumpFile.c_str() : nullptr, s.profileDump ? s.profileFrames : 0);
  }
}

int32_t bw::MainLoop_RunFrame() {
  using bw::Run;
  using bw::FrameStep;
  bw::FrameTiming& t = bw::Base_FrameTiming();

  bw::Nursery_Reset();
  bw::Profiler::BeginFrame();
  const int64_t now = Platform_TimeMicroseconds();
  // The frame's time, made once from the three clocks: its start on the clock the game reads (the
  // runner's clock, or in a run of recorded input one period of the game's speed after the last
  // frame's), the delta every reader counts by, and the frame clock's rate; the wait below is the
  // wall's.
  const bw::FrameTime& time = bw::Base_FrameBeginTime(now);
  t.waitFrom = std::min(t.waitFrom, now);
  // Time sources count the game's time from one frame start to the next.
  bw::Base_TimeSourceTickRoots();

  const double speed = time.rate;
  t.targetFps = speed > 0 ? static_cast<int32_t>(speed) : 60;

  // A display that presents without waiting for the vertical blank cannot pace the game.
  if (const SharedRunnerBlock* block = bw::Base_SharedRunnerBlockGet();
      block != nullptr && block->presentWithoutSync != 0 && t.timingMethod == 1) {
    t.timingMethod = 0;
    t.vsync = false;
  }
  const bw::FrameWait wait = bw::Main_FrameComputeWait(now - t.waitFrom, speed, t.timingMethod, t.vsync,
                                                   t.refreshRate, t.vsyncReverted);
  t.lastSleepMicros = 0;
  if (t.frameLimiting && t.timingMethod != 2) {
    if (t.timingMethod == 1 && !t.vsyncReverted) t.swapInterval = wait.swapInterval;
    bw::DebugOverlay_BeginMarker(0xff804040u, "TimingWait");
    int64_t left = wait.sleepMicros;
    if (g_pJobManager != nullptr) left = g_pJobManager->RunMainThreadJobs(left);
    if (left > 0) left = bw::DeferredWork_Run(left);
    if (left > 0) {
      bw::Io_PlatformFrameWait(left);
      t.lastSleepMicros = left;
    }
    bw::DebugOverlay_EndMarker();
  }
  if (!bw::Main_GameIsRunning()) {
    bw::Profiler::EndFrame();
    return 60;
  }

  const int64_t after = Platform_TimeMicroseconds();
  const int64_t waitedBefore = bw::Io_PlatformFrameWaitTotal();
  const int64_t cpuAfter = bw::Base_Switches().frameFigures.empty() ? 0 : bw::Main_FrameFiguresThreadCpuMicros();
  const int64_t waitCpuBefore = bw::Io_PlatformFrameWaitCpuTotal();
  t.waitFrom = after;
  ++t.framesThisSecond;
  if (after / 1000000 > t.secondStart / 1000000) {
    t.fps = t.framesThisSecond;
    t.framesThisSecond = 0;
    t.secondStart = after;
  }

  if (g_pBufferMutex == nullptr) g_pBufferMutex = new Mutex("g_pBufferMutex");
  g_pBufferMutex->Lock();
  try {
    if (bw::Audio_IsInitialised()) bw::Audio_Tick();
    if (!t.debuggerHold) {
      // A frame left unshown by the last one is over: the display's reset and this frame draw.
      bw::GlNoRaster_SetFrameUnshown(false);
      if (t.resizeCountdown > 1) {
        // A size the user gave the window is already the window's: the display only follows it.
        Run(FrameStep::kApplyWindowSize, &bw::Graphics_DisplayRefreshSizes);
        --t.resizeCountdown;
      } else if (t.resizeCountdown == 1) {
        // The countdown's end: the display is set up anew (surfaces freed, the mode, the back
        // buffer and the frame target at the new size, antialiasing and vertical sync applied).
        Run(FrameStep::kResetDisplay, [] { bw::GR_ResetDisplay(); });
        t.resizeCountdown = 0;
      }
      bw::Main_FramePicturesFrameStart();
      Run(FrameStep::kGraphicsBegin, &bw::Main_FrameClearTarget);
      bw::Profiler::BeginStep();
      MainLoop_UpdateAndDraw();
      bw::Main_FramePicturesStepDrawn();
      bw::Main_StateLinesPrintStep();
      bw::Main_CoverageStepDone();
      bw::Profiler::EndStep();
      Run(FrameStep::kVirtualKeys, &bw::VirtualKey_Draw);
      const bool present = bw::g_pendingRoomChange < 0 && t.drawEventsEnabled;
      Run(present ? FrameStep::kPresent : FrameStep::kEndUnpresented, [present] { bw::Main_FrameEndTarget(present); });
      bw::GlNoRaster_SetFrameUnshown(false);
      if (MainLoop_RoomChangeStep(bw::MainLoop_GetFrameContext())) {
        bw::FrameFiguresDone(after, waitedBefore, cpuAfter, waitCpuBefore);
        g_pBufferMutex->Unlock();
        return 60;
      }
    }
    bw::Profiler::EndFrame();
    bw::Debug_NetworkPoll();
    if (!t.debuggerHold) bw::FrameFiguresDone(after, waitedBefore, cpuAfter, waitCpuBefore);
  } catch (const VxBWSException& e) {
    g_pBufferMutex->Unlock();
    bw::Exception_ReportUnhandled(e.Value());
  } catch (const bw::LaunchExit&) {
    // The launch ends: the job workers that the launch loop stops may still want the lock.
    g_pBufferMutex->Unlock();
    throw;
  }
  g_pBufferMutex->Unlock();
  ++t.frameNumber;
  bw::Io_JobManagerSetFrameCounter(t.frameNumber);
  return speed > 0 ? static_cast<int32_t>(speed) : 60;
}

namespace bw {

void Main_PrepareResetTiming() {
  if (const CRoom* first = Room_Get(Room_First())) Base_FrameSetSpeed(first->speed);
  RunState_Init();
  Base_DrawFrameCounter() = 0;
  Window_SetCursor(g_Options.showCursor ? 0 : -1);
}

}  // namespace bw

