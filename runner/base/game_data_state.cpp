/*
 * Defines the one loader record and tests whether a pointer falls within its image.
 */
#include "runner/base/game_data_state.h"

GameDataState g_GameData;

bool bw::Wad_Contains(const void* pointer) {
  const auto* p = static_cast<const uint8_t*>(pointer);
  const uint8_t* image = g_GameData.image;
  return image != nullptr && p >= image && p < image + g_GameData.size;
}
