// The menus' layout on the game's own data file (build/data.win): every text the pause menu and
// the user menu's Bonus Item, Challenges and Stats screens draw lies inside its window, clear of
// the window's border and of the other texts and pictures of the frame, and each row's picture
// sits on its label's row. The routines draw into recorders; the widths are the runner's own
// string_width on the fonts made from the file's glyph sheets, and the windows have the sizes
// and places the file gives them.

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "tests/fixtures/game/core/builtin_call.h"
#include "tests/fixtures/game/frontend/menu_test_world.h"
#include "runner/base/room.h"
#include "runner/instance/object_types.h"
#include "runner/main/asset_ids.h"
#include "runner/main/game_data.h"
#include "runner/room/rooms.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/objects/scripts.h"

namespace bw::game::menu_layout_test {

BW_VAR(X);
BW_VAR(Y);
BW_VAR(W);
BW_VAR(H);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(MaxUsers);
BW_VAR(Name);
BW_VAR(Stats);
BW_VAR(Prefs);
BW_VAR(TavinDead);
BW_VAR(LowHealthSound);
BW_VAR(TavinCharacterSpr);
BW_VAR(ChallengeOptions);
BW_VAR(Challenges);
BW_VAR(StartingGear);
BW_VAR(MaxRodCharge);
BW_VAR(Font_Small);
BW_VAR(Font_ItemValues);
BW_VAR(Menu_Active);
BW_VAR(Index);
BW_VAR(SelectorPos);
BW_VAR(QuitTo);
BW_VAR(Selector_Index_Options);
BW_VAR(Menu_Y);
BW_VAR(Menu_Count);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);

// The font numbers the menu world hands out for the game's fonts.
constexpr int kMenuFont = 11, kMenuFontInactive = 12, kSmallFont = 13, kItemValuesFont = 14;
constexpr int kPauseFrame = 511, kWindowFrameInactive = 512, kWindowFrame = 513, kSelector = 509,
              kSelectorInactive = 510;
// The bonus list's picture of no item: the shadow an item casts on the ground, drawn about its
// foot point.
constexpr int kGroundShadow = 131;
// The panels' bevel, in pixels of their sprite: a stretched panel's border grows with it.
constexpr double kBevel = 2;

struct FontMetrics {
  std::map<uint32_t, double> widths;  // per character, as string_width measures it alone
  double height = 0;
};
struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};
struct Shipped {
  std::string failure;
  std::map<int, FontMetrics> fonts;
  std::map<int32_t, Box> sprites;            // size and origin (x, y) per sprite
  std::map<int32_t, std::pair<int, int>> at;  // the menu room's window frames by id
  int32_t pauseSprite = -1;                    // the pause menu object's sprite
};
Shipped& Data() {
  static Shipped shipped;
  return shipped;
}

using test::CallBuiltin;

// The game's fonts as its start-up, menu and item scripts make them from the file's sheets, each
// character measured on its own (sprite fonts have no kerning, so a text's width is the sum).
void MeasureShippedFile() {
  Shipped& d = Data();
  const char* dir = std::getenv("BW_BUILD_DIR");
  std::ifstream in((dir != nullptr ? std::string(dir) + "/" : std::string()) + "data.win", std::ios::binary);
  std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (image.empty()) {
    d.failure = "no data.win in the build folder (target game_data)";
    return;
  }
  GameData_Free();
  Value_CodeTableClear();
  GameData_PreScan(image.data(), static_cast<uint32_t>(image.size()));
  if (GameData_ProcessChunks(image.data(), static_cast<uint32_t>(image.size()))) {
    auto sprite = [](int32_t index) { return Value::Asset(ASSET_SPRITE, index); };
    const std::map<int, Value> fonts = {
        {kMenuFont, CallBuiltin("font_add_sprite", {sprite(349), 32, true, 0})},
        {kMenuFontInactive, CallBuiltin("font_add_sprite", {sprite(350), 32, true, 0})},
        {kSmallFont, CallBuiltin("font_add_sprite_ext",
                                 {sprite(352), " .,!?':;-+*=<>()[]\\/_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, 1})},
        {kItemValuesFont, CallBuiltin("font_add_sprite_ext", {sprite(351), "0123456789O-+", true, 0})}};
    for (const auto& [role, font] : fonts) {
      CallBuiltin("draw_set_font", {font});
      FontMetrics& m = d.fonts[role];
      for (uint32_t c = 32; c < 127; ++c) {
        const char text[2] = {static_cast<char>(c), 0};
        m.widths[c] = CallBuiltin("string_width", {text}).Real();
      }
      m.height = CallBuiltin("string_height", {"M"}).Real();
      CallBuiltin("font_delete", {font});
    }
    for (int32_t i = 0; i < Sprite_Count(); ++i)
      if (const CSprite* s = Sprite_Get(i))
        d.sprites[i] = {double(s->xOrigin), double(s->yOrigin), double(s->width), double(s->height)};
    for (const RoomInstanceRecord* r : Room_Get(2)->storedInstances) d.at[r->id] = {r->x, r->y};
    if (const ObjectAsset* o = ObjectTable_Find(asset::oMenu_Game)) d.pauseSprite = o->spriteIndex;
  } else {
    d.failure = "the game's data file does not load";
  }
  Sequence_TableReset();
  Rooms_Free();
  Value_CodeTableClear();
  Script_Free();
  GameData_Free();
}

// What one frame drew, in the order of the recorded calls: each text with its box, each picture
// with its box (the window frames apart).
struct Drawn {
  std::string what;
  Box box;
  bool text = false;
  int32_t sprite = -1;
  int font = -1;
  double anchorX = 0;  // the x the text was drawn at, before its alignment
};
struct Frame {
  std::vector<Drawn> texts, pictures, frames;
};

double TextWidth(int font, const std::string& text) {
  double w = 0;
  for (unsigned char c : text) w += Data().fonts[font].widths[c];
  return w;
}

std::vector<double> Numbers(const std::string& args, size_t count, std::string* rest) {
  std::vector<double> out;
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t comma = args.find(", ", at);
    out.push_back(std::atof(args.substr(at, comma - at).c_str()));
    at = comma == std::string::npos ? args.size() : comma + 2;
  }
  if (rest != nullptr) *rest = args.substr(std::min(at, args.size()));
  return out;
}

// Reads the recorded calls back as boxes: the font and alignment as set, the text's width by
// the font's characters, a picture by its sprite's size and origin.
Frame Read(const std::vector<std::string>& calls) {
  Frame f;
  int font = kMenuFont, halign = 0;
  for (const std::string& c : calls) {
    const size_t open = c.find('(');
    const std::string name = c.substr(0, open), args = c.substr(open + 1, c.size() - open - 2);
    std::string rest;
    if (name == "draw_set_font") {
      font = int(Numbers(args, 1, nullptr)[0]);
    } else if (name == "draw_set_halign") {
      halign = int(Numbers(args, 1, nullptr)[0]);
    } else if (name == "draw_text") {
      const std::vector<double> n = Numbers(args, 2, &rest);
      if (rest.empty()) continue;
      const double w = TextWidth(font, rest);
      const double left = halign == 0 ? n[0] : halign == 1 ? n[0] - w / 2 : n[0] - w;
      f.texts.push_back({rest, {left, n[1], w, Data().fonts[font].height}, true, -1, font, n[0]});
    } else if (name == "draw_sprite" || name == "draw_sprite_stretched") {
      const bool stretched = name == "draw_sprite_stretched";
      const std::vector<double> n = Numbers(args, stretched ? 6 : 4, nullptr);
      const int32_t s = int32_t(n[0]);
      const Box& b = Data().sprites[s];
      Drawn d{"sprite " + std::to_string(s), {}, false, s};
      d.box = stretched ? Box{n[2], n[3], n[4], n[5]} : Box{n[2] - b.x, n[3] - b.y, b.w, b.h};
      if (s == kSelector || s == kSelectorInactive) continue;  // in the gutter left of the rows
      (s == kPauseFrame || s == kWindowFrame || s == kWindowFrameInactive ? f.frames : f.pictures).push_back(d);
    }
  }
  return f;
}

std::string Describe(const Box& b) {
  std::ostringstream o;
  o << "(" << b.x << ", " << b.y << ") " << b.w << " x " << b.h;
  return o.str();
}

// The window's inside: its box less the bevel, scaled as the frame is stretched.
Box Inside(const Box& window, int32_t sprite) {
  const Box& s = Data().sprites[sprite];
  const double bx = std::ceil(kBevel * window.w / s.w), by = std::ceil(kBevel * window.h / s.h);
  return {window.x + bx, window.y + by, window.w - 2 * bx, window.h - 2 * by};
}

bool Within(const Box& inner, const Box& b) {
  return b.x >= inner.x - 1e-9 && b.y >= inner.y - 1e-9 && b.x + b.w <= inner.x + inner.w + 1e-9 &&
         b.y + b.h <= inner.y + inner.h + 1e-9;
}
bool Overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Every text inside `inner`, and no text over another text or over a picture.
void ExpectClear(const Frame& f, const Box& inner, const std::string& screen) {
  for (size_t i = 0; i < f.texts.size(); ++i) {
    const Drawn& t = f.texts[i];
    EXPECT_TRUE(Within(inner, t.box)) << screen << ": \"" << t.what << "\" at " << Describe(t.box)
                                      << " leaves the window's inside " << Describe(inner);
    for (size_t j = i + 1; j < f.texts.size(); ++j) {
      const Drawn& u = f.texts[j];
      if (u.what == t.what && u.box.x == t.box.x && u.box.y == t.box.y) continue;  // drawn again in place
      EXPECT_FALSE(Overlap(t.box, u.box)) << screen << ": \"" << t.what << "\" " << Describe(t.box) << " runs into \""
                                          << u.what << "\" " << Describe(u.box);
    }
    // An item's number is written over its picture.
    for (const Drawn& p : f.pictures) {
      if (t.font == kItemValuesFont) continue;
      EXPECT_FALSE(Overlap(t.box, p.box)) << screen << ": \"" << t.what << "\" " << Describe(t.box) << " lies under "
                                          << p.what << " " << Describe(p.box);
    }
  }
}

class MenuLayout : public test::MenuWorld {
 protected:
  static void SetUpTestSuite() {
    if (Data().fonts.empty() && Data().failure.empty()) MeasureShippedFile();
  }
  void SetUp() override {
    ASSERT_EQ(Data().failure, "");
    for (int font : {kMenuFont, kMenuFontInactive, kSmallFont, kItemValuesFont})
      ASSERT_GT(TextWidth(font, "0"), 0) << "font " << font << " measures nothing";
    MenuWorld::SetUp();
    Glob(Font_Small) = kSmallFont;
    Glob(Font_ItemValues) = kItemValuesFont;
    // string_width in the font last set, as the runner measures it.
    Answer("string_width", [](const std::vector<Value>& a) {
      int font = kMenuFont;
      for (const std::string& c : CallsOf("draw_set_font")) font = std::atoi(c.c_str() + 14);
      return Value(TextWidth(font, test::MenuText(a[0])));
    });
    Answer("string_height", [](const std::vector<Value>&) { return Value(Data().fonts[kMenuFontInactive].height); });
    Value user = Struct();
    Field(user, Name) = "WWWWWWWW";
    Field(user, Prefs) = Array({true, false, true, false, true, false, false, false});
    // Large counts and a best time over an hour: the widest values the screen shows.
    Field(user, Stats) = Array({9999, 9999, 99999, 99999, 999999, 9999, 3725070000.0, 0});
    Glob(Users) = Array({user, user, user, user, user});
    Glob(UserIndex) = 0;
  }
};

TEST_F(MenuLayout, ThePauseMenusTextsStayInsideItsWindow) {
  CInstance* camera = Spawn(asset::oCamera, 0, 0, layer_);
  Var(camera, X) = 512;
  Var(camera, Y) = 224;
  Var(Spawn(asset::oTavin, 0, 0, layer_), LowHealthSound) = 44;
  Glob(TavinDead) = false;
  Answer("Time_PlayingTotal", Value(3725070000.0));
  Answer("Time_Str", Value("1:02:05.07"));
  CInstance* menu = Spawn(asset::oMenu_Game, 0, 0, layer_);
  Var(menu, sprite_index) = Value::Asset(ASSET_SPRITE, Data().pauseSprite);
  ASSERT_EQ(RunEvent("bws_Object_oMenu_Game_Create_0", menu), "");
  for (auto [index, quitTo] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}) {
    Var(menu, Index) = index;
    Var(menu, QuitTo) = quitTo;
    Var(menu, SelectorPos) = 0;
    Calls().clear();
    ASSERT_EQ(RunEvent("bws_Object_oMenu_Game_Draw_0", menu), "");
    const Frame f = Read(Calls());
    ASSERT_EQ(f.frames.size(), 1u);
    EXPECT_EQ(f.frames[0].sprite, kPauseFrame);
    ExpectClear(f, Inside(f.frames[0].box, kPauseFrame), "pause menu window " + std::to_string(index));
  }
}

class UserMenuLayout : public MenuLayout {
 protected:
  void SetUp() override {
    MenuLayout::SetUp();
    if (HasFatalFailure()) return;
    Glob(MaxUsers) = 5;
    Glob(TavinCharacterSpr) = Zeros(9);
    Answer("camera_get_view_width", Value(400));
    Answer("Time_Str", Value("1:02:05.07"));
    const Value users = Glob(Users).Get();
    menu_ = Spawn(asset::oMenu, 0, 0, layer_);
    ASSERT_EQ(RunEvent("bws_Object_oMenu_Create_0", menu_), "");
    Glob(Users) = users;
    RunGlobalScript("bws_GlobalScript___Challenges");
    RunGlobalScript("bws_GlobalScript___StartingGear");
    Glob(MaxRodCharge) = Array({20});
    Glob(StartingGear) = 0;
    Glob(ChallengeOptions) = Zeros(9);
    Glob(Challenges) = Array({false, false, false});
    // The frames where the menu room puts them, as tall as their sprite.
    for (int32_t id : {kMainWinCompanion, kOptionsWinCompanion, kMainWin, kOptionsWin}) {
      ASSERT_EQ(Data().at.count(id), 1u) << id;
      Var(Window(id), y) = Data().at[id].second;
      Var(Window(id), H) = Data().sprites[kWindowFrame].h;
    }
  }
  void Settle() {
    for (int i = 0; i < 200 && !Var(menu_, Menu_Active).Truthy(); ++i) RunEvent("bws_Object_oMenu_Step_0", menu_);
  }
  void Options(int m) {
    CallScriptAs(menu_, "Win_Options_Activate", {m});
    Settle();
  }
  static Box BoxOf(int32_t id) {
    CInstance* w = Window(id);
    return {Var(w, x).Real(), Var(w, y).Real(), Var(w, W).Real(), Var(w, H).Real()};
  }
  // One frame of the open second window: its texts and pictures inside it and clear of each other,
  // and its title inside the title strip above it.
  Frame DrawChecked(const std::string& screen) {
    Calls().clear();
    EXPECT_EQ(RunEvent("bws_Object_oMenu_Draw_0", menu_), "");
    Frame all = Read(Calls());
    const Box window = BoxOf(kOptionsWin), strip = BoxOf(kOptionsWinCompanion);
    Frame inWindow, title;
    inWindow.pictures = all.pictures;
    for (const Drawn& t : all.texts) {
      if (t.anchorX < window.x) continue;  // the main window's
      (t.box.y < window.y ? title : inWindow).texts.push_back(t);
    }
    ExpectClear(inWindow, Inside(window, kWindowFrame), screen);
    const Box inner = Inside(strip, kWindowFrame);
    ExpectClear(title, {inner.x, inner.y, inner.w, window.y - inner.y}, screen + " title");
    return inWindow;
  }
  // Each row's picture has its middle on its label's row.
  void ExpectOnRows(const Frame& f, int m, int firstRow, double spacing, const std::string& screen) {
    std::vector<Drawn> labels;
    const double labelX = Var(Window(kOptionsWin), x).Real() + 32;
    for (const Drawn& t : f.texts)
      if (std::abs(t.box.x - labelX) < 1e-9) labels.push_back(t);
    ASSERT_EQ(labels.size(), size_t(Var(menu_, Menu_Count)[m].Get().Int())) << screen;
    for (size_t k = 0; k < f.pictures.size() && k + firstRow < labels.size(); ++k) {
      const Box& p = f.pictures[k].box;
      const Drawn& label = labels[k + firstRow];
      const double middle = label.box.y + label.box.h / 2, pictureMiddle = p.y + p.h / 2;
      // A ground shadow (the picture of no item) lies on the foot line the other rows' icons
      // stand on, below its label's middle: it must lie on its own row's foot, above the next
      // label's middle.
      const bool shadow = f.pictures[k].sprite == kGroundShadow;
      const double from = shadow ? middle : middle - spacing / 2, to = shadow ? middle + spacing : middle + spacing / 2;
      EXPECT_TRUE(pictureMiddle >= from && pictureMiddle < to)
          << screen << ": " << f.pictures[k].what << " " << Describe(p) << " is off the row of \"" << label.what
          << "\" " << Describe(label.box);
    }
  }
  CInstance* menu_ = nullptr;
};

TEST_F(UserMenuLayout, TheBonusItemListStaysInItsWindowWithEachPictureOnItsRow) {
  Options(10);
  for (int chosen = 0; chosen < 8; ++chosen) {
    Glob(StartingGear) = chosen;
    Var(menu_, Selector_Index_Options) = chosen;
    const Frame f = DrawChecked("Bonus Item, item " + std::to_string(chosen) + " chosen");
    ASSERT_EQ(f.pictures.size(), 8u);
    ExpectOnRows(f, 10, 0, 16, "Bonus Item");
  }
}

TEST_F(UserMenuLayout, TheChallengesStayInTheirWindowWithEachBarAndSwitchOnItsRow) {
  Options(11);
  for (int level = 0; level < 4; ++level) {
    Glob(ChallengeOptions) = Array({level, level, level, level, level, level, level, level, level});
    Glob(Challenges) = Array({level % 2 == 1, level % 2 == 1, level % 2 == 1});
    // Every row highlighted in turn: the title becomes the row's text at its level.
    for (int row = 0; row < 13; ++row) {
      Var(menu_, Selector_Index_Options) = row;
      const Frame f = DrawChecked("Challenges, level " + std::to_string(level) + ", row " + std::to_string(row));
      ASSERT_EQ(f.pictures.size(), 12u);
      ExpectOnRows(f, 11, 1, 10, "Challenges");
    }
  }
}

TEST_F(UserMenuLayout, TheStatsStayInTheirWindow) {
  Options(8);
  DrawChecked("Stats");
  Field(Glob(Users)[0].Get(), Stats)[6] = 0;
  DrawChecked("Stats with no best time");
}

}  // namespace bw::game::menu_layout_test
