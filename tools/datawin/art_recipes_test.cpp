// The recipe table and the drawings it chooses: names read as words pick a family, a facing and a
// pose; figures show their facing and pose; no two body plans, icons or allotted looks are alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tools/datawin/art_canvas.h"
#include "tools/datawin/art_recipes.h"
#include "tools/datawin/icon_art.h"

namespace bw::datawin::art {
namespace {

// The opaque pixels of a picture as a string of 0 and 1: its silhouette.
std::string Silhouette(const CBitmap32& p) {
  std::string s;
  for (uint32_t c : p.pixels) s += (c >> 24) != 0 ? '1' : '0';
  return s;
}

int InkAt(const CBitmap32& p, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += At(p, x, y) == kInk;
  return n;
}

TEST(ArtRecipes, NamesChooseTheFamilyFacingAndPoseTheirWordsSay) {
  const ArtRecipes recipes({"sEnemy_Keese_Flying", "sEnemy_Keese_Standing", "sVillager_King_Down", "sBoss_Vorn_Attack_Left"});
  struct Case {
    const char* name;
    RecipeKind kind;
    const char* family;
    Facing facing;
    Pose pose;
  } cases[] = {
      {"sEnemy_Keese_Flying", RecipeKind::Creature, "species Keese", Facing::Down, Pose::Walk},
      {"sEnemy_Keese_Standing", RecipeKind::Creature, "species Keese", Facing::Down, Pose::Stand},
      {"sEnemy_Soldier_Walk_Left", RecipeKind::Creature, "species Soldier", Facing::Left, Pose::Walk},
      {"sBoss_Vorn_Attack_Left", RecipeKind::Creature, "boss Vorn", Facing::Left, Pose::Attack},
      {"sSorvane_Down", RecipeKind::Creature, "boss Sorvane", Facing::Down, Pose::Stand},
      {"sSorvane_DownLeft", RecipeKind::Creature, "boss Sorvane", Facing::Left, Pose::Stand},
      {"sSorvane_Destroyed", RecipeKind::Creature, "boss Sorvane", Facing::Down, Pose::Die},
      {"sSorvane_Bag", RecipeKind::Icon, "icon bag", Facing::Down, Pose::Stand},  // its things, not the boss
      {"sEnding_Crystal", RecipeKind::Icon, "icon orb crystal", Facing::Down, Pose::Stand},
      {"sEnemy_Vezud_Bomb", RecipeKind::Icon, "icon bomb", Facing::Down, Pose::Stand},  // its shot, not the species
      {"sVillager_King_Down", RecipeKind::Person, "person Villager_King", Facing::Down, Pose::Stand},
      {"sZedazid_Hero_Death", RecipeKind::Person, "person Zedazid_Hero", Facing::Down, Pose::Die},
      {"sNPC_OldLady", RecipeKind::Person, "person NPC_OldLady", Facing::Down, Pose::Abed},
      {"sTMNT_Mic_Down", RecipeKind::Person, "person TMNT_Mic", Facing::Down, Pose::Stand},
      {"sItem_Potion", RecipeKind::Icon, "icon potion", Facing::Down, Pose::Stand},
      {"sItem_BagSlot", RecipeKind::Icon, "icon bag", Facing::Down, Pose::Stand},
      {"sRod_Fire_Up", RecipeKind::Pointed, "rod fire", Facing::Up, Pose::Stand},
      {"sSoldierWeapon_Spear_Right", RecipeKind::Pointed, "soldier weapon spear", Facing::Right, Pose::Stand},
      {"sSword2", RecipeKind::Sword, "sword swing 2", Facing::Down, Pose::Stand},
      {"sSword0_Shock", RecipeKind::Sword, "sword swing 0 shock", Facing::Down, Pose::Stand},
      {"sDialogueBox", RecipeKind::Panel, "panel dialogue", Facing::Down, Pose::Stand},
      {"sGameOver", RecipeKind::Panel, "panel banner GAME OVER", Facing::Down, Pose::Stand},
      {"sHUD_Heart", RecipeKind::Icon, "icon heart", Facing::Down, Pose::Stand},
      {"sDoor_H", RecipeKind::Icon, "icon door", Facing::Down, Pose::Stand},
      {"sprite17", RecipeKind::Box, "box sprite17", Facing::Down, Pose::Stand},
      {"sFurniture_Bed", RecipeKind::Furniture, "furniture bed", Facing::Down, Pose::Stand},
      {"sFurniture_PotionCounter", RecipeKind::Furniture, "furniture potion counter", Facing::Down, Pose::Stand},
      {"sChessTable", RecipeKind::Furniture, "furniture chess table", Facing::Down, Pose::Stand},
      {"sFurniture_ShopCounter", RecipeKind::Furniture, "furniture shop counter", Facing::Down, Pose::Stand},
  };
  for (const Case& c : cases) {
    const SpriteRecipe r = recipes.Choose(c.name);
    EXPECT_EQ(int(r.kind), int(c.kind)) << c.name;
    EXPECT_EQ(r.family, c.family) << c.name;
    EXPECT_EQ(int(r.facing), int(c.facing)) << c.name;
    EXPECT_EQ(int(r.pose), int(c.pose)) << c.name;
  }
}

TEST(ArtRecipes, SpeciesAndPeopleAddedLaterGetLooksOfTheirOwn) {
  // Far more species than body plans, as the enemy and boss lists grow: every one keeps a
  // silhouette and colour no other has, whatever order the names come in.
  std::vector<std::string> names;
  for (int i = 0; i < 90; ++i) names.push_back("sEnemy_Kind" + std::to_string(i * 7919 % 1000) + "_Walk_Down");
  for (int i = 0; i < 12; ++i) names.push_back("sBoss_Great" + std::to_string(i) + "_Left");
  for (int i = 0; i < 40; ++i) names.push_back("sVillager_Person" + std::to_string(i) + "_Down");
  const ArtRecipes recipes(names);
  std::set<std::pair<int32_t, uint32_t>> looks;
  std::set<std::string> families;
  for (const std::string& n : names) {
    const SpriteRecipe r = recipes.Choose(n);
    if (!families.insert(r.family).second) continue;
    const int32_t silhouette = r.kind == RecipeKind::Person ? 100 + r.shape : r.shape;
    EXPECT_TRUE(looks.insert({silhouette, r.colour}).second) << n << " shares a look";
  }
  EXPECT_EQ(families.size(), 90u + 12u + 40u);
}

TEST(ArtRecipes, TheFinalBossGetsALookOfItsOwnAndLeavesTheOthersTheirs) {
  std::vector<std::string> names;
  for (int i = 0; i < 90; ++i) names.push_back("sEnemy_Kind" + std::to_string(i) + "_Walk_Down");
  for (int i = 0; i < 12; ++i) names.push_back("sBoss_Great" + std::to_string(i) + "_Left");
  // Knights enough to take every colour of the knight's body, the final boss's too.
  for (int i = 0; i < 12; ++i) names.push_back("sEnemy_Knight" + std::to_string(i) + "_Walk_Down");
  const ArtRecipes without(names);
  std::vector<std::string> with = names;
  with.insert(with.begin(), {"sSorvane_Down", "sSorvane_Destroyed"});
  const ArtRecipes recipes(with);
  const SpriteRecipe boss = recipes.Choose("sSorvane_Down");
  for (const std::string& n : names) {
    const SpriteRecipe before = without.Choose(n), after = recipes.Choose(n);
    EXPECT_TRUE(before.shape == after.shape && before.colour == after.colour) << n << " changed its look";
    EXPECT_FALSE(after.shape == boss.shape && after.colour == boss.colour) << n << " looks like the final boss";
  }
}

TEST(FigureArt, APersonShowsWhichWayHeFacesAndPosesDiffer) {
  const PersonLook look = ArtRecipes::HeroLook(0);
  auto draw = [&](Facing f, Pose p, int step, int steps = 4) {
    CBitmap32 c(16, 24);
    DrawPerson(c, 0, 0, 16, 24, look, f, p, step, steps);
    return c;
  };
  // Eyes: two seen from the front, none from behind, one on the side faced.
  const int headTop = 1, headH = 10;
  EXPECT_EQ(InkAt(draw(Facing::Down, Pose::Stand, 0), 0, headTop, 16, headH), 2);
  EXPECT_EQ(InkAt(draw(Facing::Up, Pose::Stand, 0), 0, headTop, 16, headH), 0);
  EXPECT_EQ(InkAt(draw(Facing::Left, Pose::Stand, 0), 0, headTop, 8, headH), 1);
  EXPECT_EQ(InkAt(draw(Facing::Right, Pose::Stand, 0), 8, headTop, 8, headH), 1);
  // The walk's frames differ from each other; each pose differs from standing.
  std::set<std::vector<uint32_t>> walk;
  for (int s = 0; s < 4; ++s) walk.insert(draw(Facing::Down, Pose::Walk, s).pixels);
  EXPECT_GE(walk.size(), 3u);
  const auto stand = draw(Facing::Right, Pose::Stand, 0).pixels;
  for (Pose p : {Pose::Walk, Pose::Attack, Pose::Hold, Pose::Hurt, Pose::Die})
    EXPECT_NE(draw(Facing::Right, p, 1).pixels, stand) << int(p);
  // Lying dead, the figure is wider than it is tall: nothing is left in its top half.
  EXPECT_EQ(Silhouette(draw(Facing::Down, Pose::Die, 3)).substr(0, 16 * 10).find('1'), std::string::npos);
  // Abed, she fills her box from the pillow down, her eyes shut, open, open and speaking; the
  // fourth frame is the first all grey, laid over her as she turns grey.
  std::vector<std::vector<uint32_t>> abed;
  for (int s = 0; s < 4; ++s) abed.push_back(draw(Facing::Down, Pose::Abed, s).pixels);
  const std::string lying = Silhouette(draw(Facing::Down, Pose::Abed, 0));
  EXPECT_NE(lying.substr(0, 16).find('1'), std::string::npos) << "the pillow at the top";
  EXPECT_NE(lying.substr(16 * 22, 16).find('1'), std::string::npos) << "the blanket to the foot";
  EXPECT_EQ(std::set<std::vector<uint32_t>>(abed.begin(), abed.end()).size(), 4u);
  EXPECT_EQ(Silhouette(draw(Facing::Down, Pose::Abed, 3)), Silhouette(draw(Facing::Down, Pose::Abed, 0)));
  for (uint32_t px : abed[3]) {
    if ((px >> 24) != 0) {
      EXPECT_TRUE(((px >> 16) & 255) == (px & 255) && ((px >> 8) & 255) == (px & 255)) << std::hex << px;
    }
  }
  EXPECT_EQ(InkAt(draw(Facing::Down, Pose::Abed, 1), 0, 0, 16, 10),
            InkAt(draw(Facing::Down, Pose::Abed, 0), 0, 0, 16, 10) + 2);
}

TEST(FigureArt, EveryBodyPlanHasASilhouetteOfItsOwn) {
  std::set<std::string> seen;
  for (int k = 0; k < int(BodyPlan::Count); ++k) {
    CBitmap32 p(16, 16);
    DrawCreature(p, BodyPlan(k), Rgb(200, 80, 80), Facing::Down, Pose::Stand, 0, 2);
    const std::string shape = Silhouette(p);
    EXPECT_TRUE(seen.insert(shape).second) << BodyPlanName(BodyPlan(k));
    EXPECT_GT(std::count(shape.begin(), shape.end(), '1'), 30) << BodyPlanName(BodyPlan(k));
  }
}

TEST(IconArt, EveryIconDiffersAndEverySwordFrameIsTheWholeBladePointingUp) {
  std::set<std::vector<uint32_t>> seen;
  for (int k = 0; k < int(Icon::Count); ++k) {
    CBitmap32 p(16, 16);
    DrawIcon(p, Icon(k), Rgb(120, 160, 220), 0, 1);
    EXPECT_TRUE(seen.insert(p.pixels).second) << IconName(Icon(k));
  }
  // The poses turn the sprite, so each frame holds the sword upright: the blade runs up the
  // middle columns from the guard to the top row, nothing of it lies to a side, and the grip
  // ends on the bottom row where the origin holds it.
  std::set<std::vector<uint32_t>> frames;
  for (int frame = 0; frame < 4; ++frame) {
    CBitmap32 p(8, 16);
    DrawSword(p, Rgb(200, 210, 230), frame, 4);
    frames.insert(p.pixels);
    for (int y = 0; y < 16; ++y) {
      EXPECT_NE(At(p, 3, y) >> 24, 0u) << "frame " << frame << " row " << y;
      if (y == 12) continue;  // the crossguard
      for (int x : {0, 1, 6, 7}) EXPECT_EQ(At(p, x, y) >> 24, 0u) << "frame " << frame << " at " << x << ", " << y;
    }
  }
  EXPECT_EQ(frames.size(), 4u);
}

// The chess board draws a square's code c (1 pawn, 2 rook, 3 knight, 4 bishop, 5 queen, 6 king;
// the player's positive, the engine's negative) as frame c + 6 of its pieces.
TEST(IconArt, ChessPiecesLieAtTheirCodesFramesTheSidesApartByColour) {
  const auto frame = [](int code) {
    CBitmap32 p(16, 16);
    DrawIcon(p, Icon::Chess, Rgb(120, 160, 220), code + 6, 13);
    return p;
  };
  const auto colours = [](const CBitmap32& p) {
    std::set<uint32_t> c;
    for (uint32_t v : p.pixels)
      if ((v >> 24) != 0) c.insert(v);
    return c;
  };
  EXPECT_EQ(Silhouette(frame(0)).find('1'), std::string::npos) << "the empty square is blank";
  std::set<std::string> shapes;
  for (int piece = 1; piece <= 6; ++piece) {
    const CBitmap32 mine = frame(piece), theirs = frame(-piece);
    EXPECT_EQ(Silhouette(mine), Silhouette(theirs)) << piece;
    EXPECT_TRUE(shapes.insert(Silhouette(mine)).second) << piece;
    EXPECT_TRUE(colours(mine).count(Rgb(240, 235, 220))) << piece;
    EXPECT_FALSE(colours(mine).count(Rgb(50, 45, 55))) << piece;
    EXPECT_TRUE(colours(theirs).count(Rgb(50, 45, 55))) << piece;
    EXPECT_FALSE(colours(theirs).count(Rgb(240, 235, 220))) << piece;
  }
}

// Things a player tells apart by their shape: the money from the gems, the foods whose names
// say what they look like from the plain round food, and from each other.
TEST(IconArt, RupeesGemsAndTheNamedFoodsHaveShapesOfTheirOwn) {
  const ArtRecipes recipes({});
  const auto shape = [&](const char* name, int frame, int frames) {
    CBitmap32 p;
    std::string error;
    EXPECT_TRUE(DrawRecipe(recipes.Choose(name), 16, 16, 0, frame, frames, &p, &error)) << error;
    return Silhouette(p);
  };
  EXPECT_NE(shape("sItem_Rupee", 0, 6), shape("sItem_Gem", 0, 10));
  // Apple 7, Orange 8, Egg 18, Milk 20, Cheese 24, Drumstick 25, Ham 47.
  std::set<std::string> foods;
  for (int food : {7, 18, 20, 24, 25, 47}) EXPECT_TRUE(foods.insert(shape("sItem_Food", food, 52)).second) << food;
  EXPECT_EQ(shape("sItem_Food", 8, 52), shape("sItem_Food", 7, 52)) << "the plain round fruits share one shape";
}

// The HUD's dungeon-progress column sets some marks 10 pixels below others: each of the four
// marks keeps to the top 10 rows of its 16-pixel picture, so none covers its neighbour, and the
// marks of different kinds differ.
TEST(IconArt, TheDungeonColumnsMarksFitTheirTenPixelRows) {
  const ArtRecipes recipes({});
  std::set<std::string> marks;
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    CBitmap32 p;
    std::string error;
    ASSERT_TRUE(DrawRecipe(recipes.Choose("sHUD_DungeonIcon"), 16, 16, 0, frame, 4, &p, &error)) << error;
    const std::string s = Silhouette(p);
    EXPECT_NE(s.find('1'), std::string::npos) << "an empty mark";
    EXPECT_EQ(s.find('1', 16 * 10), std::string::npos) << "ink below the tenth row";
    marks.insert(s);
  }
  EXPECT_EQ(marks.size(), 3u) << "the star, the gate (twice, in two stones) and the tent";
}

// What the game draws into a panel stays visible: the chosen character inside the frame drawn over
// him, and the credits' scrolling lines inside their box, which writes no words of its own there.
TEST(PanelArt, PanelsThatOthersDrawIntoStayPlainInside) {
  const ArtRecipes recipes({});
  const struct {
    const char* name;
    int w, h;
    int x0, y0, x1, y1;  // the inside, right and bottom excluded
    bool clear;          // nothing drawn there at all, else one colour
  } cases[] = {
      // The 16 x 24 icon lies 3 pixels right of and 2 below the frame's corner.
      {"sMenuCharacterFrame", 22, 28, 3, 2, 19, 26, true},
      // Inside the box's bevel, where the lines scroll by.
      {"sCreditsBox", 64, 44, 2, 3, 62, 42, false},
      // Stretched behind "Game Saved!" and its two choices, and behind "INVENTORY" / "FULL".
      {"sSaveWindow", 32, 32, 3, 3, 29, 29, false},
      {"sInventoryFull", 46, 20, 3, 3, 43, 17, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CBitmap32 p;
    std::string error;
    ASSERT_TRUE(DrawRecipe(recipes.Choose(c.name), c.w, c.h, 0, 0, 1, &p, &error)) << error;
    std::set<uint32_t> colours;
    for (int y = c.y0; y < c.y1; ++y)
      for (int x = c.x0; x < c.x1; ++x) colours.insert(c.clear ? At(p, x, y) >> 24 : At(p, x, y));
    if (c.clear) EXPECT_EQ(colours, std::set<uint32_t>{0u}) << "opaque pixels over the picture";
    else EXPECT_EQ(colours.size(), 1u) << "words or marks inside the box";
  }
}

// The inventory's bag frame (34 x 34, stretched to each bag's size) and its palette (6 x 1, a
// column per bag). The frame covers its whole box, so the menu labels written near the central
// bag's bottom stand on it and not on the darkened room behind; its fill is the palette's first
// column and its border colours are not, so the palette shader recolours only the fill; and
// every bag's fill is clear in brightness of the labels' grey (64) and of their white.
TEST(PanelArt, TheBagFrameIsAWholePanelWhoseFillThePaletteRecoloursPerBag) {
  const ArtRecipes recipes({});
  CBitmap32 frame, palette;
  std::string error;
  ASSERT_TRUE(DrawRecipe(recipes.Choose("sInventoryBag"), 34, 34, 402, 0, 1, &frame, &error)) << error;
  ASSERT_TRUE(DrawRecipe(recipes.Choose("sInventoryPalette"), 6, 1, 403, 0, 1, &palette, &error)) << error;
  int seeThrough = 0;
  for (uint32_t c : frame.pixels) seeThrough += (c >> 24) != 255;
  EXPECT_EQ(seeThrough, 0) << "pixels of the frame that let the room show through";

  const uint32_t source = At(palette, 0, 0);
  int inside = 0, filled = 0;
  std::set<uint32_t> border;
  for (int y = 0; y < 34; ++y)
    for (int x = 0; x < 34; ++x) {
      const bool in = x >= 2 && x < 32 && y >= 2 && y < 32;
      if (!in) border.insert(At(frame, x, y));
      inside += in;
      filled += in && At(frame, x, y) == source;
    }
  EXPECT_EQ(filled, inside) << "the fill inside the border is the palette's source colour";
  EXPECT_EQ(border.count(source), 0u) << "the border would be recoloured with the fill";

  auto luminance = [](uint32_t c) {
    return 0.299 * (c & 0xFF) + 0.587 * ((c >> 8) & 0xFF) + 0.114 * ((c >> 16) & 0xFF);
  };
  std::set<uint32_t> fills;
  for (int bag = 0; bag < 6; ++bag) {
    const uint32_t c = At(palette, bag, 0);
    fills.insert(c);
    EXPECT_EQ(c >> 24, 255u) << bag;
    EXPECT_GE(luminance(c) - 64, 70) << "bag " << bag << ": its fill against the grey labels";
    EXPECT_GE(255 - luminance(c), 70) << "bag " << bag << ": its fill against the white labels";
  }
  EXPECT_EQ(fills.size(), 6u) << "each bag a fill of its own";
}

// The HUD's heart (8 x 8, five frames) is read as a meter: frame k shows k quarters filled, the
// rest of the heart in its dark shade, so health can be told from the hearts.
// The claw machine's Draw puts the prize pile at (3, 14) of its cabinet, the claw (9 wide,
// stretched to 8 + its drop) at (2 + its offset, 14), the prize ball (6 x 6) under the claw and down
// the chute from (3.5, 19) to (3.5, 31), then draws the cabinet over them all: the cabinet is
// see-through wherever they go, and solid round them.
TEST(IconArt, TheClawMachineShowsItsClawAndPrizesThroughItsGlass) {
  const ArtRecipes recipes({});
  const auto draw = [&](const char* name, int w, int h, int frame, int frames) {
    CBitmap32 p(w, h);
    std::string error;
    EXPECT_TRUE(DrawRecipe(recipes.Choose(name), w, h, 0, frame, frames, &p, &error)) << error;
    return p;
  };
  const CBitmap32 cabinet = draw("sClawMachine", 32, 48, 0, 1);
  const auto seeThrough = [&](int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if ((At(cabinet, x, y) >> 24) == 255) return false;
    return true;
  };
  for (int clawX = 0; clawX <= 11; ++clawX) EXPECT_TRUE(seeThrough(2 + clawX + 1, 14, 7, 12)) << "the claw at " << clawX;
  EXPECT_TRUE(seeThrough(4, 18, 22, 6)) << "the prize pile";
  EXPECT_TRUE(seeThrough(4, 19, 5, 18)) << "the ball's fall down the chute";
  EXPECT_FALSE(seeThrough(0, 0, 32, 10)) << "the sign";
  EXPECT_FALSE(seeThrough(12, 40, 20, 8)) << "the base";
  // The claw shut and open; the pile one ball fewer a frame, empty at frame 5; the ball a ball.
  EXPECT_NE(Silhouette(draw("sClawMachine_Claw", 9, 8, 0, 2)), Silhouette(draw("sClawMachine_Claw", 9, 8, 1, 2)));
  std::vector<size_t> ink;
  for (int f = 0; f < 6; ++f) {
    const std::string pile = Silhouette(draw("sClawMachine_Pile", 26, 10, f, 6));
    ink.push_back(size_t(std::count(pile.begin(), pile.end(), '1')));
  }
  for (int f = 1; f < 6; ++f) EXPECT_LT(ink[f], ink[f - 1]) << f;
  EXPECT_EQ(ink[5], 0u);
  const std::string ball = Silhouette(draw("sClawMachine_Ball", 6, 6, 0, 1));
  EXPECT_GE(std::count(ball.begin(), ball.end(), '1'), 20);
}

TEST(IconArt, TheHudHeartShowsItsQuartersFilledByFrame) {
  const ArtRecipes recipes({"sHUD_Heart"});
  const SpriteRecipe heart = recipes.Choose("sHUD_Heart");
  std::string error;
  std::vector<int> filled;
  std::set<std::string> silhouettes;
  for (int frame = 0; frame < 5; ++frame) {
    CBitmap32 p;
    ASSERT_TRUE(DrawRecipe(heart, 8, 8, 375, frame, 5, &p, &error)) << error;
    int n = 0;
    for (uint32_t c : p.pixels) n += c == heart.colour;
    filled.push_back(n);
    silhouettes.insert(Silhouette(p));
  }
  EXPECT_EQ(filled[0], 0) << "the empty heart shows no fill";
  for (int frame = 1; frame < 5; ++frame) EXPECT_GT(filled[frame], filled[frame - 1]) << frame;
  // The quarters are alike in size: the half heart holds about half the full one's fill.
  EXPECT_NEAR(filled[2] * 2, filled[4], filled[4] / 4);
  // Every frame is the same heart, only filled differently.
  EXPECT_EQ(silhouettes.size(), 1u);
}

}  // namespace
}  // namespace bw::datawin::art
