#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/sdl_window.h"
#include "runner/debug/windows/debug_overlay.h"
#include "runner/instance/instance_ties.h"
#include "runner/net/wallpaper_link.h"
#include "runner/async/async_request.h"
#include "runner/io/direct_keyboard.h"
#include "runner/extensions/extension_packages.h"
#include "runner/async/http_builtins.h"
#include "runner/extensions/native_calls.h"
#include "runner/base/room_change.h"
#include "runner/io/buffer_table.h"
#include "runner/io/file_builtins.h"
#include "runner/io/job_manager.h"
#include "runner/io/platform_support.h"
#include "runner/base/command_line.h"
#include "runner/base/consoles.h"
#include "runner/main/frame_wiring.h"
#include "runner/io/crc32.h"
#include "runner/main/display_builtins.h"
#include "runner/base/error_report.h"
#include "runner/main/event_phases.h"
#include "runner/main/game_change.h"
#include "runner/main/game_state_save.h"
#include "runner/main/launch_stages.h"
#include "runner/main/main_loop.h"
#include "runner/graphics/camera_registry.h"
#include "runner/room/room_drawing.h"
#include "runner/room/room_views.h"
#include "runner/graphics/view_ports.h"
#include "runner/audio/engine/audio_interface.h"
#include "runner/ds/ds_services.h"
#include "runner/ds/ds_tables.h"
#include "runner/debug/debugger/debugger_breakpoints.h"
#include "runner/debug/debugger/debugger_link.h"
#include "runner/base/profiler.h"
#include "runner/main/coverage.h"
#include "runner/draw/fonts.h"
#include "runner/draw/particles/effects/particle_reset.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_shapes.h"
#include "runner/base/draw_state.h"
#include "runner/graphics/display_state.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/vertex_buffer.h"
#include "runner/graphics/vertex_format.h"
#include "runner/instance/gesture_recognizer.h"
#include "runner/room/run_state.h"
#include "runner/input/input_state.h"
#include "runner/input/os_info.h"
#include "runner/instance/motion_grid.h"
#include "runner/graphics/embedded_images.h"
#include "runner/graphics/graphics_frame.h"
#include "runner/graphics/texture_load_manager.h"
#include "runner/io/save_folder_lock.h"
#include "runner/io/temp_directory.h"
#include "runner/main/game_data.h"
#include "runner/net/socket_table.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sprite/skeleton_load_errors.h"
#include "runner/sprite/sprite_draw.h"
#include "runner/sprite/sprite_table.h"
#include "runner/instance/object_table.h"
#include "runner/main/splash.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/main/platform_shell.h"
#include "runner/builtins/highscore.h"
#include "runner/room/rooms.h"
#include "runner/tiles/backgrounds.h"
#include "runner/instance/timelines.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/base/instance.h"
#include "runner/value/objects/scripts.h"
#include "runner/base/path_asset.h"
#include "runner/base/frame_state.h"
#include "runner/base/shared_runner_block.h"
#include "runner/instance/event_lists.h"
#include "runner/base/time_source.h"
#include "runner/base/time_source_builtins.h"
#include "platform/gl_device.h"
#include "runner/main/window_create.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/base/launch.h"

namespace bw {
namespace {

bool g_startUpFailed = false;
int64_t g_gameStartTime = 0;

void Log(const char* text) { Base_ConsoleStartupLog()->Output("%s", text); }

}  // namespace
bool Main_RunnerStartUpFailed() { return g_startUpFailed; }
int64_t Main_RunnerGameStartTime() { return g_gameStartTime; }
}  // namespace bw

bool bw::Runner_Init() {
  try {
    bw::Graphics_EmbeddedImagesRegisterBuiltin();
    bw::Graphics_TextureLoaderCreate();
    bw::Main_RunnerWireFrame();
    Platform_InitClock();
    bw::Crc32_InitTable();
    Platform_InitShell();
    bw::TempDirectory_Create();
    bw::Draw_InitCircleTables();
    bw::OS_Init();
    std::setlocale(LC_CTYPE, "C.UTF-8");
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "");
    bw::Graphics_ViewPortsReset();
    bw::Particles_Reset();
    bw::RunState_Init();
    bw::Main_RunnerRegisterVariables();
    bw::Path_ResetTable();
    Highscore_Clear();
    bw::g_pendingLists = Instance_PendingLists{};
    bw::g_pendingRoomChange = bw::kRoomChangeNone;
    bw::CameraRegistry_Init();
    bw::Base_TimeSourcesInit();
    Window_PumpMessages();
    return true;
  } catch (const VxBWSException& e) {
    bw::Exception_ReportUnhandled(e.Value());
  }
}

void bw::Runner_StartUp() {
  bw::g_startUpFailed = false;
  try {
    bw::Value_MainThreadMark();
    bw::Log("Create Error Form\n");
    bw::Base_ErrorFormRecord() = bw::ErrorFormRecord{};
    if (g_pJobManager == nullptr) {
      g_pJobManager = new JobManager();
      g_pJobManager->Init();
    }
    bw::Base_ConsoleStartupLog()->Output("Brasswick Runner v%d.%d.%d.%d\n", 2024, 11, 0, 227);
    Main_RunnerLoadGame();
    bw::g_gameStartTime = static_cast<int64_t>(std::time(nullptr));
    bw::Log("Get Resolution\n");
    GameData_PreScan(g_GameData.image, g_GameData.size);
    // A fatal error shown while the data was read (before scripts can catch anything) ends the
    // launch as a game that could not be loaded.
    if (bw::Base_ErrorAborting()) {
      bw::g_startUpFailed = true;
      return;
    }
    bw::Log("Create Window\n");
    // A game handed over to this one opens where the other game's window was.
    // The header's window size; a header without one opens 640 by 480.
    bw::Window_Create(g_GameData.windowWidth > 0 ? g_GameData.windowWidth : 640,
                          g_GameData.windowHeight > 0 ? g_GameData.windowHeight : 480);
    if (!bw::Window_Exists()) {
      bw::g_startUpFailed = true;
      return;
    }
    bw::Log("Init Graphics\n");
    if (!GameData_InitGraphics()) {
      bw::g_startUpFailed = true;
      return;
    }
    bw::Log("IO Init\n");
    bw::Input_Init();
    bw::Log("Process Messages\n");
    Window_PumpMessages();
    bw::Log("Splash!\n");
    if (!bw::Base_Switches().headless && Splash_IsAvailable()) {
      // Five frames of the picture; from the second on each waits 500 ms, about two seconds in
      // all. The picture is drawn with linear filtering.
      // The picture goes straight to the window's back buffer, outside the frame target.
      for (int32_t step = 0; step < 5; ++step) {
        bw::GlDevice_BindFramebuffer(0);
        bw::Window_Clear(0xff000000u);
        Splash_Draw(step);
        bw::Window_Present(bw::Base_FrameTiming().swapInterval);
        bw::Graphics::ApplyRenderTargets();
        Window_PumpMessages();
      }
      Splash_Draw(-1);
    }
    bw::Log("Start Frame\n");
    bw::Main_FrameClearTarget();
    bw::Log("Part Create Textures\n");
    bw::Particles_CreateShapeTextures();
    bw::Log("Debug Init Remote Interface\n");
    bw::Debug_InitRemoteInterface();
    bw::Log("VM Init\n");
    bw::Breakpoints_Init();
    if (bw::Base_Switches().wallpaper) {
      bw::Log("Wallpaper Network\n");
      bw::NetworkManager_Create();
    }
    bw::Log("Create Load Form\n");
    bw::Log("Do The Work\n");
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    bw::Crc32_InitTable();
    bw::Extensions_NativeSetLiveWallpaper(bw::Base_Switches().wallpaper);
    bw::Extensions_NativeSetCallsDisabled(bw::Base_Switches().extensions);
    bw::Async_HttpSetLiveWallpaper(bw::Base_Switches().wallpaper);
    if (!Main_LoadGameData()) {
      bw::Value_ErrorConsoleWrite("Failed to load the game\n");
      bw::g_startUpFailed = true;
      return;
    }
    if (!bw::Room_Exists(bw::Room_First())) {
      // Nothing could ever run: the launch fails instead of ending at once as a success.
      bw::Value_ErrorConsoleWrite("Failed to load the game: it has no room to start\n");
      bw::g_startUpFailed = true;
      return;
    }
    // Before any script runs, so that a copy that does not own the save folder never writes there.
    bw::Io_SaveFolderTake();
    bw::Value_MainConsolePrintf("Variable_Global_Init()\n");
    bw::Variable_Global_Init();
    bw::Value_MainConsolePrintf("PrepareGame()\n");
    if (Main_PrepareGame() && bw::Extension_Initialize()) {
      bw::Value_MainConsolePrintf("Run_Start\n");
      Game_RunStart();
      bw::Audio_PostSystemStatus();
    } else {
      bw::g_startUpFailed = true;
    }
    if (const int32_t errors = bw::Sprite_SkeletonLoadErrorCount(); errors > 0) {
      bw::Runtime_ReportError(
          "Spine Errors Detected: %d errors found - last error:\n%s\n see console output for further errors",
          errors, bw::Sprite_SkeletonLastLoadError());
    }
  } catch (const VxBWSException& e) {
    bw::Exception_ReportUnhandled(e.Value());
  }
}

void bw::Runner_EndOfRun() {
  // Before anything is freed: the report reads the object table.
  bw::Main_CoverageFinish();
  bw::IO_EndRun();
  bw::Profiler::DumpAtExit();
}

// Frees what the launch made, in an order where nothing freed is used by what is freed after it.
void bw::Runner_Shutdown() {
  try {
    bw::Extension_Finalize();
    bw::Net_NetworkManagerDestroy();
    bw::Net_WallpaperReset();
    // No key a script pressed stays down on the desktop after the game.
    bw::Keyboard_ReleaseSyntheticKeys();
    bw::TempDirectory_Delete();
    bw::Gesture_Shutdown();
    bw::OS_Shutdown();
    bw::Network_Shutdown();
    bw::Sequences_Free();
    Highscore_Save();
    bw::Function_Clear();
    bw::MotionGrid_FreeAll();
    bw::Rooms_Free();
    bw::InstanceIdMap_DeleteAll();
    bw::PersistentInstances_Free();
    // A second launch in this process makes its own, from its own object prototype.
    bw::Instance_ForgetPrototype();
    bw::EventLists_Free();
    bw::ObjectTable_Free();
    bw::Particles_Shutdown();
    Sprite_DrawShutdown();
    Sprite_FreeAll();
    bw::Io_FileTablesReset();
    bw::Graphics_VertexBuffersFree();
    bw::VertexFormats_Free();
    bw::Display_Free();
    bw::Backgrounds_Free();
    bw::GR_Texture_FreeAll();
    bw::Script_Free();
    bw::BuiltinVariable_ClearTable();
    bw::Draw_FontsClear();
    bw::ReadBack_Free();
    bw::File_CloseAllBinaryFiles();
    // Requests of a finished game must never complete into the next one.
    AsyncRequestList = nullptr;
    bw::Timelines_Free();
    bw::Base_TimeSourcesShutdown();
    GameData_Free();
    bw::Profiler::Shutdown();
    bw::Audio_Quit();
    bw::RenderStates_Free();
    bw::DebugOverlay_Shutdown();
    bw::GR_Shutdown();
    bw::Window_Destroy();
    bw::Buffer_DeleteAll();
    // The collector thread's work finished and its reference drops returned.
    if (bw::Value_GCThreadStarted()) bw::Value_GCWaitForThread();
    bw::GC_ProcessDecrefList();
    bw::Ds_FreeAll();
    bw::GC_CollectAll();
    bw::GC_DropRuntimeRoots();
    bw::GC_Flush();
    delete g_pJobManager;
    g_pJobManager = nullptr;
  } catch (const VxBWSException& e) {
    bw::Exception_ReportUnhandled(e.Value());
  }
}
