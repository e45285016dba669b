// The walk's planning round the enemies that wake when the hero comes near (tests/support/
// game_walk.h): the ground it keeps his feet off reaches as far as each kind wakes, measured
// between his box (6 pixels to either side of his feet, 11 up, 1 down) and the enemy's, and his
// guard leaves be the ones his sword cannot harm yet.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/game_walk.h"
#include "tests/support/walk_hazards.h"

namespace bw::walk_planning_test {

using namespace test::walk;
using test::GameState;

// One enemy of `item` with the box 632..648 x 884..904, standing at (640, 904), in `state`.
GameState OneEnemy(const std::string& item, int state) {
  GameState s;
  s.values[item] = "640:904:" + std::to_string(state) + ":632:884:648:904";
  s.values[kZidovs == item ? kEyegores : kZidovs] = "none";
  s.values[kGuruBars] = "none";
  return s;
}

bool Fenced(const std::vector<Box>& fences, const Point& feet) {
  for (const Box& b : fences)
    if (b.Holds(feet)) return true;
  return false;
}

TEST(WalkPlanning, TheWakingGroundOfAShutEyegoreOrASleepingStatueReachesAsFarAsItWakes) {
  // The hero to the left of the enemy, `gap` pixels between his box's right edge and its left one,
  // level with it; and above it, `gap` pixels between his box's bottom and its top.
  const struct {
    std::string item;
    int state;
    double wakes;  // the gap within which it wakes; 0: it does not lie in wait
  } cases[] = {
      {kEyegores, 0, 30},  // its eye shut
      {kEyegores, 3, 0},   // walking at him already
      {kZidovs, 0, 24},    // asleep
      {kZidovs, 2, 0},     // hopping
  };
  for (const auto& c : cases) {
    const std::string what = c.item + " in state " + std::to_string(c.state);
    const GameState s = OneEnemy(c.item, c.state);
    const std::vector<Box> waking = SleepingStatues(s, true), body = SleepingStatues(s, false);
    for (double gap : {1.0, c.wakes - 1, c.wakes + 6}) {
      if (gap <= 0) continue;
      const bool wakes = gap <= c.wakes;
      EXPECT_EQ(Fenced(waking, {632 - gap - 6, 900}), wakes) << what << ", left, gap " << gap;
      EXPECT_EQ(Fenced(waking, {640, 884 - gap - 1}), wakes) << what << ", above, gap " << gap;
    }
    // Its body is fenced while it lies in wait, and its waking ground holds the body.
    EXPECT_EQ(Fenced(body, {640, 894}), c.wakes > 0) << what;
    EXPECT_EQ(Fenced(waking, {640, 894}), c.wakes > 0) << what;
  }
}

TEST(WalkPlanning, TheGuardLeavesBeAnEyegoreWhileItsEyeIsShut) {
  EXPECT_TRUE(LeftBe(OneEnemy(kEyegores, 0), {640, 904}));
  EXPECT_FALSE(LeftBe(OneEnemy(kEyegores, 3), {640, 904})) << "walking, it takes the sword's blows";
  EXPECT_FALSE(LeftBe(OneEnemy(kEyegores, 0), {700, 904})) << "another enemy";
}

}  // namespace bw::walk_planning_test

namespace bw::walk_planning_test {

// The hero at (400, 300) on the upper floor, walking right toward (600, 300), in a room with no
// hazard bar, statue or eyegore; `foe` "x:y" (or "none") one foe on `foeLevel`, `shot` one shot
// ("kind:x:y:vx:vy:enemy:level", or "none"), the wooden shield.
GameState Guarding(const std::string& foe, const std::string& foeLevel, const std::string& shot, bool invincible, int state,
                   const std::string& kind) {
  GameState s;
  s.values["oTavin.State"] = std::to_string(state);
  s.values["oTavin.x"] = "400";
  s.values["oTavin.y"] = "300";
  s.values["oTavin.FloorLevel"] = "1";
  s.values["oTavin.Facing"] = "4";
  s.values["oTavin.Invincible"] = invincible ? "true" : "false";
  s.values["global.Inventory.ItemData[41].Index"] = "0";
  s.values[kSwordLevel] = "0";
  s.values[kEnemyLevels] = foe == "none" ? "none" : foe + ":" + foeLevel;
  s.values[kEnemyKinds] = foe == "none" ? "none" : kind;
  s.values[kShots] = shot;
  for (const std::string& item : {kGuruBars, kZidovs, kEyegores}) s.values[item] = "none";
  return s;
}

TEST(WalkPlanning, TheGuardFacesShotsItsShieldTurnsAsideAndTurnsOnWhatChasesHim) {
  using K = GuardMove::Kind;
  const struct {
    const char* what;
    std::string foe, foeLevel, shot;
    bool invincible;
    int state;
    K kind;
    std::vector<int> keys;
    std::vector<Point> before = {};  // where the foe stood a step before
    int invincibleFor = 0;            // the steps his invincibility has left
    std::string foeKind = "118:3:false";  // the foe's kind, state and shock
    std::string room = "none";            // the room's box "x:y:w:h", when it is shown
    std::string level = "none";           // the level's index, when it is shown
    std::string bombs = "none";           // the bombs lying about, "x:y:z:state" each
    std::string walls = "none";           // the walls that stop him, as the state line shows them
    std::string lower = "none";           // the room's lower floor "x:y:w:h" in the room, him on that floor
  } cases[] = {
      {"a foe behind him within reach, on his line", "378:302", "1", "none", false, 2, K::kSwing, {kLeft}},
      {"a foe below him within reach", "404:322", "1", "none", false, 2, K::kSwing, {kDown}},
      {"a foe coming at him from behind, off his line", "375:320", "1", "none", false, 2, K::kStep, {kDown}, {{373, 322}}},
      {"a foe standing behind him, off his line", "375:320", "1", "none", false, 2, K::kWalkOn, {}, {{375, 320}}},
      {"a foe coming at him on his line, met with the sword held out", "365:300", "1", "none", false, 2, K::kHold, {kLeft}, {{363, 300}}},
      {"a foe coming at him on his line, further off", "358:300", "1", "none", false, 2, K::kStep, {kLeft}, {{356, 300}}},
      {"a foe his blow knocked back, close", "385:300", "1", "none", false, 2, K::kStep, {kRight}, {}, 0, "118:10:false"},
      {"a foe the clash pushed back, out of reach", "360:300", "1", "none", false, 2, K::kWalkOn, {}, {{358, 300}}, 0, "118:11:false"},
      {"invincible for a while yet, a foe within reach", "378:302", "1", "none", true, 2, K::kSwing, {kLeft}, {}, 60},
      {"invincible for a while yet, a foe on his line out of reach", "364:300", "1", "none", true, 2, K::kStep, {kLeft}, {}, 60},
      {"invincible for a while yet, a foe off his line", "380:320", "1", "none", true, 2, K::kStep, {kDown}, {}, 60},
      {"a foe coming at him ahead on his way, not yet within reach", "440:300", "1", "none", false, 2, K::kWalkOn, {}, {{442, 300}}},
      {"a foe too close to swing at, off his line", "384:283", "1", "none", false, 2, K::kStep, {kLeft, kDown}},
      {"a foe near, off his line, not yet touching him", "375:312", "1", "none", false, 2, K::kStep, {kDown, kRight}},
      // A foe above him whose body his box would meet under it: he steps back as he steps across.
      {"a foe above him, off his line, as near as its body reaches", "382:278", "1", "none", false, 2, K::kStep, {kLeft, kDown}},
      {"a foe above him, off his line, beyond its body's reach", "384:270", "1", "none", false, 2, K::kStep, {kLeft}, {{384, 268}}},
      {"a foe beside him, off his line, as near as its body reaches", "417:283", "1", "none", false, 2, K::kStep, {kUp, kLeft}},
      {"a foe beside him, off his line, beyond its body's reach but near enough to come on as he lines up", "420:283", "1", "none", false, 2, K::kStep, {kUp, kLeft}},
      {"a soldier walking at him as far off", "354:300", "1", "none", false, 2, K::kWalkOn, {}, {{353, 300}}, 0, "118:3:false"},
      {"a foe walking at him as his invincibility ends, close by", "380:300", "1", "none", true, 2, K::kStep, {kRight}, {{378, 300}}, 10, "118:3:false"},
      // In the doorway at the room's top a step back up would take him out of the room.
      {"a foe close below him as he stands in a top doorway", "400:318", "1", "none", true, 2, K::kSwing, {kDown}, {}, 10, "118:3:false", "200:262:400:300"},
      {"a foe close below him, off his line, as he stands in a top doorway", "389:313", "1", "none", false, 2, K::kStep, {kLeft}, {}, 0, "118:3:false", "200:262:400:300"},
      {"a mace soldier swinging below him as he stands in a top doorway", "400:340", "1", "none", false, 2, K::kStep, {kUp}, {}, 0, "119:7:false", "200:262:400:300"},
      {"a foe close below him well inside the room", "400:318", "1", "none", true, 2, K::kStep, {kUp}, {}, 10, "118:3:false", "200:200:400:300"},
      {"a tektite in its leap coming down near him", "380:290", "1", "none", false, 2, K::kStep, {kRight, kDown}, {}, 0, "122:5:false"},
      {"a tektite in its leap on his line, within reach", "378:300", "1", "none", false, 2, K::kStep, {kRight}, {}, 0, "122:5:false"},
      {"a tektite in its leap while he is invincible for a while yet", "378:300", "1", "none", true, 2, K::kSwing, {kLeft}, {}, 60, "122:5:false"},
      {"a tektite standing within reach, on his line", "378:300", "1", "none", false, 2, K::kSwing, {kLeft}, {}, 0, "122:2:false"},
      {"a tektite in its leap beyond his guard's ground", "350:300", "1", "none", false, 2, K::kWalkOn, {}, {}, 0, "122:5:false"},
      {"invincible for a while yet, a foe above him as near as its body reaches", "382:278", "1", "none", true, 2, K::kStep, {kLeft}, {}, 60},
      {"a foe ahead on his way, not yet within reach", "440:310", "1", "none", false, 2, K::kWalkOn, {}},
      {"a foe far behind him", "330:300", "1", "none", false, 2, K::kWalkOn, {}},
      {"a foe on the other floor level", "378:302", "0", "none", false, 2, K::kWalkOn, {}},
      {"a flier over both floor levels", "378:302", "2", "none", false, 2, K::kSwing, {kLeft}},
      {"invincible near its end, a foe close by", "390:306", "1", "none", true, 2, K::kStep, {kRight, kUp}},
      {"knocked back, the keys do nothing", "378:302", "1", "none", false, 3, K::kWalkOn, {}},
      {"a mace soldier swinging its ball and chain, beyond the sword", "350:300", "1", "none", false, 2, K::kStep, {kRight}, {}, 0, "119:7:false"},
      {"a mace soldier swinging, while he is invincible", "380:290", "1", "none", true, 2, K::kStep, {kRight, kDown}, {}, 60, "119:7:false"},
      {"a mace soldier swinging, its ball's reach beyond its chain's", "330:300", "1", "none", false, 2, K::kStep, {kRight}, {}, 0, "119:7:false"},
      {"a mace soldier swinging, out of its reach", "320:300", "1", "none", false, 2, K::kWalkOn, {}, {}, 0, "119:7:false"},
      {"a mace soldier walking at him, not yet within reach", "350:300", "1", "none", false, 2, K::kWalkOn, {}, {{348, 300}}, 0, "119:3:false"},
      {"a rock coming from the right", "none", "1", "269:440:294:-2:0:1:1", false, 1, K::kShield, {kRight}},
      {"a rock coming from above", "none", "1", "269:402:260:0:2:1:1", false, 2, K::kShield, {kUp}},
      {"a rock going away", "none", "1", "269:440:294:2:0:1:1", false, 2, K::kWalkOn, {}},
      {"a rock that passes well wide of him", "none", "1", "269:440:250:-2:0:1:1", false, 2, K::kWalkOn, {}},
      {"a shot the wooden shield cannot turn", "none", "1", "83:440:294:-2:0:1:1", false, 2, K::kWalkOn, {}},
      {"his own arrow", "none", "1", "15:440:294:-2:0:0:1", false, 2, K::kWalkOn, {}},
      {"a rock while he is invincible", "none", "1", "269:440:294:-2:0:1:1", true, 2, K::kWalkOn, {}},
      // On the last level an armed soldier's weapon reaches before it: as his invincibility ends he
      // keeps further from one than from a body.
      {"an armed soldier charging as his invincibility ends, on the last level", "364:300", "1", "none", true, 2, K::kStep, {kRight}, {}, 10, "118:4:false", "none", "12"},
      {"the same on a level before it", "364:300", "1", "none", true, 2, K::kWalkOn, {}, {}, 10, "118:4:false", "none", "9"},
      {"a worm as near as his invincibility ends, on the last level", "364:300", "1", "none", true, 2, K::kWalkOn, {}, {}, 10, "104:3:false", "none", "12"},
      // Facing right, a foe above him just beyond touching: his turn up would carry him into it.
      {"a foe above him his turn would meet, on the last level", "404:272", "1", "none", false, 2, K::kStep, {kLeft, kDown}, {}, 0, "92:2:false", "none", "12"},
      {"the same on a level before it", "404:272", "1", "none", false, 2, K::kSwing, {kUp}, {}, 0, "92:2:false", "none", "9"},
      {"a foe beside him just beyond touching, facing it, on the last level", "419:302", "1", "none", false, 2, K::kSwing, {kRight}, {}, 0, "92:2:false", "none", "12"},
      // Two gibdos from level 7 on about him (the other off to his lower left) he meets with the sword
      // held out where the nearer one's line and the held blade's meet, backing off along its line
      // while it is too near for his swing to come round.
      {"a strong gibdo coming down at him on his line, beyond its reach", "400:262:1/330:330", "1", "none", false, 2, K::kHold, {kUp}, {{400, 261}}, 0, "86:3:false/86:3:false", "none", "7"},
      {"a strong gibdo above him on his line, too near for his swing", "400:275:1/330:330", "1", "none", false, 2, K::kStep, {kDown}, {}, 0, "86:3:false/86:3:false", "none", "7"},
      {"a strong gibdo below him on his line, too near for his swing", "400:312:1/330:330", "1", "none", false, 2, K::kStep, {kUp}, {}, 0, "86:3:false/86:3:false", "none", "7"},
      {"a strong gibdo above him off his line", "410:270:1/330:330", "1", "none", false, 2, K::kStep, {kRight, kDown}, {}, 0, "86:3:false/86:3:false", "none", "7"},
      {"a strong gibdo off his line, further off", "410:258:1/330:330", "1", "none", false, 2, K::kStep, {kRight}, {}, 0, "86:3:false/86:3:false", "none", "7"},
      {"a strong gibdo coming at him from beside, in line with the blade held to that side", "430:296:1/330:330", "1", "none", false, 2, K::kHold, {kRight}, {{431, 296}}, 0, "86:3:false/86:3:false", "none", "7"},
      {"a strong gibdo standing beside him in line, within the blade's reach", "430:296:1/330:330", "1", "none", false, 2, K::kSwing, {kRight}, {}, 0, "86:3:false/86:3:false", "none", "7"},
      {"a strong gibdo standing beside him in line, beyond the blade's reach", "440:296:1/330:330", "1", "none", false, 2, K::kStep, {kRight}, {}, 0, "86:3:false/86:3:false", "none", "7"},
      {"a strong gibdo beside him, level with his feet, below the held blade", "430:302:1/330:330", "1", "none", false, 2, K::kStep, {kDown, kLeft}, {}, 0, "86:3:false/86:3:false", "none", "7"},
      {"a strong gibdo alone, too near for his swing", "400:275", "1", "none", false, 2, K::kSwing, {kUp}, {}, 0, "86:3:false", "none", "7"},
      {"a gibdo too near for his swing on a level before 7", "400:275", "1", "none", false, 2, K::kSwing, {kUp}, {}, 0, "86:3:false", "none", "6"},
      // On the last level a zarav's red bomb lying within its blast's reach of him he walks away
      // from first, the way that leaves him furthest from it a few steps on.
      {"a red bomb lying beside him, on the last level", "none", "1", "none", false, 2, K::kStep, {kLeft}, {}, 0, "118:3:false", "none", "12", "420:300:0:6"},
      {"a red bomb lying above him, as he walks", "none", "1", "none", false, 2, K::kStep, {kDown}, {}, 0, "118:3:false", "none", "12", "400:270:0:6"},
      {"a red bomb lying beside him, a foe within his reach on the other side", "378:302", "1", "none", false, 2, K::kStep, {kUp}, {}, 0, "118:3:false", "none", "12", "420:300:0:6"},
      {"a red bomb above him, a wall close below him", "none", "1", "none", false, 2, K::kStep, {kLeft}, {}, 0, "118:3:false", "none", "12", "400:270:0:6", "380:304:410:330:1:true"},
      {"a red bomb beside him, by the room's right doorway", "none", "1", "none", false, 2, K::kStep, {kUp}, {}, 0, "118:3:false", "200:200:220:200", "12", "380:300:0:6"},
      {"a red bomb in its flight over the floor beside him", "none", "1", "none", false, 2, K::kStep, {kLeft}, {}, 0, "118:3:false", "none", "12", "420:300:30:3"},
      {"a red bomb beyond its blast's reach of him", "none", "1", "none", false, 2, K::kWalkOn, {}, {}, 0, "118:3:false", "none", "12", "460:300:0:6"},
      {"a bomb beside him while invincible until it has gone off", "none", "1", "none", true, 2, K::kWalkOn, {}, {}, 70, "118:3:false", "none", "12", "420:300:0:6"},
      {"a bomb beside him as his invincibility ends", "none", "1", "none", true, 2, K::kStep, {kLeft}, {}, 20, "118:3:false", "none", "12", "420:300:0:6"},
      {"a bomb he carries", "none", "1", "none", false, 2, K::kWalkOn, {}, {}, 0, "118:3:false", "none", "12", "400:284:12:2"},
      {"a bomb lying beside him on a level before the last", "none", "1", "none", false, 2, K::kWalkOn, {}, {}, 0, "118:3:false", "none", "11", "420:300:0:6"},
      // A magician of the last level that shows itself, or casts, with him on its beam's line: he
      // steps off the line, away from its feet.
      {"a magician showing itself far off to his right, level with him", "520:304", "1", "none", false, 2, K::kStep, {kUp}, {}, 0, "124:1:false", "none", "12"},
      {"a magician casting far off above him, in line", "405:150", "1", "none", false, 2, K::kStep, {kLeft}, {}, 0, "124:7:false", "none", "12"},
      {"a magician casting, with him clear of its beam's line", "520:320", "1", "none", false, 2, K::kWalkOn, {}, {}, 0, "124:7:false", "none", "12"},
      {"a magician unseen, level with him", "520:304", "1", "none", false, 2, K::kWalkOn, {}, {}, 0, "124:0:false", "none", "12"},
      {"a magician casting level with him, on a level before the last", "520:304", "1", "none", false, 2, K::kWalkOn, {}, {}, 0, "124:7:false", "none", "11"},
      // In the lower channel of a split room of level 11 a blow's invincibility takes him on his
      // way past the foes about him; as it ends he keeps off them again, and the guard fights as
      // ever elsewhere.
      {"invincible for a while yet in a channel of level 11, a worm within reach", "378:302", "0", "none", true, 2, K::kWalkOn, {}, {}, 60, "104:3:false", "200:200:400:300", "11", "none", "none", "150:50:100:200"},
      {"the same as his invincibility ends", "378:302", "0", "none", true, 2, K::kStep, {kRight}, {}, 10, "104:3:false", "200:200:400:300", "11", "none", "none", "150:50:100:200"},
      {"the same on level 9", "378:302", "0", "none", true, 2, K::kSwing, {kLeft}, {}, 60, "104:3:false", "200:200:400:300", "9", "none", "none", "150:50:100:200"},
      {"the same off the lower floor's ground", "378:302", "0", "none", true, 2, K::kSwing, {kLeft}, {}, 60, "104:3:false", "200:200:400:300", "11", "none", "none", "0:0:50:50"},
  };
  for (const auto& c : cases) {
    GameState s = Guarding(c.foe, c.foeLevel, c.shot, c.invincible, c.state, c.foeKind);
    if (const std::vector<double> box = Numbers(c.room); box.size() == 4) {
      s.values["global.CurrentRoomX"] = std::to_string(box[0]), s.values["global.CurrentRoomY"] = std::to_string(box[1]);
      s.values["global.CurrentRoomW"] = std::to_string(box[2]), s.values["global.CurrentRoomH"] = std::to_string(box[3]);
    }
    if (c.level != "none") s.values["global.Level.Index"] = c.level;
    s.values["oBomb[x|y|z|State]"] = c.bombs;
    s.values[kWalls] = c.walls;
    if (const std::vector<std::string> f = Fields(c.lower); f.size() == 4) {
      s.values["oTavin.FloorLevel"] = "0";
      s.values["global.CurrentRoomIndex"] = "0";
      s.values[kLowerFloors] = "array(1)";
      const char* names[] = {"x", "y", "width", "height"};
      for (int i = 0; i < 4; ++i) s.values[kLowerFloors + "[*]." + names[i]] = f[size_t(i)];
    }
    const GuardMove m = GuardDecision(s, {600, 300}, true, c.before, c.invincibleFor);
    EXPECT_EQ(m.kind, c.kind) << c.what;
    if (m.kind == c.kind) {
      EXPECT_EQ(m.keys, c.keys) << c.what;
    }
  }
}

TEST(WalkPlanning, FromLevel9OnHeRunsThroughAnOpenDoorAtHandFromASoldierChargingOnHim) {
  // The hero at (400, 300), walking right toward (600, 300).
  const struct {
    const char* what;
    std::string foe, foeKind, level;
    Point doorway;
    bool runs;
    bool exit = false;  // the door is the level's exit
  } cases[] = {
      {"a soldier charging on him by a door", "401:297", "118:4:false", "9", {380, 300}, true},
      {"a soldier that has just seen him by a door", "420:300", "118:9:false", "10", {380, 300}, true},
      {"a soldier charging at him by a door, not yet on him", "440:300", "118:4:false", "9", {380, 300}, false},
      {"the same on a level before 9", "401:297", "118:4:false", "8", {380, 300}, false},
      {"a door further off", "401:297", "118:4:false", "9", {330, 300}, false},
      {"a soldier on its round", "401:297", "118:3:false", "9", {380, 300}, false},
      {"a charging soldier far off", "520:300", "118:4:false", "9", {380, 300}, false},
      {"a helmasaur charging on him by a door", "401:297", "91:3:false", "9", {380, 300}, false},
      // Through the exit door he runs only on the last level, whose soldiers strike hardest.
      {"a soldier charging on him by the exit door, on the last level", "401:297", "118:4:false", "12", {380, 300}, true, true},
      {"a soldier charging on him by the exit door, on a level before it", "401:297", "118:4:false", "11", {380, 300}, false, true},
  };
  for (const auto& c : cases) {
    GameState s = Guarding(c.foe, "1", "none", false, 2, c.foeKind);
    s.values["global.Level.Index"] = c.level;
    EXPECT_EQ(RunsForDoor(s, c.doorway, c.exit), c.runs) << c.what;
  }
}

}  // namespace bw::walk_planning_test

namespace bw::walk_planning_test {

// The hero's feet at (200, 200) (or `heroX` across), his box 12 by 15 above them, on the lower
// floor of a room at (0, 0), 512 by 352, walking right toward (300, 200). Across his way a block
// 16 pixels square slides up and down a track at 240..255 across, between walls that stop enemies
// above it (its top turns at 100) and below it (at 284); a wall on the upper floor and one that
// lets enemies through lie across the track too, and stop it not. `tops`: the block's top edge on
// the steps seen, one a step. With `corridor` walls above and below hold him to his line up to the
// track. `bubbles`: where a bubble stood on the steps seen (on his floor), on `level`.
struct BlockRoom {
  std::vector<double> tops;
  int blockLevel = 0;
  double heroX = 200;
  bool corridor = false;
  std::vector<Point> bubbles = {};
  const char* level = "8";
};

GameState BlockRoomState(const BlockRoom& room, size_t seen) {
  GameState s;
  s.step = int(seen) + 100;
  s.values["global.Level.Index"] = room.level;
  s.values["global.CurrentRoomIndex"] = "3";
  s.values["global.CurrentRoomX"] = "0";
  s.values["global.CurrentRoomY"] = "0";
  s.values["global.CurrentRoomW"] = "512";
  s.values["global.CurrentRoomH"] = "352";
  s.values["oTavin.x"] = std::to_string(room.heroX);
  s.values["oTavin.y"] = "200";
  s.values["oTavin.FloorLevel"] = "0";
  s.values[kHeroBox] = std::to_string(room.heroX - 6) + ":186:" + std::to_string(room.heroX + 5) + ":200";
  s.values[kWalls] = room.corridor ? "150:150:238:187:0:true/150:202:238:240:0:true" : "none";
  s.values[kEnemyWalls] = "240:84:255:99:0:true/240:300:255:315:2:true/240:130:255:135:1:true/240:250:255:260:0:false";
  const double top = room.tops[seen];
  s.values[kMovingBlocks] =
      "240:" + std::to_string(top) + ":255:" + std::to_string(top + 15) + ":" + std::to_string(room.blockLevel);
  if (!room.bubbles.empty()) {
    const Point b = room.bubbles[std::min(seen, room.bubbles.size() - 1)];
    s.values[kEnemyKinds] = std::to_string(kBubbleKind) + ":3:0";
    s.values[kEnemyLevels] = std::to_string(b.x) + ":" + std::to_string(b.y) + ":0";
  }
  return s;
}

// The watch, fed the room's lines one after another.
BlockWatch Watched(const BlockRoom& room) {
  BlockWatch watch;
  for (size_t i = 0; i < room.tops.size(); ++i) watch.See(BlockRoomState(room, i));
  return watch;
}

TEST(WalkPlanning, AWatchedBlockIsWhereItsMotionAndTheWallsAtItsTrackEndsTakeIt) {
  const struct {
    const char* what;
    std::vector<double> tops;
    std::vector<std::pair<int, double>> after;  // (steps on, its top edge then)
  } cases[] = {
      {"going down, far from the turn", {150, 152.5}, {{1, 155}, {20, 202.5}}},
      {"going down, turned back by the lower wall", {270, 272.5}, {{4, 282.5}, {6, 280.5}, {10, 270.5}}},
      {"going up, turned back by the upper wall", {110, 107.5}, {{3, 100}, {7, 110}}},
      {"seen once: where it stands", {150}, {{10, 150}}},
      {"held by the pause: it goes on as it went", {150, 152.5, 152.5}, {{2, 157.5}}},
      // Up to the upper wall and back down, it turns where it was seen to, short of the lower wall.
      {"seen turning at 200", {197.5, 200, 197.5}, {{4, 187.5}, {79, 200}, {83, 190}}},
  };
  for (const auto& c : cases) {
    const BlockWatch watch = Watched({c.tops});
    ASSERT_EQ(watch.Blocks().size(), 1u) << c.what;
    const MovingBlock& b = watch.Blocks()[0];
    for (const auto& [steps, top] : c.after) {
      const Box at = b.BoxAfter(steps);
      EXPECT_NEAR(at.top, top, 0.01) << c.what << ", " << steps << " steps on";
      EXPECT_NEAR(at.bottom, top + 15, 0.01) << c.what << ", " << steps << " steps on";
      EXPECT_EQ(at.left, 240) << c.what;
      EXPECT_EQ(at.right, 255) << c.what;
    }
  }
}

TEST(WalkPlanning, TheHeroCrossesABlocksTrackOnlyWhereTheBlockWillNotCome) {
  const struct {
    const char* what;
    BlockRoom room;
    std::vector<int> held, keys;
    bool coming;  // a block may meet him where he stands
  } cases[] = {
      {"coming down to where he would cross, in a corridor: he waits", {{140, 142.5}, 0, 200, true}, {kRight}, {}, false},
      {"coming down, in the open: he gets across above it once it is past", {{140, 142.5}}, {kRight}, {kRight, kUp}, false},
      {"coming up to where he would cross: he gets across above it", {{262.5, 260}}, {kRight}, {kRight, kUp}, false},
      {"coming down, past before he is there", {{150, 152.5}}, {kRight}, {kRight}, false},
      {"gone past, going down and away", {{215, 217.5}}, {kRight}, {kRight}, false},
      {"gone past, going up and away", {{175, 172.5}}, {kRight}, {kRight}, false},
      {"coming, on the upper floor", {{150, 152.5}, 1}, {kRight}, {kRight}, false},
      {"he stands on its track, it is coming: he steps off it, on his way", {{120, 122.5}, 0, 248}, {kRight}, {kRight}, true},
      {"he stands on its track, it is coming and he stands still: off it", {{120, 122.5}, 0, 248}, {}, {kRight}, true},
      {"he stands beside its track and waits", {{150, 152.5}}, {}, {}, false},
      // The block on the upper floor, out of his way; a bubble drifting down and left at him.
      {"a bubble drifting onto his way on level 11: he passes below it", {{150, 152.5}, 1, 200, false, {{240, 160}, {238.75, 161.25}}, "11"},
       {kRight}, {kRight, kDown}, true},
      {"the same bubble below level 11, where it hits for one heart: he walks on",
       {{150, 152.5}, 1, 200, false, {{240, 160}, {238.75, 161.25}}, "10"}, {kRight}, {kRight}, false},
      {"a bubble drifting away up and right", {{150, 152.5}, 1, 200, false, {{220, 180}, {221.25, 178.75}}, "11"}, {kRight},
       {kRight}, false},
      {"a bubble drifting onto where he stands", {{150, 152.5}, 1, 200, false, {{215, 180}, {213.75, 181.25}}, "11"}, {},
       {kLeft}, true},
  };
  for (const auto& c : cases) {
    const BlockWatch watch = Watched(c.room);
    const GameState s = BlockRoomState(c.room, c.room.tops.size() - 1);
    EXPECT_EQ(ClearOfBlocks(s, watch, c.held, 300, 200), c.keys) << c.what;
    EXPECT_EQ(BlockComing(s, watch), c.coming) << c.what;
  }
}

// The guard's other weapons: the hero at (400, 300) as in Guarding, the foes "x:y:level" joined
// by '/', each of `kind` in `foeState` (a soldier charges in 4), the sword at `sword`, his bags
// holding `bags` (item classes joined by '/'), `arrows` arrows and `bombs` bombs, on `level`.
TEST(WalkPlanning, TheGuardSpinsAtACrowdOrAComingSoldierAndShootsOrBombsWhatTheSwordDoesNot) {
  using K = ToolMove::Kind;
  const struct {
    const char* what;
    std::string foes;
    int kind = 118;
    int foeState = 4;
    double sword = 2;
    std::string bags = "44/41";
    int arrows = 0, bombs = 0;
    std::vector<Point> before = {};
    int invincibleFor = 0;
    bool unmoved = false;
    int heroState = 2;
    bool doorway = false;
    K move = K::kNone;
    int face = 0;
    int level = 9;
  } cases[] = {
      {"a soldier coming at him from afar, the sword charges", "320:300:1", 118, 4, 2, "44/41", 0, 0, {{318, 300}}, 0, false, 2, false, K::kSpin, kLeft},
      {"the same with the second sword, whose charge never fills", "320:300:1", 118, 4, 1, "44/41", 0, 0, {{318, 300}}},
      {"a soldier that keeps its place", "320:300:1", 118, 3, 2, "44/41", 0, 0, {{320, 300}}},
      {"a soldier coming at him on a slant, the sword charges", "340:260:1", 118, 4, 2, "44/41", 0, 0, {{338, 259}}},
      {"a soldier coming, too close to charge for", "380:300:1", 118, 4, 2, "44/41", 0, 0, {{378, 300}}},
      {"a soldier too close, a blow's invincibility covering the charge", "380:300:1", 118, 4, 2, "44/41", 0, 0, {}, 70, false, 2, false, K::kSpin, kLeft},
      {"two foes about him", "380:300:1/420:330:1", 104, 3, 2, "44/41", 0, 0, {}, 0, false, 2, false, K::kSpin, kLeft},
      {"two foes, one on the other floor level", "380:300:1/420:330:0", 104, 3, 2},
      {"a lone worm coming", "340:300:1", 104, 3, 2, "44/41", 0, 0, {{338, 300}}},
      {"a soldier his blow knocked back", "330:300:1", 118, 10, 2, "44/41", 0, 0, {{328, 300}}},
      {"a worm on his line beyond the sword, a bow and arrows", "300:302:1", 104, 3, 1, "44/41/7", 5, 0, {}, 0, false, 2, false, K::kArrow, kLeft},
      {"a worm below him beyond the sword", "401:380:1", 104, 3, 1, "44/41/7", 5, 0, {}, 0, false, 2, false, K::kArrow, kDown},
      {"the bow without arrows", "300:302:1", 104, 3, 1, "44/41/7", 0},
      {"arrows without the bow", "300:302:1", 104, 3, 1, "44/41/1", 5},
      {"a worm off his line", "300:314:1", 104, 3, 1, "44/41/7", 5},
      {"a worm within the sword's reach", "375:300:1", 104, 3, 1, "44/41/7", 5},
      {"a worm too far for the arrow", "230:300:1", 104, 3, 1, "44/41/7", 5},
      {"in a doorway, where the item key does nothing", "300:302:1", 104, 3, 1, "44/41/7", 5, 0, {}, 0, false, 2, true},
      {"a soldier charging at him, bombs in the bags", "340:300:1", 118, 4, 1, "44/41/5", 0, 2, {}, 0, false, 2, false, K::kLure, kLeft},
      {"a soldier coming at him from above, bombs in the bags", "402:240:1", 118, 3, 1, "44/41/5", 0, 2, {{402, 238}}, 0, false, 2, false, K::kLure, kUp},
      {"a mace soldier walking at him, bombs in the bags", "400:360:1", 119, 3, 1, "44/41/5", 0, 2, {{400, 362}}, 0, false, 2, false, K::kLure, kDown},
      {"a soldier charging too close to lay a bomb for", "372:300:1", 118, 4, 1, "44/41/5", 0, 2},
      {"a soldier charging from too far for the fuse", "300:300:1", 118, 4, 1, "44/41/5", 0, 2},
      {"a soldier charging, no bombs left", "340:300:1", 118, 4, 1, "44/41/5", 0, 0},
      {"a soldier charging on a level whose soldiers hit lightly", "340:300:1", 118, 4, 1, "44/41/5", 0, 2, {}, 0, false, 2, false, K::kNone, 0, 4},
      {"a soldier on patrol that keeps its place", "340:300:1", 118, 3, 1, "44/41/5", 0, 2, {{340, 300}}},
      {"a worm coming, bombs in the bags", "340:300:1", 104, 3, 1, "44/41/5", 0, 2, {{338, 300}}},
      {"a soldier charging, the sword charges and bombs in the bags", "340:300:1", 118, 4, 2, "44/41/5", 0, 2, {{338, 300}}, 0, false, 2, false, K::kSpin, kLeft},
      {"a foe his swings did not move, bombs in the bags", "424:300:1", 104, 3, 1, "44/41/5", 0, 3, {}, 0, true, 2, false, K::kBomb, kRight},
      {"the same without bombs", "424:300:1", 104, 3, 1, "44/41", 0, 0, {}, 0, true},
      {"knocked back himself, the keys do nothing", "380:300:1/420:330:1", 104, 3, 2, "44/41/7", 5, 3, {}, 0, true, 3},
      // On the last level an armed soldier on him strikes before the charge fills: no spin there
      // unless his invincibility covers the whole charge.
      {"two soldiers about him, one on him, on the last level", "380:300:1/420:330:1", 118, 4, 2, "44/41", 0, 0, {}, 0, false, 2, false, K::kNone, 0, 12},
      {"the same, a blow's invincibility covering the charge", "380:300:1/420:330:1", 118, 4, 2, "44/41", 0, 0, {}, 80, false, 2, false, K::kSpin, kLeft, 12},
      {"the same on a level before it", "380:300:1/420:330:1", 118, 4, 2, "44/41", 0, 0, {}, 0, false, 2, false, K::kSpin, kLeft, 9},
      {"two worms about him on the last level", "380:300:1/420:330:1", 104, 3, 2, "44/41", 0, 0, {}, 0, false, 2, false, K::kSpin, kLeft, 12},
      {"a soldier coming at him from afar on the last level", "320:300:1", 118, 4, 2, "44/41", 0, 0, {{318, 300}}, 0, false, 2, false, K::kSpin, kLeft, 12},
  };
  for (const auto& c : cases) {
    GameState s = Guarding("none", "1", "none", false, c.heroState, "none");
    s.values[kEnemyLevels] = c.foes;
    std::string kinds;
    for (size_t i = 0; i < Points(c.foes).size(); ++i)
      kinds += (i == 0 ? "" : "/") + std::to_string(c.kind) + ":" + std::to_string(c.foeState) + ":false";
    s.values[kEnemyKinds] = kinds;
    s.values[kSwordLevel] = std::to_string(c.sword);
    s.values[kBagItems[0]] = c.bags;
    s.values[ItemAmount(1) + "[0]"] = std::to_string(c.arrows);
    s.values[kBombCounts] = std::to_string(c.bombs);
    s.values[kInDoorway] = c.doorway ? "true" : "false";
    s.values["global.Level.Index"] = std::to_string(c.level);
    const Point unmoved = Points(c.foes)[0];
    const ToolMove m = ToolDecision(s, c.before, c.invincibleFor, c.unmoved ? &unmoved : nullptr);
    EXPECT_EQ(m.kind, c.move) << c.what;
    if (m.kind == c.move) {
      EXPECT_EQ(m.face, c.face) << c.what;
    }
  }
}

// The hero's inventory for the shopping's and the healing's choices, on level 5: five heart
// containers, `health` of them full, the first sword, no gloves, the wooden shield, the first
// tunic; his bags' 34 slots empty but for `carried` (class and kind of each, one of each, in the
// main bag's slots from the sixth on), the main bag's slots from the sixth on the first `locked`
// of them locked.
GameState Carrying(double health, const std::vector<std::pair<int, int>>& carried, int locked) {
  static const GameState base = [] {
    GameState s;
    s.values[ItemAmount(kContainers)] = "5";
    s.values[kSwordLevel] = "1";
    std::string indexes;
    for (int c = 0; c < 51; ++c)
      indexes += std::string(c ? "/" : "") + (c == kSwordClass ? "1" : c == 41 ? "0" : c == 46 ? "0" : "none");
    s.values["global.Inventory.ItemData[*].Index"] = indexes;
    s.values["global.Inventory.Bags[*].Slots"] = "array(6)/array(3)/array(1)/array(3)/array(6)/array(15)";
    return s;
  }();
  GameState s = base;
  s.values["global.Level.Index"] = "5";
  s.values[ItemAmount(kHealth)] = std::to_string(health);
  std::string classes, kinds, amounts, locks;
  for (int i = 0; i < 34; ++i) {
    const size_t at = size_t(i - (19 + 5));  // the main bag begins at slot 19
    const bool held = i >= 19 + 5 && at < carried.size();
    classes += std::string(i ? "/" : "") + (held ? std::to_string(carried[at].first) : "-1");
    kinds += std::string(i ? "/" : "") + (held ? std::to_string(carried[at].second) : "-1");
    amounts += std::string(i ? "/" : "") + (held ? "1" : "0");
  }
  for (int i = 0; i < 15; ++i) locks += std::string(i ? "/" : "") + (i >= 5 && i < 5 + locked ? "true" : "false");
  s.values[kBagItems[0]] = classes;
  s.values[kBagItems[1]] = kinds;
  s.values[kBagItems[2]] = amounts;
  s.values["global.Inventory.Bags[5].Slots[*].Locked"] = locks;
  return s;
}

// The same with `remedies` pops.
GameState Purse(double health, int remedies, int locked) {
  return Carrying(health, std::vector<std::pair<int, int>>(size_t(remedies), {35, 0}), locked);
}

TEST(WalkPlanning, TheCarefulHeroSpendsOnAHeartContainerFirstThenOnWhatHealsThenOnGear) {
  struct Offer {
    int itemClass, kind;
    double price;
  };
  constexpr int kPotion = 36, kFood = 13, kShield = 41, kTunic = 46, kFairy = 12, kNothing = -1;
  const struct {
    const char* what;
    double health;
    int remedies, locked;
    bool careful;
    Offer first, second;  // `first` worth more than `second`; with `second` of class kNothing, worth something
  } cases[] = {
      {"a heart container before a potion that fills every heart", 5, 0, 0, true, {kContainers, 0, 65}, {kPotion, 0, 50}},
      {"a heart container before a cheap meal", 5, 0, 0, true, {kContainers, 0, 100}, {kFood, 7, 10}},
      {"hurt, a heart container still before a potion", 2, 0, 0, true, {kContainers, 0, 85}, {kPotion, 0, 50}},
      {"a potion before a better shield", 5, 0, 0, true, {kPotion, 0, 50}, {kShield, 1, 45}},
      {"a potion before a better tunic", 5, 1, 0, true, {kPotion, 2, 60}, {kTunic, 1, 40}},
      {"a better sword before a better shield for its price", 5, 0, 0, true, {kSwordClass, 2, 70}, {kShield, 1, 70}},
      {"three things that heal carried: a better shield before a potion", 5, 3, 0, true, {kShield, 1, 60}, {kPotion, 0, 50}},
      {"milk heals no more than his five hearts: the potion that fills them, cheaper, first", 5, 0, 0, true, {kPotion, 0, 40},
       {kPotion, 4, 45}},
      {"a fairy is worth its hearts", 3, 0, 0, true, {kFairy, 0, 40}, {kNothing, 0, 0}},
      {"a heart container with every bag slot locked", 5, 0, 10, true, {kContainers, 0, 65}, {kNothing, 0, 0}},
      {"a potion with every bag slot locked is worth nothing", 5, 0, 10, true, {kContainers, 0, 65}, {kPotion, 0, 50}},
      {"the sword he holds is worth nothing", 5, 0, 0, true, {kPotion, 0, 50}, {kSwordClass, 1, 40}},
      {"a shield no better than his is worth nothing", 5, 0, 0, true, {kPotion, 0, 50}, {kShield, 0, 20}},
      {"a potion that heals nothing is worth nothing", 5, 0, 0, true, {kFood, 7, 10}, {kPotion, 1, 50}},
      {"a walk that is not careful buys only what heals", 5, 0, 0, false, {kPotion, 0, 50}, {kContainers, 0, 65}},
  };
  for (const auto& c : cases) {
    const GameState s = Purse(c.health, c.remedies, c.locked);
    const double first = OfferWorth(s, c.careful, c.first.itemClass, c.first.kind, c.first.price);
    EXPECT_GT(first, 0) << c.what;
    if (c.second.itemClass != kNothing) {
      EXPECT_GT(first, OfferWorth(s, c.careful, c.second.itemClass, c.second.kind, c.second.price)) << c.what;
    }
  }
  // What is worth nothing is worth exactly that: the shop passes it over.
  const GameState full = Purse(5, 0, 10);
  EXPECT_EQ(OfferWorth(full, true, kPotion, 0, 50), 0) << "no room in his bags";
  EXPECT_EQ(OfferWorth(Purse(5, 0, 0), true, kSwordClass, 1, 40), 0) << "the sword he holds";
  EXPECT_EQ(OfferWorth(Purse(5, 0, 0), false, kContainers, 0, 65), 0) << "not careful";
}

// His levels of the bow and the gloves (-1: none) and his plain arrows, over the purse above.
GameState Armed(double health, int remedies, int bow, int gloves, int arrows, int sword = 1) {
  GameState s = Purse(health, remedies, 0);
  std::vector<std::string> levels = Parts(s.Text("global.Inventory.ItemData[*].Index"));
  levels[kSwordClass] = std::to_string(sword);
  s.values[kSwordLevel] = std::to_string(sword);
  levels[kBowClass] = std::to_string(bow);
  levels[kGlovesClass] = std::to_string(gloves);
  std::string joined;
  for (const std::string& l : levels) joined += (joined.empty() ? "" : "/") + l;
  s.values["global.Inventory.ItemData[*].Index"] = joined;
  s.values[ItemAmount(kArrowsClass) + "[0]"] = std::to_string(arrows);
  return s;
}

TEST(WalkPlanning, TheCarefulHeroBuysABowAndAttackBeforeWhatHealsAndArrowsForHisBow) {
  struct Offer {
    int itemClass, kind;
    double price;
  };
  constexpr int kPotion = 36, kNothing = -1;
  const struct {
    const char* what;
    double health;
    int remedies, bow, gloves, arrows;
    Offer first, second;  // `first` worth more than `second`; with `second` of class kNothing, worth something
    int sword = 1;        // the purse's hero holds the second sword: two points of attack
  } cases[] = {
      {"arrows and no bow: a bow before a heart container at its price", 5, 0, -1, -1, 8, {kBowClass, 0, 110}, {kContainers, 0, 110}},
      {"arrows and no bow: a dear bow before a potion", 5, 0, -1, -1, 5, {kBowClass, 0, 155}, {kPotion, 0, 40}},
      {"low on hearts, a cheap heart container before a dear bow", 1, 0, -1, -1, 8, {kContainers, 0, 50}, {kBowClass, 0, 155}},
      {"no arrows to shoot: a potion before a bow", 5, 0, -1, -1, 2, {kPotion, 0, 50}, {kBowClass, 0, 70}},
      {"no arrows to shoot: a bow ranks with better gear, the cheaper first", 5, 3, -1, -1, 0, {kBowClass, 0, 70}, {kShieldClass, 1, 80}},
      {"a better sword before a potion", 5, 0, -1, -1, 0, {kSwordClass, 2, 70}, {kPotion, 0, 50}},
      {"a better sword before cheaper first gloves", 5, 0, -1, -1, 0, {kSwordClass, 2, 70}, {kGlovesClass, 0, 55}},
      {"gloves better than his first add attack: before a potion", 5, 0, -1, 0, 0, {kGlovesClass, 1, 80}, {kPotion, 0, 50}},
      {"the first gloves add only defence: a potion first", 5, 0, -1, -1, 0, {kPotion, 0, 50}, {kGlovesClass, 0, 55}},
      {"a heart container before a third point of attack", 5, 0, -1, -1, 0, {kContainers, 0, 90}, {kSwordClass, 2, 70}},
      {"the first sword alone: a second point of attack before a heart container", 5, 0, -1, -1, 0, {kSwordClass, 1, 90},
       {kContainers, 0, 65}, 0},
      {"the first sword alone: the cheaper point of attack first", 5, 0, -1, 0, 0, {kSwordClass, 1, 70},
       {kGlovesClass, 1, 90}, 0},
      {"the first sword and the second gloves: a heart container before a better sword", 5, 0, -1, 1, 0, {kContainers, 0, 90},
       {kSwordClass, 1, 70}, 0},
      {"few arrows for his bow: arrows before a potion", 5, 0, 0, -1, 2, {kArrowsClass, 0, 15}, {kPotion, 0, 40}},
      {"a better sword before arrows", 5, 0, 0, -1, 2, {kSwordClass, 2, 100}, {kArrowsClass, 0, 15}},
      {"no bow: arrows worth nothing", 5, 0, -1, -1, 2, {kPotion, 0, 50}, {kArrowsClass, 0, 15}},
      {"arrows enough for his bow: more worth nothing", 5, 0, 0, -1, 20, {kPotion, 0, 50}, {kArrowsClass, 0, 15}},
      {"a bow owned: another worth nothing", 5, 0, 0, -1, 5, {kPotion, 0, 50}, {kBowClass, 1, 90}},
      {"gloves no better than his worth nothing", 5, 3, -1, 1, 0, {kShieldClass, 1, 90}, {kGlovesClass, 1, 40}},
      {"a bow is worth something", 5, 3, -1, -1, 0, {kBowClass, 0, 130}, {kNothing, 0, 0}},
  };
  for (const auto& c : cases) {
    const GameState s = Armed(c.health, c.remedies, c.bow, c.gloves, c.arrows, c.sword);
    const double first = OfferWorth(s, true, c.first.itemClass, c.first.kind, c.first.price);
    EXPECT_GT(first, 0) << c.what;
    if (c.second.itemClass != kNothing) {
      EXPECT_GT(first, OfferWorth(s, true, c.second.itemClass, c.second.kind, c.second.price)) << c.what;
    }
  }
  // A bow takes a bag slot: with every free one locked the keeper would drop it at his feet.
  GameState locked = Armed(5, 0, -1, -1, 8);
  const std::string kLocks = "global.Inventory.Bags[5].Slots[*].Locked";
  locked.values[kLocks] = Purse(5, 0, 10).Text(kLocks);
  EXPECT_EQ(OfferWorth(locked, true, kBowClass, 0, 110), 0) << "a bow with no free slot";
}

TEST(WalkPlanning, HisGearReadsAsAttackAndDefencePointsAndHisBowAndArrows) {
  const struct {
    const char* what;
    int bow, gloves, arrows;
    double attack, defence;
    bool hasBow;
  } cases[] = {
      // The purse's hero holds the second sword, the first shield and the first tunic.
      {"no gloves, no bow", -1, -1, 0, 2, 1, false},
      {"the first gloves: defence, no attack", -1, 0, 3, 2, 2, false},
      {"the second gloves: a point of attack too", 0, 1, 7, 3, 2, true},
  };
  for (const auto& c : cases) {
    const GameState s = Armed(5, 0, c.bow, c.gloves, c.arrows);
    EXPECT_EQ(AttackPoints(s), c.attack) << c.what;
    EXPECT_EQ(DefencePoints(s), c.defence) << c.what;
    EXPECT_EQ(HasBow(s), c.hasBow) << c.what;
    EXPECT_EQ(ArrowsLeft(s), c.arrows) << c.what;
  }
  EXPECT_EQ(ArrowsLeft(GameState{}), 0) << "no arrows shown: none to shoot";
  EXPECT_FALSE(HasBow(GameState{})) << "no levels shown: no bow";
}

}  // namespace bw::walk_planning_test

namespace bw::walk_planning_test {

TEST(WalkPlanning, TheHurtHeroHealsByWhatHeNeedsAndBeforeABossByWhatWastesLeast) {
  // Level 5: a blow takes up to two and a half hearts. A pop heals three, a meal of kind 0 two,
  // the health potion every one of his five hearts.
  constexpr int kPop = 35, kFood = 13, kPotion = 36, kNone = -1;
  const std::pair<int, int> pop{kPop, 0}, meal{kFood, 0}, potion{kPotion, 0};
  const struct {
    const char* what;
    double health;
    std::vector<std::pair<int, int>> carried;
    bool urgent;
    int itemClass;
    // The curse on him: whether one is on, and its effect (kept after a curse is lifted).
    const char* cursed = "false";
    int curseEffect = 0;
  } cases[] = {
      {"a heart short, nothing heals so little: he keeps them", 4, {pop, potion}, false, kNone},
      {"a heart short before a boss: the pop, not the potion", 4, {potion, pop}, true, kPop},
      {"two hearts short: the meal that heals two", 3, {pop, meal, potion}, false, kFood},
      {"low, with a pop that heals what he misses", 2, {potion, pop}, false, kPop},
      {"low, with only a meal that heals little: the potion", 0.5, {meal, potion}, false, kPotion},
      {"every heart full", 5, {pop, potion}, true, kNone},
      {"nothing in his bags", 1, {}, true, kNone},
      {"cursed so that items heal nothing: his bags are refused", 1, {potion, pop}, true, kNone, "true", 2},
      {"cursed so that his health drains: the pop still heals", 2, {potion, pop}, false, kPop, "true", 5},
      {"the healing curse lifted: its effect number stays, and he heals", 2, {potion, pop}, false, kPop, "false", 2},
  };
  for (const auto& c : cases) {
    GameState s = Carrying(c.health, c.carried, 0);
    s.values["global.Cursed"] = c.cursed;
    s.values["global.CurseEffect"] = std::to_string(c.curseEffect);
    EXPECT_EQ(RemedyToTake(s, c.urgent).itemClass, c.itemClass) << c.what;
  }
}

TEST(WalkPlanning, HeIsLowOnHeartsWhenTheLevelsBlowsWouldFellHimAndSoLowInTheMineLooksForItsStore) {
  const struct {
    const char* what;
    const char* level;
    double health;
    bool low;
    bool toTheStore = false;  // he looks for the mine's store for what heals
    const char* rupees = "20";
    std::vector<std::pair<int, int>> carried = {};
  } cases[] = {
      {"the first levels' blows take up to a heart and a half", "2", 1.5, true},
      {"two hearts outlast them", "2", 2, false},
      {"from level 4 on, two and a half", "5", 2.5, true},
      {"from level 8 on, three and a half", "12", 3.5, true},
      {"four hearts outlast them", "12", 4, false},
      {"a fallen hero is past healing", "12", 0, false},
      {"low in the mine, nothing that heals in his bags, a can's price in his purse", "10", 2.75, true, true, "15"},
      {"in the mine with hearts enough", "10", 4, false, false},
      {"low in the mine with less than a can's price", "10", 2.75, true, false, "14"},
      {"low in the mine with a pop in his bags", "10", 2.75, true, false, "20", {{35, 0}}},
      {"low on a floor before it", "9", 2.75, true, false},
  };
  for (const auto& c : cases) {
    GameState s = Carrying(c.health, c.carried, 0);
    s.values["global.Level.Index"] = c.level;
    s.values[ItemAmount(40)] = c.rupees;
    EXPECT_EQ(LowOnHearts(s), c.low) << c.what;
    EXPECT_EQ(StoreForARemedy(s), c.toTheStore) << c.what;
  }
}

TEST(WalkPlanning, AtABossDoorHeKeepsHisBagsForAfterItUnlessLowOrTheBossIsTheLast) {
  // Level 5 as above: five hearts, low at two and a half.
  constexpr int kPop = 35, kPotion = 36, kNone = -1;
  const std::pair<int, int> pop{kPop, 0}, potion{kPotion, 0};
  const struct {
    const char* what;
    double health;
    std::vector<std::pair<int, int>> carried;
    bool last;
    int itemClass;
  } cases[] = {
      {"two hearts short: the boss's fall fills them", 3, {pop, potion}, false, kNone},
      {"a heart above low: still his bags kept", 3, {potion}, false, kNone},
      {"low: what heals what he misses", 2, {potion, pop}, false, kPop},
      {"low with only the potion", 1, {potion}, false, kPotion},
      {"the last boss, a heart short: what wastes least", 4, {potion, pop}, true, kPop},
      {"the last boss, two hearts short, only the potion", 3, {potion}, true, kPotion},
      {"the last boss, every heart full", 5, {pop}, true, kNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RemedyBeforeBoss(Carrying(c.health, c.carried, 0), c.last).itemClass, c.itemClass) << c.what;
}

TEST(WalkPlanning, NearAHazardBarTheGuardSwingsWhereHeStandsButTakesNoStep) {
  // A guru bar turning about (480, 300), 80 pixels before him, or one far off.
  using K = GuardMove::Kind;
  const struct {
    const char* what;
    std::string bar, foe;
    std::vector<Point> before;
    K kind;
  } cases[] = {
      {"a foe behind him within reach, on his line", "480:300:0:2:4", "378:302", {}, K::kSwing},
      {"a foe coming at him on his line, met with the swing alone", "480:300:0:2:4", "365:300", {{363, 300}}, K::kSwing},
      {"the same with the bar far off, met with the sword held out", "1000:300:0:2:4", "365:300", {{363, 300}}, K::kHold},
      {"a foe too close to swing at, off his line", "480:300:0:2:4", "384:283", {}, K::kWalkOn},
      {"the same with the bar far off", "1000:300:0:2:4", "384:283", {}, K::kStep},
  };
  for (const auto& c : cases) {
    GameState s = Guarding(c.foe, "1", "none", false, 2, "118:3:false");
    s.values[kGuruBars] = c.bar;
    EXPECT_EQ(GuardDecision(s, {600, 300}, true, c.before, 0).kind, c.kind) << c.what;
  }
}

TEST(WalkPlanning, TheHeroOutwalksAChargerFromBehindAndMeetsOneAheadOrOnHim) {
  // The hero at (400, 300) walking right toward (600, 300).
  const struct {
    const char* what;
    std::string foe, foeLevel, foeKind;
    int heroState, invincibleFor;
    bool walksOn;
    bool leftOpen = false;  // `invincibleFor` counts from a loss of health that left him open
  } cases[] = {
      {"an armed soldier charging from behind", "360:300", "1", "118:4:false", 2, 0, true},
      {"an armed soldier charging from behind and below", "380:340", "1", "118:4:false", 2, 0, true},
      {"an armed soldier that has just seen him, behind", "360:300", "1", "118:9:false", 2, 0, true},
      {"an armed soldier charging from behind, on him", "376:300", "1", "118:4:false", 2, 0, false},
      {"an armed soldier charging from ahead", "440:300", "1", "118:4:false", 2, 0, false},
      {"an armed soldier charging from ahead, while a blow's invincibility covers him", "440:300", "1", "118:4:false", 2, 60, true},
      {"an armed soldier charging from ahead, his invincibility nearly over", "440:300", "1", "118:4:false", 2, 10, false},
      {"an armed soldier charging from ahead, a loss of health that left him open", "440:300", "1", "118:4:false", 2, 60, false, true},
      {"an armed soldier patrolling behind him", "360:300", "1", "118:3:false", 2, 0, false},
      {"an armed soldier charging far behind", "250:300", "1", "118:4:false", 2, 0, false},
      {"an armed soldier charging on the other floor level", "360:300", "0", "118:4:false", 2, 0, false},
      {"a helmasaur charging from behind", "360:300", "1", "91:3:false", 2, 0, true},
      {"a gibdo coming from behind", "360:300", "1", "86:3:false", 2, 0, false},
      {"knocked back, the keys do nothing", "360:300", "1", "118:4:false", 3, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OutpacesCharger(Guarding(c.foe, c.foeLevel, "none", c.invincibleFor > 0 && !c.leftOpen, c.heroState, c.foeKind),
                              {600, 300}, c.invincibleFor),
              c.walksOn)
        << c.what;
}

}  // namespace bw::walk_planning_test

namespace bw::walk_planning_test {

TEST(WalkPlanning, TheShotAChargeEndsInMissesOnlyAHeroWhoCrossesItsLineFarEnoughOff) {
  // The boss's hand at (896, 944) on a floor from (700, 800) to (1100, 1000); the shot flies at
  // where his body (6 above his feet) is when it is fired, 6.5 pixels a step, and he walks on at
  // 1.5 along `heading`.
  const Box floor{700, 800, 1100, 1000};
  const Point hand{896, 944};
  const struct {
    const char* what;
    int fireIn;
    Point feet, heading;
    bool clear;  // the shot passes clear of him
  } cases[] = {
      {"no charge", -1, {818, 950}, {0, 0}, true},
      {"a charge that ends long after", 40, {818, 950}, {0, 0}, true},
      {"standing still", 5, {818, 950}, {0, 0}, false},
      {"crossing its line 80 pixels off", 1, {818, 950}, {0, -1}, false},
      {"crossing its line 130 pixels off", 1, {766, 950}, {0, -1}, true},
      {"crossing its line the other way", 1, {766, 930}, {0, 1}, true},
      {"crossing its line, fired ten steps on", 10, {766, 965}, {0, -1}, true},
      {"walking straight away along it", 1, {766, 950}, {-1, 0}, false},
      {"walking away on a slant", 1, {766, 950}, {-1, -1}, true},
      {"walking into the top wall, where he stands still", 1, {766, 803}, {0, -1}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(ShotRoom(hand, c.fireIn, c.feet, c.heading, floor) > 0, c.clear) << c.what;
}

TEST(WalkPlanning, APlaceWhereHisBoxWouldStandInTheWallsRoundTheFloorIsNoPlaceToWalkTo) {
  // A room 512 pixels square at (768, 768) whose lower floor (808..984 x 808..1240) is ringed by
  // a ledge 24 pixels thick, as the state shows its walls: the bottom ledge left of the Bottom
  // doorway (808..888 x 1216..1240), the left ledge below the Left doorway (808..832 x
  // 1160..1240), the Bottom doorway's blocker that lets him through (888..904, BlockTavin 0), a
  // block on the upper floor, the block of a pot in the corner (816..832 x 1216..1232) and a chest
  // out on the floor (880..896 x 1000..1016).
  GameState s;
  s.values[kWalls] =
      "808:1216:888:1240:0:1/808:1160:832:1240:0:1/888:1216:904:1240:0:0/840:1100:872:1124:1:1/816:1216:832:1232:0:1/"
      "880:1000:896:1016:0:1";
  const RoomLevels levels{{768, 768, 1280, 1280}, {{808, 808, 984, 1240}}, {}, {}};
  const std::vector<Box> fences = WallFences(s, 0);
  const struct {
    const char* where;
    Point feet;
    bool inside;
  } cases[] = {
      {"below the pot in the corner, in the bottom ledge", {824, 1244}, true},
      {"left of the pot, in the left ledge", {809, 1222}, true},
      {"in the open, clear of every ledge", {860, 1190}, false},
      {"his box on the bottom ledge's edge", {860, 1215}, false},
      {"his box two pixels into the left ledge", {836, 1190}, false},
      {"in the doorway, whose blocker lets him through", {896, 1236}, false},
      {"on the chest out on the floor, which he may touch from beside it", {888, 1008}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InsideOuterWall(FeetGround(levels, 0, {900, 1100}), fences, c.feet, 4), c.inside) << c.where;
  // On the upper floor the same walls round the room's 40-pixel walls: the lower floor's ledge is
  // not his walls there.
  EXPECT_FALSE(InsideOuterWall(FeetGround(levels, 1, {900, 1100}), WallFences(s, 1), {824, 1244}, 4));
}

TEST(WalkPlanning, HisWayKeepsHisFeetOffASpikeFloorAsTheKeysWalkIt) {
  // On level 11, a room 256 pixels square at (1280, 768), a spike floor at 1344..1376 x 944..960
  // (the walk keeps 3 pixels off it). The keys walk a leg on the slant until one axis is done, then straight:
  // a leg whose straight line just misses the floor's corner cuts across it.
  const Box spike{1344, 944, 1376, 960};
  const RoomLevels levels{{1280, 768, 1536, 1024}, {}, {}, {{spike.left - 3, spike.top - 3, spike.right + 3, spike.bottom + 3}}};
  const struct {
    const char* what;
    Point from, to;
  } cases[] = {
      {"from the bottom door up and left to the left door, past the floor's right corner", {1408, 981}, {1352, 902}},
      {"from below and left up and right, past its left corner", {1312, 981}, {1368, 902}},
  };
  for (const auto& c : cases) {
    GameState s;
    s.values["oTavin.x"] = std::to_string(c.from.x), s.values["oTavin.y"] = std::to_string(c.from.y);
    s.values["oTavin.FloorLevel"] = "0";
    s.values["global.Level.Index"] = "11";
    s.values[kWalls] = s.values[kGuruBars] = s.values[kZidovs] = s.values[kEyegores] = "none";
    std::vector<Point> way;
    ASSERT_TRUE(PlanWay(s, levels, c.to, true, &way)) << c.what;
    way.push_back(c.to);
    // His feet as the keys take them, 1.5 pixels a step on each axis held, to each corner in turn.
    Point feet = c.from;
    bool onSpikes = false;
    for (const Point& p : way)
      for (int t = 0; t < 400 && (std::abs(p.x - feet.x) > 2 || std::abs(p.y - feet.y) > 2); ++t) {
        if (std::abs(p.x - feet.x) > 2) feet.x += p.x < feet.x ? -1.5 : 1.5;
        if (std::abs(p.y - feet.y) > 2) feet.y += p.y < feet.y ? -1.5 : 1.5;
        onSpikes = onSpikes || spike.Holds(feet);
      }
    EXPECT_FALSE(onSpikes) << c.what;
    EXPECT_LE(std::hypot(feet.x - c.to.x, feet.y - c.to.y), 3) << c.what;
  }
}

}  // namespace bw::walk_planning_test
