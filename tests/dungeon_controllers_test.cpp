// End to end: the game on its own data file with the probe program
// (tests/programs/dungeon_probe_main.cpp), which plays the front end to the dungeon room as a new
// player does. The room's creation code makes the controllers in their order (the game controller's floor 0 adds its intro object), they run ten
// frames without a reported error, and the render object presents the frame itself: the floor
// shows through the opening iris around the hero and the rest of the game area is black.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "tests/support/dungeon_frame.h"
#include "tests/support/probe_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::dungeon_controllers_test {

namespace fs = std::filesystem;

using test::FindFile;

TEST(DungeonControllers, TheRoomsControllersStartInOrderAndTheRenderObjectPresentsTheFrame) {
  test::TemporarySaveHome saveHome;
  const std::string game = test::BuildProgramPath("data.win");

  test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
  test::ProcessRunner r(test::BuildProgramPath("brasswick_dungeonprobe"), {"-game", game});
  ASSERT_EQ(r.Finish(), 0) << r.Output();
  const std::string& out = r.Output();
  EXPECT_NE(out.find("probe saved frame 10"), std::string::npos) << out;

  // The input library's controller, which start-up made and which lives on from room to room, then
  // the room's: the render object first (it makes a depth drawer on each of the five object
  // layers), then music, HUD, hero (who makes his contact box), camera and, last, the game
  // controller, whose level build places the start room's castle door and the yards' bushes (which
  // hold the bombs for that door) before the intro starts.
  std::vector<std::string> order;
  for (size_t at = out.find("probe instance "); at != std::string::npos; at = out.find("probe instance ", at + 1))
  {
    const std::string name = out.substr(at + 15, out.find('\n', at) - at - 15);
    if (name != "oWall") order.push_back(name);  // the floor's walls, made by the level build
  }
  const std::vector<std::string> expected = {"input_controller_object", "oRender", "oDepthDrawObjs", "oDepthDrawObjs", "oDepthDrawObjs",
                                             "oDepthDrawObjs", "oDepthDrawObjs", "oMusic", "oHUD",
                                             "oTavin", "oTavin_HitBox", "oCamera", "oGame", "oCastleWallDoor",
                                             "oBush", "oBush", "oBush", "oBush", "oBush", "oBush", "oSign", "oIntro"};
  EXPECT_EQ(order, expected) << out;

  const fs::path saved = FindFile(saveHome.Path(), "frame.png");
  ASSERT_FALSE(saved.empty()) << out;
  CBitmap32 frame;
  ASSERT_TRUE(test::ReadSavedFrame(saved, &frame));
  if (const char* keep = std::getenv("BW_DUNGEON_KEEP")) fs::copy_file(saved, keep, fs::copy_options::overwrite_existing);
  // The window is as large as the headless display allows (the game asks for 1600 x 900).
  ASSERT_GE(frame.width, 1000);
  ASSERT_GE(frame.height, 700);
  // The hero stands at game pixel (128, 120) of a view at (0, 0): the iris is centred 1 pixel
  // left of and 8 above him, at game pixel (127, 112).
  const test::DungeonFrame at{frame};
  EXPECT_NE(at.Game(127, 112), 0u) << "inside the iris: the floor";
  EXPECT_EQ(at.Game(3, 2), 0u) << "the game area outside the iris is masked";
  EXPECT_EQ(at.Hud(-399, 150), 0u) << "left of the game area: the HUD strip's margin, where nothing draws";
}

}  // namespace bw::dungeon_controllers_test
