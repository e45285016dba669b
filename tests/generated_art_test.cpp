// The game's generated art over its whole manifest: every family of sprites a look of its own
// (no two enemy species, bosses, people or item classes alike), every glyph of every sprite font
// drawn from the font, and two builds of the data file the same bytes.

#include <gtest/gtest.h>
#include <json-c/json.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runner/base/utf8_text.h"
#include "runner/graphics/bitmap32.h"
#include "tests/support/game_data_variant.h"
#include "tools/datawin/art_recipes.h"
#include "tools/datawin/font_raster.h"
#include "tools/datawin/sprite_font_glyph.h"

namespace bw::generated_art_test {

namespace fs = std::filesystem;

struct SpriteEntry {
  std::string name;
  int width = 16, height = 16;
  std::string glyphs;
  int glyphsFrom = -1, frames = 1;
};

std::vector<SpriteEntry> GameSprites() {
  std::vector<SpriteEntry> out;
  json_object* root = json_object_from_file((std::string(BW_SOURCE_DIR) + "/game/data/sprites.json").c_str());
  json_object* entries = nullptr;
  if (root == nullptr || !json_object_object_get_ex(root, "entries", &entries)) return out;
  for (size_t i = 0; i < json_object_array_length(entries); ++i) {
    json_object* e = json_object_array_get_idx(entries, i);
    SpriteEntry s;
    json_object* v = nullptr;
    if (json_object_object_get_ex(e, "name", &v)) s.name = json_object_get_string(v);
    if (json_object_object_get_ex(e, "width", &v)) s.width = json_object_get_int(v);
    if (json_object_object_get_ex(e, "height", &v)) s.height = json_object_get_int(v);
    if (json_object_object_get_ex(e, "frames", &v)) s.frames = json_object_get_int(v);
    if (json_object_object_get_ex(e, "glyphs", &v)) s.glyphs = json_object_get_string(v);
    if (json_object_object_get_ex(e, "glyphsFrom", &v)) s.glyphsFrom = json_object_get_int(v);
    out.push_back(s);
  }
  json_object_put(root);
  return out;
}

TEST(GeneratedArt, NoTwoFamiliesOfTheGamesSpritesShareALook) {
  const std::vector<SpriteEntry> sprites = GameSprites();
  ASSERT_GT(sprites.size(), 400u);
  std::vector<std::string> names;
  for (const SpriteEntry& s : sprites) names.push_back(s.name);
  const datawin::art::ArtRecipes recipes(names);
  std::map<std::string, std::tuple<int, int, uint32_t>> lookOf;   // family -> kind, shape, colour
  std::map<std::tuple<int, int, uint32_t>, std::string> familyOf;
  int species = 0;
  for (const SpriteEntry& s : sprites) {
    if (s.name.empty() || !s.glyphs.empty() || s.glyphsFrom >= 0) continue;
    const datawin::art::SpriteRecipe r = recipes.Choose(s.name);
    if (r.kind == datawin::art::RecipeKind::Box) continue;  // a thing the names do not say
    const std::tuple<int, int, uint32_t> look{int(r.kind), r.shape, r.colour};
    species += r.family.rfind("species ", 0) == 0 && !lookOf.count(r.family);
    const auto [it, fresh] = lookOf.emplace(r.family, look);
    EXPECT_TRUE(fresh || it->second == look) << s.name << ": one family, two looks";
    const auto [other, unused] = familyOf.emplace(look, r.family);
    EXPECT_EQ(other->second, r.family) << s.name << " looks like " << other->second;
  }
  EXPECT_GE(species, 2) << "the enemy species the manifest has";
  EXPECT_GT(lookOf.size(), 100u);
}

// The item objects of the game's manifest with their sprite indexes.
std::vector<std::pair<std::string, int>> ItemObjects() {
  std::vector<std::pair<std::string, int>> out;
  json_object* root = json_object_from_file((std::string(BW_SOURCE_DIR) + "/game/data/objects.json").c_str());
  json_object* entries = nullptr;
  if (root == nullptr || !json_object_object_get_ex(root, "entries", &entries)) return out;
  for (size_t i = 0; i < json_object_array_length(entries); ++i) {
    json_object* e = json_object_array_get_idx(entries, i);
    json_object *name = nullptr, *sprite = nullptr;
    if (json_object_object_get_ex(e, "name", &name) && json_object_object_get_ex(e, "sprite", &sprite) &&
        std::string(json_object_get_string(name)).rfind("oItem_", 0) == 0)
      out.emplace_back(json_object_get_string(name), json_object_get_int(sprite));
  }
  json_object_put(root);
  return out;
}

// What the player sees of an item, in a pickup, the inventory and the shops, is its object's
// sprite at the item's frame: every item of every kind (each gem, rod, potion, ...) a picture
// no other item has. And the HUD's equipment window shows a thing not owned yet (frame 0 of its
// counter sprites) otherwise than each it can own.
TEST(GeneratedArt, NoTwoItemsShareAPicture) {
  const std::vector<SpriteEntry> sprites = GameSprites();
  std::map<int, SpriteEntry> byIndex;
  {
    json_object* root = json_object_from_file((std::string(BW_SOURCE_DIR) + "/game/data/sprites.json").c_str());
    json_object* entries = nullptr;
    ASSERT_TRUE(root != nullptr && json_object_object_get_ex(root, "entries", &entries));
    for (size_t i = 0; i < json_object_array_length(entries); ++i) {
      json_object* v = nullptr;
      if (json_object_object_get_ex(json_object_array_get_idx(entries, i), "index", &v))
        byIndex[json_object_get_int(v)] = sprites[i];
    }
    json_object_put(root);
  }
  std::vector<std::string> names;
  for (const SpriteEntry& s : sprites) names.push_back(s.name);
  const datawin::art::ArtRecipes recipes(names);
  auto picture = [&](const SpriteEntry& s, int frame) {
    CBitmap32 p;
    std::string error;
    EXPECT_TRUE(datawin::art::DrawRecipe(recipes.Choose(s.name), s.width, s.height, 0, frame, s.frames, &p, &error))
        << error;
    return p.pixels;
  };
  // Two pictures look alike when fewer than a tenth of the pixels either covers differ: a glint
  // moved across the same drawing does not make two items.
  auto alike = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return false;
    size_t covered = 0, differ = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      if ((a[i] >> 24) == 0 && (b[i] >> 24) == 0) continue;
      ++covered;
      differ += a[i] != b[i];
    }
    return differ * 10 < covered;
  };
  std::vector<std::pair<std::vector<uint32_t>, std::string>> seen;
  // The objects of one kind (an item and its variant named after it, oItem_X and oItem_X_Main)
  // share its sprite; two items of different kinds never do: the bombs' pickup once wore the
  // sprite of a dozen other items, a crate, which a look at the first of them alone let by.
  std::map<int, std::string> spritesSeen;
  for (const auto& [object, index] : ItemObjects()) {
    ASSERT_TRUE(byIndex.count(index)) << object;
    if (const auto first = spritesSeen.find(index); first != spritesSeen.end()) {
      const std::string& a = first->second;
      const bool oneKind = object.rfind(a + "_", 0) == 0 || a.rfind(object + "_", 0) == 0;
      EXPECT_TRUE(oneKind) << object << " wears the sprite of " << a << " (" << byIndex[index].name << ")";
      continue;
    }
    spritesSeen.emplace(index, object);
    const SpriteEntry& s = byIndex[index];
    for (int f = 0; f < s.frames; ++f) {
      const std::string what = object + " (" + s.name + ") frame " + std::to_string(f);
      const std::vector<uint32_t> p = picture(s, f);
      for (const auto& [other, name] : seen) EXPECT_FALSE(alike(p, other)) << what << " looks like " << name;
      seen.emplace_back(p, what);
    }
  }
  EXPECT_GT(seen.size(), 150u);
  for (const char* counter : {"sHUD_Sword", "sHUD_Shield", "sHUD_Gloves", "sHUD_Lamp", "sHUD_Map", "sHUD_Compass",
                              "sHUD_MasterKey", "sHUD_Crystal"}) {
    const auto it = std::find_if(sprites.begin(), sprites.end(), [&](const SpriteEntry& s) { return s.name == counter; });
    ASSERT_NE(it, sprites.end()) << counter;
    ASSERT_GE(it->frames, 2) << counter;
    const std::vector<uint32_t> none = picture(*it, 0);
    int opaque = 0, full = 0;
    for (uint32_t px : none) opaque += (px >> 24) != 0, full += (px >> 24) == 255;
    EXPECT_GT(opaque, 0) << counter << ": the empty place shows the thing's shape";
    EXPECT_EQ(full, 0) << counter << ": not owned, it is drawn dim";
    for (int f = 1; f < it->frames; ++f) EXPECT_FALSE(alike(picture(*it, f), none)) << counter << " frame " << f;
  }
}

// The credits box: the roll stretches it to 256 x 176 and writes the lines into a window 5
// pixels inside each of its edges, whatever lies under it. So the frame the picture draws stays
// in those 5 pixels and the window shows the box's plain fill: the lines roll over the fill, never
// over the frame. Drawn at a quarter of that size, the box's frame came out 8 pixels wide and
// its lit edge below the top frame lay 12 pixels in: the lines rolled over both.
TEST(GeneratedArt, TheCreditsBoxKeepsItsFrameOutsideTheWindowTheLinesRollIn) {
  constexpr int kBoxW = 256, kBoxH = 176, kInset = 5;
  const std::vector<SpriteEntry> sprites = GameSprites();
  const auto box = std::find_if(sprites.begin(), sprites.end(), [](const SpriteEntry& s) { return s.name == "sCreditsBox"; });
  ASSERT_NE(box, sprites.end());
  CBitmap32 picture;
  std::string error;
  ASSERT_TRUE(datawin::art::DrawRecipe(datawin::art::ArtRecipes({}).Choose(box->name), box->width, box->height, 0, 0, 1,
                                       &picture, &error))
      << error;
  // The picture as the roll draws it, each drawn pixel from the picture's pixel it falls on.
  const auto at = [&](int x, int y) { return picture.Row(y * picture.height / kBoxH)[x * picture.width / kBoxW]; };
  const uint32_t fill = at(kBoxW / 2, kBoxH / 2);
  int framed = 0;
  for (int y = kInset; y < kBoxH - kInset; ++y)
    for (int x = kInset; x < kBoxW - kInset; ++x) framed += at(x, y) != fill;
  EXPECT_EQ(framed, 0) << "pixels of the window the lines roll in that are not the box's fill";
}

TEST(GeneratedArt, EverySpriteFontHasEveryGlyphItsRangeLists) {
  std::string error;
  datawin::FontRaster* font = datawin::GlyphFontRaster(&error);
  ASSERT_NE(font, nullptr) << error;
  int fonts = 0;
  for (const SpriteEntry& s : GameSprites()) {
    if (s.glyphs.empty() && s.glyphsFrom < 0) continue;
    ++fonts;
    std::u32string range;
    if (!s.glyphs.empty()) {
      for (const char* p = s.glyphs.c_str(); *p != 0;) range.push_back(char32_t(Utf8_GetChar(&p)));
    } else {
      for (int f = 0; f < s.frames; ++f) range.push_back(char32_t(s.glyphsFrom + f));
    }
    for (char32_t c : range) {
      // Blank by nature: the space and the control characters a range runs through, but for the
      // answer cursor, which the face has no glyph for and the font draws as its own mark.
      if (c == U' ' || (c >= 127 && c < 160 && c != datawin::kAnswerCursorMark)) continue;
      if (c != datawin::kAnswerCursorMark) {
        EXPECT_TRUE(font->HasGlyph(c)) << s.name << " lacks U+" << std::hex << uint32_t(c);
      }
      CBitmap32 g;
      ASSERT_TRUE(datawin::SpriteFontGlyph(s.width, s.height, c, &g, &error)) << s.name << ": " << error;
      int ink = 0;
      for (uint32_t px : g.pixels) ink += (px >> 24) != 0;
      EXPECT_GT(ink, 0) << s.name << " draws nothing for U+" << std::hex << uint32_t(c);
    }
  }
  EXPECT_GE(fonts, 5);
}

// The sprites the game draws: those its routines name by number (drawn, or made a sprite value, by
// a literal or a named constant of the file, or by a sprite index of the game's asset table), those
// they find by a name's beginning (every sprite whose name begins so), and its objects' own
// sprites. Each has its own entry, drawn by a recipe (or given as cells, glyphs or a solid colour),
// not the framed box with its index that the manifest's fill gives every index it does not list.
TEST(GeneratedArt, EverySpriteTheGameDrawsHasArt) {
  struct Entry {
    std::string name;
    bool given = false;  // cells, glyphs or a solid colour: art the manifest itself describes
  };
  std::map<int, Entry> entries;
  {
    json_object* root = json_object_from_file((std::string(BW_SOURCE_DIR) + "/game/data/sprites.json").c_str());
    json_object* list = nullptr;
    ASSERT_TRUE(root != nullptr && json_object_object_get_ex(root, "entries", &list));
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
      json_object* e = json_object_array_get_idx(list, i);
      json_object *index = nullptr, *v = nullptr;
      if (!json_object_object_get_ex(e, "index", &index)) continue;
      Entry& entry = entries[json_object_get_int(index)];
      if (json_object_object_get_ex(e, "name", &v)) entry.name = json_object_get_string(v);
      for (const char* key : {"cells", "glyphs", "glyphsFrom", "solid"})
        entry.given = entry.given || json_object_object_get_ex(e, key, &v);
    }
    json_object_put(root);
  }
  std::vector<std::string> all;
  for (const auto& [index, entry] : entries) all.push_back(entry.name);
  const datawin::art::ArtRecipes recipes(all);

  std::map<int, std::set<std::string>> drawnBy;  // sprite -> the files or objects that draw it
  const std::regex constant(R"(\b(k\w+)\s*=\s*(\d+)\b)");
  const std::regex drawn(R"((?:Call\(draw_sprite\w*,|ASSET_SPRITE,|(?:^|[^\w])Sprite\()\s*(k\w+|\d+)\b)");
  const std::regex byName(R"re(asset_get_index,\s*(?:Value\()?"(s[A-Za-z0-9_]+)")re");
  for (const auto& f : fs::recursive_directory_iterator(fs::path(BW_SOURCE_DIR) / "game")) {
    const std::string file = f.path().filename().string();
    if (f.path().extension() != ".cpp" || file.find("_test.cpp") != std::string::npos ||
        file.find("_fuzz.cpp") != std::string::npos)
      continue;
    std::ifstream in(f.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    std::map<std::string, int> constants;
    for (std::sregex_iterator m(source.begin(), source.end(), constant), end; m != end; ++m)
      constants.emplace((*m)[1].str(), std::stoi((*m)[2].str()));
    for (std::sregex_iterator m(source.begin(), source.end(), drawn), end; m != end; ++m) {
      const std::string arg = (*m)[1].str();
      if (std::isdigit(static_cast<unsigned char>(arg[0]))) drawnBy[std::stoi(arg)].insert(file);
      else if (constants.count(arg)) drawnBy[constants[arg]].insert(file);
    }
    for (std::sregex_iterator m(source.begin(), source.end(), byName), end; m != end; ++m)
      for (const auto& [index, entry] : entries)
        if (entry.name.rfind((*m)[1].str(), 0) == 0) drawnBy[index].insert(file);
  }
  ASSERT_GT(drawnBy.size(), 10u) << "the scan finds the game's numbered sprites";
  {
    std::ifstream in(fs::path(BW_SOURCE_DIR) / "game" / "core" / "asset_ids.h");
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    const std::regex sprite(R"(constexpr\s+int32_t\s+(s[A-Z]\w*)\s*=\s*(\d+);)");
    size_t named = 0;
    for (std::sregex_iterator m(source.begin(), source.end(), sprite), end; m != end; ++m, ++named)
      drawnBy[std::stoi((*m)[2].str())].insert("asset::" + (*m)[1].str());
    ASSERT_GT(named, 10u) << "the scan finds the sprites of the game's asset table";
  }
  {
    json_object* root = json_object_from_file((std::string(BW_SOURCE_DIR) + "/game/data/objects.json").c_str());
    json_object* list = nullptr;
    ASSERT_TRUE(root != nullptr && json_object_object_get_ex(root, "entries", &list));
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
      json_object* e = json_object_array_get_idx(list, i);
      json_object *name = nullptr, *sprite = nullptr;
      if (json_object_object_get_ex(e, "name", &name) && json_object_object_get_ex(e, "sprite", &sprite) &&
          json_object_get_int(sprite) >= 0)
        drawnBy[json_object_get_int(sprite)].insert(json_object_get_string(name));
    }
    json_object_put(root);
  }
  for (const auto& [index, by] : drawnBy) {
    const auto it = entries.find(index);
    const std::string who = *by.begin();
    if (it == entries.end() || (it->second.name.empty() && !it->second.given)) {
      ADD_FAILURE() << "sprite " << index << ", drawn by " << who << ", has no entry: it is drawn as a box";
      continue;
    }
    if (it->second.given) continue;
    EXPECT_NE(recipes.Choose(it->second.name).kind, datawin::art::RecipeKind::Box)
        << "sprite " << index << " (" << it->second.name << "), drawn by " << who << ", is drawn as a box";
  }
}

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GeneratedArt, TwoBuildsOfTheDataFileAreTheSameBytes) {
  std::vector<fs::path> folders;
  for (int k = 0; k < 2; ++k) {
    char tmpl[] = "/tmp/bw_art_twice_XXXXXX";
    folders.push_back(mkdtemp(tmpl));
    std::string error;
    ASSERT_FALSE(test::WriteGameDataVariant("{}", folders.back().string(), &error).empty()) << error;
  }
  for (const char* file : {"data.win", "audiogroup1.dat", "audiogroup2.dat"}) {
    const std::vector<uint8_t> a = Bytes(folders[0] / file), b = Bytes(folders[1] / file);
    EXPECT_GT(a.size(), 1000u) << file;
    EXPECT_TRUE(a == b) << file << " differs between two builds";
  }
  // The music group's tunes are among them, encoded: one Ogg Vorbis stream per song sound.
  const std::vector<uint8_t> music = Bytes(folders[0] / "audiogroup2.dat");
  const std::string tag("OggS\0\2", 6);  // a stream's first page
  size_t streams = 0;
  for (auto at = music.begin(); (at = std::search(at, music.end(), tag.begin(), tag.end())) != music.end(); ++at)
    ++streams;
  EXPECT_GE(streams, 37u) << "the songs' sounds";
  for (const fs::path& f : folders) fs::remove_all(f);
}

}  // namespace bw::generated_art_test
