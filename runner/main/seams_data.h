#pragma once
// Stand-ins for routines that other parts of the runner own and that are not in this tree yet.
// Each entry names its owner; delete it when the owner's definition arrives. The chunk
// readers' stand-ins note on the main console that the chunk was passed over, so a data file
// that holds such a chunk still loads and the gap shows.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runner/main/command_line.h"  // g_pGameFileName, the in-a-window and wallpaper switches
#include "runner/main/global_object_setup.h"
#include "runner/main/launch.h"        // Builtins_RegisterAll

#include "runner/value/function_registry.h"
#include "runner/value/runtime_error.h"
#include "runner/value/scripts.h"
#include "runner/value/variable_names.h"

namespace bw {
// Consoles (branch `frame`; the script value runtime has their stand-ins).
void MainConsole_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ErrorConsole_Write(const char* text);

}  // namespace bw

// Chunk readers of later subsystems (their owners in the comments).
using ChunkReaderFn = bool (*)(const uint8_t* body, uint32_t length, const uint8_t* image);
bool AnimCurves_LoadChunk(const uint8_t*, uint32_t, const uint8_t*);        // sequences
bool AudioGroups_LoadChunk(const uint8_t* body);                             // audio
bool AudioData_LoadChunk(const uint8_t* body, const uint8_t* image, int);   // audio
bool EmbeddedImages_LoadChunk(const uint8_t*, uint32_t, const uint8_t*);    // graphics
void Particles_CreateShapeTextures();                                        // drawing
bool Effects_LoadChunk(const uint8_t*, uint32_t, const uint8_t*);           // drawing
bool Fonts_LoadChunk(const uint8_t*, uint32_t, const uint8_t*);             // drawing
bool Objects_LoadChunk(const uint8_t*, uint32_t, const uint8_t*);           // instances
bool Paths_LoadChunk(const uint8_t*, uint32_t, const uint8_t*);             // instances
bool ParticleEmitters_LoadChunk(const uint8_t*, uint32_t, const uint8_t*);  // drawing
bool ParticleSystems_LoadChunk(const uint8_t*, uint32_t, const uint8_t*);   // drawing
bool Sequences_LoadChunk(const uint8_t*, uint32_t, const uint8_t*);         // sequences
bool Shaders_LoadChunk(const uint8_t*, uint32_t, const uint8_t*);           // drawing
bool Sounds_LoadChunk(const uint8_t* body);                                  // audio
bool Sprites_LoadChunk(const uint8_t*, uint32_t, const uint8_t*);           // sprites
bool TextureGroups_LoadChunk(const uint8_t*, uint32_t, const uint8_t*);     // graphics
bool Extensions_LoadChunk(const uint8_t*, uint32_t, const uint8_t*);        // io (extensions)
void Extensions_Initialise();                                                // io (extensions)

// Asset tables of later subsystems, emptied before a load.
void Sprites_Init();   // sprites
void Paths_Init();     // instances
void Fonts_Init();     // drawing
void Objects_Init();   // instances
void Paths_Free();     // instances
void Texture_CreateFallback();  // graphics
void Fonts_InitSdfShaders();    // drawing

struct TilesetAsset;
struct CRoom;
namespace bw {
class ChunkView;
// Graphics: creates the device for the window; the sprite textures; the TXTR chunk
// (Texture_CreateFromChunkData per page, then the TPAG page numbers).
bool GameData_CreateGraphicsDevice(int32_t width, int32_t height, uint32_t flags);
void GameData_InitSpriteTextures();
void Textures_LoadChecked(const ChunkView& c);
// Texture_CreateFromChunkData, returning the texture id; then the page's record: page number,
// group value, the extra word, and the size used while the texture has no bitmap yet.
int32_t Texture_CreatePage(const uint8_t* data, uint32_t length, bool flag);
void Texture_SetPageInfo(int32_t id, int32_t page, uint32_t group, uint32_t extra, int16_t width,
                         int16_t height);
void TextureGroups_FinishLoad();
void Tileset_CreateTexture(TilesetAsset& tileset);
// Message box (graphics/window).
void GameData_ShowMessage(const char* text);
// Debugging: operand bytes that follow an instruction of a data type.
uint32_t GameData_OperandSize(uint32_t dataType);
// Rooms and cameras: the camera registry emptied and the default camera made; the frame clock's
// rate; the GUI layer's display settings.
void GameData_ResetCameras();
void GameData_SetFrameRate(double fps);
void GameData_ResetGuiLayer();
// Window, drawing, main loop: settings the options chunk hands on.
void GameData_SetWindowColour(uint32_t colour);
void GameData_SetDrawColour(uint32_t colour);
void GameData_SetSleepMargin(int32_t ms);
// Script value runtime: whether the global object exists.
bool GameData_GlobalObjectExists();
}  // namespace bw
namespace bw {
// Preparation steps of other subsystems: Audio_Init then Input_Init; MainLoop_ResetTiming;
// Script_PrepareAll; Objects_Prepare; Sequences_Prepare; RenderStateManager::PushStates.
void Prepare_AudioAndInput();
void Prepare_ResetTiming();
bool Prepare_Scripts();
bool Prepare_Objects();
bool Prepare_Sequences();
void Prepare_PushRenderStates();
}  // namespace bw
