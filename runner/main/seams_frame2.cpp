// Stand-ins (see seams_frame2.h).
#include "runner/sequence/anim_curves.h"
#include "runner/main/seams_frame2.h"

namespace bw {

// owner: drawing
ShaderCompileContext& Shader_CompileContext() {
  static ShaderCompileContext context;
  return context;
}

// owner: debugging. No interpreter frame carries debug information until the debugger lands.
bool DebugInfo_LookupPosition(const VM_Frame*, const char**, int32_t*, const char**) {
  return false;
}
const char* CodeFrame_RoutineName(const VM_Frame*) { return nullptr; }
// No debugger link exists yet: never connected.
bool Debug_IsConnected() { return false; }
void Debug_SendConsoleText(const char*) {}
void Debug_BreakOnError(const char*) {}

}  // namespace bw

// ---------------------------------------------------------------------------------------------
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runner/io/file_sandbox.h"
#include "runner/main/command_line.h"
#include "runner/builtins/highscore.h"
#include "runner/main/runner_folders.h"
#include "runner/value/builtin_variable_state.h"
#include "runner/value/gc.h"
#include "runner/value/gc_thread.h"
#include "runner/value/object_pool.h"
#include "runner/instance/object_table.h"
#include "runner/value/rvalue.h"
#include "runner/instance/seams_instance.h"
#include "runner/value/shared_string.h"

namespace bw::seams_frame2_detail {

float g_circle[50];
bool g_circleBuilt = false;

void SetCaption(SharedString** caption, const char* text) {
  RValue v;
  v.flags = 0;
  RValue_InitString(&v, text);
  SharedString* old = *caption;
  *caption = v.str;
  if (old != nullptr) SharedString_Release(old);
}

void DropCaption(SharedString** caption) {
  if (*caption != nullptr) SharedString_Release(*caption);
  *caption = nullptr;
}

}  // namespace bw::seams_frame2_detail

// owner: instances
void GameState_ResetVariables() {
  namespace d = bw::seams_frame2_detail;
  bw::GameVariableState& g = bw::g_gameVars;
  g.score = 0;
  g.lives = -1;
  g.health = 100;
  g.showScore = true;
  g.showLives = false;
  g.showHealth = false;
  g.transitionKind = 0;
  g.cursorSprite = -1;
  g.viewCurrent = 0;
  g.gameId = 0;
  d::SetCaption(&g.captionScore, "Score: ");
  d::SetCaption(&g.captionLives, "Lives: ");
  d::SetCaption(&g.captionHealth, "Health: ");
}

// owner: instances. The captions, the game file path and the cached folder texts go; a full
// collection runs and the object pools are emptied.
void Runner_ResetLaunchGlobals() {
  namespace d = bw::seams_frame2_detail;
  bw::GameVariableState& g = bw::g_gameVars;
  d::DropCaption(&g.captionScore);
  d::DropCaption(&g.captionLives);
  d::DropCaption(&g.captionHealth);
  bw::GameFile_Set(nullptr);
  bw::Folders_ResetCached();
  g.tempDirectory.clear();
  g.cacheDirectory.clear();
  g.asyncLoadMap = -1;
  g.eventDataMap = -1;
  g.eventType = -1;
  g.eventNumber = -1;
  g.eventObject = -1;
  g.eventAction = 0;
  GC_CollectAll();
  ObjectPools_Drain();
}

// owner: instances. No motion grids exist until motion planning lands.
void MotionGrids_FreeAll() {}
void ObjectTypes_Free() { bw::ObjectTable_Clear(); }

// owner: rooms. No instance is carried between rooms until room changes land.
void PersistentInstances_Free() {}
namespace bw {
void ViewPorts_Reset() { g_gameVars.viewCurrent = 0; }
}  // namespace bw

// owner: drawing
namespace bw {
void Primitives_BuildCircleTable() {
  namespace d = seams_frame2_detail;
  for (int i = 0; i <= 24; ++i) {
    const double a = i * 2.0 * 3.14159265358979323846 / 24.0;
    d::g_circle[2 * (i % 25)] = static_cast<float>(std::cos(a));
    d::g_circle[2 * (i % 25) + 1] = static_cast<float>(std::sin(a));
  }
  d::g_circleBuilt = true;
}
const float* Primitives_CircleTable() {
  return seams_frame2_detail::g_circleBuilt ? seams_frame2_detail::g_circle : nullptr;
}
}  // namespace bw
// owner: drawing. No particle systems or fonts exist until drawing lands.
void Particles_ResetDefaults() {}
void Particles_Free() {}
void Particles_CreateTextures() {}
void Fonts_Free() {}

// owner: core built-ins and graphics. Neither family of built-ins is registered yet.
void DataStructures_SetReleaseMode(bool) {}
void VertexBuilder_SetReleaseMode(bool) {}

// owner: graphics. Nothing is held until the graphics device lands.
void VertexFormats_Free() {}
void Display_Free() {}
void TexturePages_Free() {}
void ReadBack_Free() {}
void RenderStates_Free() {}

// owner: input. No recognisers or system handles exist until input lands.
void Gestures_Free() {}
void OS_Init() {}
void OS_Shutdown() {}
void IO_Init() {}
void IO_EndRun() {}

// owner: networking, sequences, sprites, audio, debugging.
void Sockets_FreeAll() {}
// The animation curves are the sequences' tables that exist so far.
void Sequences_Free() { AnimCurve_DestroyAll(); }
void Sprites_Free() { bw::SpriteTable_Clear(); }
void Audio_Quit() {}
void Audio_ReportEngineStatus() {}
// owner: sprites. No skeletal sprites load until the skeleton runtime lands.
int32_t Skeleton_LoadErrorCount() { return 0; }
const char* Skeleton_LastLoadError() { return ""; }
void Profiler_Free() {}
void Profiler_WriteRequestedDump() {}

void Highscore_Save() {
  if (!bw::Highscore_Changed()) return;
  std::vector<uint8_t> out(8, 0);
  auto word = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  std::memcpy(out.data(), "HISC", 4);
  for (int i = 1; i <= 10; ++i) {
    const char* name = Highscore_GetName(i);
    if (name == nullptr) {
      word(0);
      word(0);
      continue;
    }
    const size_t n = std::strlen(name);
    word(static_cast<uint32_t>(n));
    out.insert(out.end(), name, name + n);
    while (out.size() % 4 != 0) out.push_back(0xF0);
    word(static_cast<uint32_t>(Highscore_GetValue(i)));
  }
  const uint32_t size = static_cast<uint32_t>(out.size());
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(size >> (8 * i));
  LoadSave_WriteSaveFile("hiscore.dat", out.data(), static_cast<int32_t>(out.size()));
  bw::Highscore_SetChanged(false);
}

// owner: platform services. The runner carries no built-in images yet.
void BuiltinImages_Register() {}
// owner: platform services. The per-run temporary folder comes with the folder support; until
// then the run has none (temp_directory reads undefined).
void TempDirectory_Create() {}

// owner: collector
void GC_FinishPendingWork() {
  if (bw::GC_ThreadStarted()) bw::GC_WaitForThread();
  GC_ProcessDecrefList();
}

// owner: debugging. No frame graph exists until the debug overlay lands.
void DebugOverlay_BeginMarker(const char*, uint32_t) {}
void DebugOverlay_EndMarker() {}
