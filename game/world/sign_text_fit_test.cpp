// The hand-placed signs of the room templates (tools/dungeondata/rooms.json) read whole in the
// dialogue box: a line the text breaks with a backslash is never wrapped, and a heading before
// "^" neither, so each such line must fit the box's text window in the dialogue font, centred as
// a sign's lines are; and so must the lines the box wraps the rest into,
// measured by the runner's own string_width on the font the game makes from the data file's sheet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/fixtures/game/core/builtin_call.h"
#include "game/core/asset_ids.h"
#include "game/core/value.h"
#include "runner/main/asset_ids.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/room/rooms.h"
#include "runner/sequence/sequence_model.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/objects/scripts.h"

namespace bw::game::sign_text_fit_test {
namespace {

constexpr double kTextWindow = 186;  // the dialogue box's text surface, in pixels
// A sign's lines are centred 2 pixels left of the window's middle (at 91), so a line wider than
// twice that starts left of the window, on the box's frame.
constexpr double kCentredLine = 182;

using test::CallBuiltin;

// The sign texts of the templates, JSON escapes undone ("\\" is the line break).
std::vector<std::string> SignTexts() {
  std::ifstream in(std::string(BW_SOURCE_DIR) + "/tools/dungeondata/rooms.json");
  const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> texts;
  const std::string key = "\"Text\": \"";
  for (size_t at = json.find(key); at != std::string::npos; at = json.find(key, at)) {
    at += key.size();
    std::string text;
    for (; at < json.size() && json[at] != '"'; ++at) {
      if (json[at] == '\\' && at + 1 < json.size()) ++at;
      text += json[at];
    }
    texts.push_back(text);
  }
  return texts;
}

// The lines of a text the box shows unwrapped.
std::vector<std::string> UnwrappedLines(const std::string& text) {
  std::vector<std::string> lines;
  const char separator = text.find('\\') != std::string::npos ? '\\' : '^';
  if (text.find(separator) == std::string::npos) return lines;
  size_t from = 0;
  for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1) {
    lines.push_back(text.substr(from, at - from));
    if (separator == '^') return lines;  // only the heading; the rest is wrapped to the box
  }
  lines.push_back(text.substr(from));
  return lines;
}

TEST(SignTextFit, EveryLineOfATemplateSignFitsInsideTheDialogueBox) {
  const char* dir = std::getenv("BW_BUILD_DIR");
  std::ifstream in((dir != nullptr ? std::string(dir) + "/" : std::string()) + "data.win", std::ios::binary);
  std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(image.empty()) << "no data.win in the build folder (target game_data)";
  GameData_Free();
  Value_CodeTableClear();
  GameData_PreScan(image.data(), static_cast<uint32_t>(image.size()));
  ASSERT_TRUE(GameData_ProcessChunks(image.data(), static_cast<uint32_t>(image.size())));
  const Value font = CallBuiltin("font_add_sprite", {Value::Asset(ASSET_SPRITE, asset::sFont_Blue), 32, true, 0});
  CallBuiltin("draw_set_font", {font});
  ASSERT_GT(CallBuiltin("string_width", {"M"}).Real(), 0) << "the dialogue font measures nothing";

  const std::vector<std::string> texts = SignTexts();
  ASSERT_GT(texts.size(), 10u);
  const auto width = [](const std::string& line) { return CallBuiltin("string_width", {line.c_str()}).Real(); };
  for (const std::string& text : texts) {
    for (const std::string& line : UnwrappedLines(text))
      EXPECT_LE(width(line), kCentredLine)
          << "\"" << line << "\" of the sign \"" << text << "\" reaches the box's left edge";
    // The lines the box wraps, as it wraps them: whole words while the line stays narrower than
    // the window.
    if (text.find('\\') != std::string::npos) continue;
    const size_t caret = text.find('^');
    std::string body = caret == std::string::npos ? text : text.substr(caret + 1);
    body = body.substr(0, body.find('^'));
    std::string line;
    const auto shown = [&](const std::string& l) {
      EXPECT_LE(width(l), kCentredLine) << "the wrapped line \"" << l << "\" of the sign \"" << text
                                        << "\" reaches the box's left edge";
    };
    for (size_t from = 0; from <= body.size();) {
      const size_t space = std::min(body.find(' ', from), body.size());
      const std::string word = body.substr(from, space - from);
      const std::string longer = line.empty() ? word : line + " " + word;
      if (width(longer) < kTextWindow || line.empty()) {
        line = longer;
      } else {
        shown(line);
        line = word;
      }
      from = space + 1;
    }
    if (!line.empty()) shown(line);
  }

  CallBuiltin("font_delete", {font});
  Sequence_TableReset();
  Rooms_Free();
  Value_CodeTableClear();
  Script_Free();
  GameData_Free();
}

}  // namespace
}  // namespace bw::game::sign_text_fit_test
