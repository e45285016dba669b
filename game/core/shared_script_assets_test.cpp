// The global code of the shared script assets: each publishes its functions as global functions
// under their own names when the game starts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/game_test_world.h"

namespace bw::game::shared_script_assets_test {

class SharedScriptAssets : public test::GameWorld {};

TEST_F(SharedScriptAssets, EachAssetPublishesItsFunctions) {
  const struct {
    const char* asset;
    std::vector<const char*> functions;
  } assets[] = {
      {"__String", {"String_Shuffle", "SplitStrToArray", "CSVToList", "ArrayToCSV", "SplitSentenceToArray"}},
      {"__Struct", {"__snap_deep_copy"}},
      {"__Map",
       {"Map_GenerateRoomSprite", "Map_Init", "Map_GetCoordinate_Small", "Map_UpdateExploredRooms", "Map_Clear"}},
      {"__Error", {"Error", "Error_Spawn"}},
      {"__Misc",
       {"AltTabCheck", "EncodeDataToBuffer", "RealToBool", "AngleCheck", "Array_Create2D", "Array_Create3D",
        "Surface_Clear", "Surface_ClearToColor", "dec_to_hex", "audio_play_sound_stopall", "InitPreviewCam"}},
  };
  for (const auto& a : assets) {
    ASSERT_TRUE(Load({a.asset}, nullptr, {"__snap_deep_copy"})) << a.asset;
    for (const char* name : a.functions) EXPECT_EQ(Global(name).Kind(), KIND_OBJECT) << a.asset << ": " << name;
    TearDown();
  }
}

}  // namespace bw::game::shared_script_assets_test
