#include "runner/input/gamepad_mapping.h"
#include "runner/input/gamepad_mappings_builtin.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace bw::gamepad_mapping_test {

const GamepadMappingEntry& Entry(const GamepadMapping& m, const char* name) {
  for (int32_t i = 0; i < kGamepadMappingInputs; ++i)
    if (std::strcmp(Input_GamepadMappingInputName(i), name) == 0) return m.inputs[i];
  static const GamepadMappingEntry none;
  return none;
}

int Occurrences(const std::string& line, const std::string& key) {
  int n = 0;
  for (size_t at = line.find("," + key + ":"); at != std::string::npos; at = line.find("," + key + ":", at + 1)) ++n;
  return n;
}

// Every SDL binding of the controller equals our entry of the same name.
void ExpectSameBinding(const GamepadMappingEntry& e, const SDL_GameControllerButtonBind& bind, const std::string& what) {
  switch (bind.bindType) {
    case SDL_CONTROLLER_BINDTYPE_NONE: EXPECT_EQ(e.kind, 0) << what; break;
    case SDL_CONTROLLER_BINDTYPE_BUTTON:
      EXPECT_EQ(e.kind, 2) << what;
      EXPECT_EQ(e.index, bind.value.button) << what;
      break;
    case SDL_CONTROLLER_BINDTYPE_AXIS:
      EXPECT_EQ(e.kind, 1) << what;
      EXPECT_EQ(e.index, bind.value.axis) << what;
      break;
    case SDL_CONTROLLER_BINDTYPE_HAT:
      EXPECT_EQ(e.kind, 3) << what;
      EXPECT_EQ(e.index, bind.value.hat.hat) << what;
      EXPECT_EQ(e.hatMask, bind.value.hat.hat_mask) << what;
      break;
  }
}

// Each line read by our parser and by SDL (on a virtual joystick that takes each line's
// bindings in turn) gives the same bindings.
void ExpectParsedAsSdlParsesThem(const std::vector<std::string>& lines) {
  // A fresh start of SDL's controller layer, which must take the lines as written: no face-button
  // swap by label.
  while (SDL_WasInit(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 32, 64, 4);
  ASSERT_GE(device, 0) << SDL_GetError();
  char guid[33];
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
  for (int i = 4; i < 8; ++i) guid[i] = '0';  // no name check: the mapping fits the device as named

  SDL_GameController* gc = nullptr;
  for (const std::string& line : lines) {
    GamepadMapping* ours = GamepadMapping_Parse(line.c_str());
    ASSERT_NE(ours, nullptr) << line;
    std::string forSdl = std::string(guid) + line.substr(line.find(','));
    ASSERT_GE(SDL_GameControllerAddMapping(forSdl.c_str()), 0) << SDL_GetError() << " " << line;
    if (gc == nullptr) gc = SDL_GameControllerOpen(device);
    ASSERT_NE(gc, nullptr) << SDL_GetError();
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
      const auto button = static_cast<SDL_GameControllerButton>(b);
      const char* name = SDL_GameControllerGetStringForButton(button);
      if (Occurrences(line, name) > 1) continue;  // a repeated key: SDL keeps both, we the last
      ExpectSameBinding(Entry(*ours, name), SDL_GameControllerGetBindForButton(gc, button), line + " " + name);
    }
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
      const auto axis = static_cast<SDL_GameControllerAxis>(a);
      const std::string name = SDL_GameControllerGetStringForAxis(axis);
      // Sticks given as two halves bind in SDL by the first half it meets; only whole-axis
      // entries, or none at all, are compared.
      const bool halves = Entry(*ours, ("+" + name).c_str()).kind != 0 || Entry(*ours, ("-" + name).c_str()).kind != 0;
      if (halves && Entry(*ours, name.c_str()).kind == 0) continue;
      ExpectSameBinding(Entry(*ours, name.c_str()), SDL_GameControllerGetBindForAxis(gc, axis), line + " " + name);
    }
    delete ours;
    if (::testing::Test::HasFailure()) break;
  }
  SDL_GameControllerClose(gc);
  SDL_JoystickDetachVirtual(device);
}

// SDL's own database, every line.
TEST(GamepadMappingDatabase, EveryLineOfSdlsDatabaseParsesAsSdlParsesIt) {
  // SDL's list as it stands without the face-button swap by label (lines for the swap left out).
  while (SDL_WasInit(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  std::vector<std::string> lines;
  for (int i = 0; i < SDL_GameControllerNumMappings(); ++i) {
    char* text = SDL_GameControllerMappingForIndex(i);
    if (text != nullptr) lines.emplace_back(text);
    SDL_free(text);
  }
  ASSERT_GT(lines.size(), 100u);
  std::string all = "# copied from SDL\r\n";
  for (const std::string& l : lines) all += l + "\n";
  Input_GamepadMappingClear();
  EXPECT_EQ(GamepadMapping_AddText(all.c_str(), static_cast<int32_t>(all.size())), static_cast<int32_t>(lines.size()));
  Input_GamepadMappingClear();
  ExpectParsedAsSdlParsesThem(lines);
}

// The list compiled into the runner: every line but the comment parses, as SDL parses it, and
// each names the platform the runner answers for.
TEST(GamepadMappingDatabase, EveryBuiltInLineParsesAsSdlParsesIt) {
  const std::string text(Input_GamepadMappingsBuiltinText(), static_cast<size_t>(Input_GamepadMappingsBuiltinLength()));
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line[0] != '#') lines.push_back(line);
    start = end == std::string::npos ? text.size() : end + 1;
  }
  ASSERT_GT(lines.size(), 200u);
  EXPECT_EQ(text.substr(0, 10), "# Windows\n");
  Input_GamepadMappingClear();
  EXPECT_EQ(GamepadMapping_AddText(text.c_str(), static_cast<int32_t>(text.size())), static_cast<int32_t>(lines.size()));
  for (const std::string& line : lines) {
    GamepadMapping* m = GamepadMapping_Parse(line.c_str());
    ASSERT_NE(m, nullptr) << line;
    EXPECT_EQ(m->platform, 0) << line;
    EXPECT_TRUE(m->guid.size() == 32u || m->guid == "xinput") << line;
    delete m;
  }
  Input_GamepadMappingClear();
  ExpectParsedAsSdlParsesThem(lines);
}

TEST(GamepadMappingText, ValuesPlatformsAndModifiers) {
  struct Case {
    const char* text;
    const char* input;
    int32_t kind, index, mask, modifiers, platform;
  };
  const Case cases[] = {
      {"g,n,a:b2,platform:Windows,", "a", 2, 2, 0, 0, 0},
      {"g,n,platform:windows,dpup:h0.1", "dpup", 3, 0, 1, 0, 0},
      {"g,n,leftx:a3~,platform:linux,", "leftx", 1, 3, 0, 4, 6},
      {"g,n,leftx:a13~", "leftx", 1, 13, 0, 0, 0},  // two digits: no mark
      {"g,n,lefty:-a1,", "-lefty", 0, 0, 0, 0, 0},   // the key has no sign: "lefty" holds it
      {"g,n,LeftY:-a1,", "lefty", 1, 1, 0, 2, 0},
      {"g,n,+lefty:b4,", "+lefty", 2, 4, 0, 0, 0},
      {"g,n,a:x4,", "a", 0, 0, 0, 0, 0},             // unknown kind: left empty
      {"g,n,a:b99999999999,", "a", 0, 0, 0, 0, 0},   // a number too large to hold
      {"g,n,junk,a:b1,", "a", 0, 0, 0, 0, 0},        // parsing stops at a pair without a colon
      {"g,n,platform:Mac OS X,a:b1", "a", 2, 1, 0, 0, 1},
      {"g,n,platform:android,a:h9.", "a", 0, 0, 0, 0, 4},
  };
  for (const Case& c : cases) {
    GamepadMapping* m = GamepadMapping_Parse(c.text);
    ASSERT_NE(m, nullptr) << c.text;
    const GamepadMappingEntry& e = Entry(*m, c.input);
    EXPECT_EQ(e.kind, c.kind) << c.text;
    EXPECT_EQ(e.index, c.index) << c.text;
    EXPECT_EQ(e.hatMask, c.mask) << c.text;
    EXPECT_EQ(e.modifiers, c.modifiers) << c.text;
    EXPECT_EQ(m->platform, c.platform) << c.text;
    delete m;
  }
  EXPECT_EQ(GamepadMapping_Parse("only,one comma"), nullptr);
  GamepadMapping* m = GamepadMapping_Parse("03000000,Pad,b:b1,dpup:h0.1,-leftx:a0,a:b0,platform:windows");
  EXPECT_EQ(m->ToText(), "03000000,Pad,platform:Windows,a:b0,b:b1,dpup:h0.1,-leftx:a0,");
  delete m;
}

TEST(GamepadMappingDatabase, LaterLinesWinAndOnlyThisSystemsPlatformIsFound) {
  Input_GamepadMappingClear();
  const std::string text =
      "# comment\r\n0102030405060708090a0b0c0d0e0f10,Old,a:b0,\n\n"
      "0102030405060708090A0B0C0D0E0F10,New,a:b5,\r"
      "no commas here\n"
      "ffffffffffffffffffffffffffffffff,Other,a:b1,platform:Linux,\n";
  EXPECT_EQ(GamepadMapping_AddText(text.c_str(), static_cast<int32_t>(text.size())), 3);
  const uint8_t guid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  ASSERT_NE(GamepadMapping_Find(guid), nullptr);
  EXPECT_EQ(GamepadMapping_Find(guid)->name, "New");
  uint8_t other[16];
  std::memset(other, 0xff, sizeof other);
  EXPECT_EQ(GamepadMapping_Find(other), nullptr);
  EXPECT_EQ(GamepadMapping_AllText().substr(0, 60), "ffffffffffffffffffffffffffffffff,Other,platform:linux,a:b1,\n");
  Input_GamepadMappingClear();
}

// Every data file a process loads registers the built-ins again; the defaults go in once, and
// come back after the database is emptied.
TEST(GamepadMappingDatabase, DefaultsLoadOnceUntilTheDatabaseIsEmptied) {
  Input_GamepadMappingClear();
  const std::string builtin = "00000000000000000000000000000001,One,platform:Windows,a:b0,\n"
                              "00000000000000000000000000000002,Two,platform:Windows,a:b1,\n";
  const int32_t length = static_cast<int32_t>(builtin.size());
  Input_GamepadMappingLoadDefaults(builtin.c_str(), length);
  const std::string once = GamepadMapping_AllText();
  EXPECT_NE(once.find("One"), std::string::npos) << once;
  Input_GamepadMappingLoadDefaults(builtin.c_str(), length);
  Input_GamepadMappingLoadDefaults(builtin.c_str(), length);
  EXPECT_EQ(GamepadMapping_AllText(), once);
  Input_GamepadMappingClear();
  EXPECT_EQ(GamepadMapping_AllText(), "");
  Input_GamepadMappingLoadDefaults(builtin.c_str(), length);
  EXPECT_EQ(GamepadMapping_AllText(), once);
  Input_GamepadMappingClear();
}

TEST(GamepadMappingValue, HalvesButtonsAndHatsGiveStandardRanges) {
  GamepadMapping* m = GamepadMapping_Parse("g,n,lefty:-a1,+lefty:b4,leftx:a0,a:h0.4,lefttrigger:a2");
  const float axes[3] = {0.5f, 0.4f, -1.0f};
  float buttons[5] = {0, 0, 0, 0, 0};
  const int32_t hats[1] = {4};
  // lefty: "-a1" does not apply to 0.4, and "+lefty" is an up button: 0.
  EXPECT_FLOAT_EQ(Input_MappedPadValueForMappingInput(m, 19, axes, 3, buttons, 5, hats, 1), 0.0f);
  buttons[4] = 1;
  EXPECT_FLOAT_EQ(Input_MappedPadValueForMappingInput(m, 19, axes, 3, buttons, 5, hats, 1), 1.0f);
  EXPECT_FLOAT_EQ(Input_MappedPadValueForMappingInput(m, 16, axes, 3, buttons, 5, hats, 1), 0.5f);
  EXPECT_FLOAT_EQ(Input_MappedPadValueForMappingInput(m, 0, axes, 3, buttons, 5, hats, 1), 1.0f);
  EXPECT_FLOAT_EQ(Input_MappedPadValueForMappingInput(m, 6, axes, 3, buttons, 5, hats, 1), 0.0f);
  // An axis the device does not have reads as the bottom of the range.
  EXPECT_FLOAT_EQ(Input_MappedPadValueForMappingInput(m, 16, axes, 0, buttons, 0, hats, 0), -1.0f);
  uint8_t used[8] = {};
  m->UsedButtons(used, 8);
  EXPECT_EQ(used[4], 1);
  EXPECT_EQ(used[0], 0);
  delete m;
}

}  // namespace bw::gamepad_mapping_test
