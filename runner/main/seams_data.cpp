// Stand-ins for routines of other subsystems that are not in this tree yet (see seams_data.h).
// Chunk readers of later subsystems note the chunk they pass over; table operations do nothing.

#include "runner/main/seams_data.h"

#include <cstdio>
#include <cstring>

#include "runner/main/game_data_view.h"
#include "runner/room/cameras_standin.h"

namespace bw::seams_data_detail {
bool PassOver(const char* tag) {
  bw::MainConsole_Printf("Chunk %s has no reader in this build yet\n", tag);
  return true;
}
}  // namespace bw::seams_data_detail

namespace bw {
bool GameData_CreateGraphicsDevice(int32_t, int32_t, uint32_t) { return true; }
void GameData_InitSpriteTextures() {}
int32_t Texture_CreatePage(const uint8_t*, uint32_t, bool) {
  // Until the graphics device makes textures, ids count up in creation order from 1000, apart
  // from any page number, so that a page left unrenumbered shows.
  static int32_t next = 1000;
  return next++;
}
void Texture_SetPageInfo(int32_t, int32_t, uint32_t, uint32_t, int16_t, int16_t) {}
void TextureGroups_FinishLoad() {}
void Tileset_CreateTexture(TilesetAsset&) {}
void GameData_ShowMessage(const char* text) { std::fprintf(stderr, "%s\n", text); }
uint32_t GameData_OperandSize(uint32_t dataType) {
  // Operand bytes by data type: double and 64-bit integer 8; float, int, bool, variable and
  // string 4; none for the others.
  switch (dataType & 0xF) {
    case 0: case 3: return 8;
    case 1: case 2: case 4: case 5: case 6: return 4;
    default: return 0;
  }
}
void GameData_ResetCameras() { CameraRegistry_ResetForLoad(); }
void GameData_ResetGuiLayer() {}
void GameData_SetDrawColour(uint32_t) {}
void GameData_SetSleepMargin(int32_t) {}
bool GameData_GlobalObjectExists() { return false; }
void Prepare_AudioAndInput() {}
bool Prepare_Objects() { return true; }
bool Prepare_Sequences() { return true; }
void Prepare_PushRenderStates() {}
}  // namespace bw

bool AnimCurves_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) { return bw::seams_data_detail::PassOver("ACRV"); }
bool AudioGroups_LoadChunk(const uint8_t*) { return bw::seams_data_detail::PassOver("AGRP"); }
bool AudioData_LoadChunk(const uint8_t*, const uint8_t*, int) { return bw::seams_data_detail::PassOver("AUDO"); }
bool EmbeddedImages_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) { return bw::seams_data_detail::PassOver("EMBI"); }
void Particles_CreateShapeTextures() {}
bool Effects_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) { return bw::seams_data_detail::PassOver("FEDS"); }
bool Fonts_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) { return bw::seams_data_detail::PassOver("FONT"); }
bool Objects_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) { return bw::seams_data_detail::PassOver("OBJT"); }
bool Paths_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) { return bw::seams_data_detail::PassOver("PATH"); }
bool ParticleEmitters_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) { return bw::seams_data_detail::PassOver("PSEM"); }
bool ParticleSystems_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) { return bw::seams_data_detail::PassOver("PSYS"); }
bool Sequences_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) { return bw::seams_data_detail::PassOver("SEQN"); }
bool Shaders_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) { return bw::seams_data_detail::PassOver("SHDR"); }
bool Sounds_LoadChunk(const uint8_t*) { return bw::seams_data_detail::PassOver("SOND"); }
bool Sprites_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) { return bw::seams_data_detail::PassOver("SPRT"); }
bool TextureGroups_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) { return bw::seams_data_detail::PassOver("TGIN"); }
bool Extensions_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) { return bw::seams_data_detail::PassOver("EXTN"); }
void Extensions_Initialise() {}
void Objects_Init() {}
void Texture_CreateFallback() {}
void Fonts_InitSdfShaders() {}
