#pragma once
// Stand-ins for what the start-up, shutdown and error report need of subsystems not built yet.
// Each entry names its owner; the owner's work replaces the entry with its real routine.

#include <cstdint>

struct VM_Frame;

namespace bw {

// --- owner: drawing (shader compiler): the shader being compiled, for the error context of
// event type -1. The compiler sets them around each compilation. ---
struct ShaderCompileContext {
  bool active = false;    // a compilation is running
  const char* name = "";
  bool fragment = false;  // else a vertex shader
};
ShaderCompileContext& Shader_CompileContext();

// --- owner: debugging (debug information): the script name, line and source line of the
// frame's current position; false when the frame has no debug information. ---
bool DebugInfo_LookupPosition(const VM_Frame* frame, const char** script, int32_t* line,
                              const char** sourceLine);
// --- owner: debugging (debugger link): whether the IDE debugger is connected; console text
// sent to it. ---
bool Debug_IsConnected();
void Debug_SendConsoleText(const char* text);
// Hands the error text to the IDE as the pending error (break reason -1) and waits in the break
// loop until the IDE resumes the game.
void Debug_BreakOnError(const char* text);

// --- owner: debugging (interpreter): the name of the routine the frame runs, or null. ---
const char* CodeFrame_RoutineName(const VM_Frame* frame);

}  // namespace bw

// --- owner: instances: the game-wide values at game start (score 0, lives -1, health 100, the
// show flags, no transition, no cursor sprite, view 0, game id 0, the default captions), and
// the per-launch texts, ids and counters dropped between launches. ---
void GameState_ResetVariables();
void Runner_ResetLaunchGlobals();
void MotionGrids_FreeAll();
void ObjectTypes_Free();

// --- owner: rooms (view ports, instances carried between rooms) ---
void PersistentInstances_Free();
namespace bw {
void ViewPorts_Reset();
}  // namespace bw

// --- owner: drawing (primitives, particles, fonts) ---
namespace bw {
void Primitives_BuildCircleTable();  // the 24-segment circle of the 2-D primitives
const float* Primitives_CircleTable();  // 25 points (x, y), the last equal to the first
}  // namespace bw
void Particles_ResetDefaults();
void Particles_Free();
void Particles_CreateTextures();
void Fonts_Free();

// --- owner: core built-ins and graphics: the two forms of ds_grid_set/ds_grid_get and of the
// vertex builder built-ins, chosen by the release-mode switch ---
void DataStructures_SetReleaseMode(bool release);
void VertexBuilder_SetReleaseMode(bool release);

// --- owner: graphics (vertex formats, display, texture pages, read-back, render states) ---
void VertexFormats_Free();
void Display_Free();
void TexturePages_Free();
void ReadBack_Free();
void RenderStates_Free();

// --- owner: input (gestures, operating-system functions) ---
void Gestures_Free();
void OS_Init();
void OS_Shutdown();
void IO_Init();    // input devices; opens the "-record" or "-playback" file
void IO_EndRun();  // closes the input recording and playback file

// --- owner: networking, sequences, sprites, audio, debugging ---
void Sockets_FreeAll();
void Sequences_Free();
void Sprites_Free();
void Audio_Quit();
// After the game starts: tells the game whether the audio engine could start.
void Audio_ReportEngineStatus();
// owner: sprites (skeleton runtime): errors counted while skeletal sprites loaded, and the last.
int32_t Skeleton_LoadErrorCount();
const char* Skeleton_LastLoadError();
void Profiler_Free();
void Profiler_WriteRequestedDump();
// Writes "hiscore.dat" to the save area when the table changed, then clears the changed flag.
void Highscore_Save();

// --- owner: platform services: the runner's built-in images; the per-run temporary folder ---
void BuiltinImages_Register();
void TempDirectory_Create();

// --- owner: collector: waits for the collector thread and returns its reference drops ---
void GC_FinishPendingWork();

// --- owner: debugging (debug overlay): a named, coloured section of the frame graph ---
void DebugOverlay_BeginMarker(const char* name, uint32_t colour);
void DebugOverlay_EndMarker();
