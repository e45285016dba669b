// The build's room templates (data/data_r, written by tools/dungeondata): every spawn place of a
// template's first section stands on its floor, clear of the template's own wall pieces. The
// special-object pass tests no wall for a pot group, and a chest only against the walls round its
// reserved rectangle, so a place laid over a wall puts a pot or a torch inside it, where no hero
// reaches what it holds.

#include <gtest/gtest.h>
#include <json-c/json.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"

namespace bw::room_template_places_test {

struct Rect {
  int x, y, w, h;
  bool Meets(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

int Field(json_object* o, const char* key) {
  json_object* v = nullptr;
  return json_object_object_get_ex(o, key, &v) ? json_object_get_int(v) : 0;
}

std::vector<Rect> Layer(json_object* o, const char* name) {
  std::vector<Rect> out;
  json_object* list = nullptr;
  if (!json_object_object_get_ex(o, name, &list) || !json_object_is_type(list, json_type_array)) return out;
  for (size_t i = 0; i < json_object_array_length(list); ++i) {
    json_object* r = json_object_array_get_idx(list, i);
    out.push_back({Field(r, "x"), Field(r, "y"), Field(r, "width"), Field(r, "height")});
  }
  return out;
}

TEST(RoomTemplatePlaces, EverySpawnPlaceStandsClearOfItsTemplatesWalls) {
  std::ifstream in(test::BuildProgramPath("data/data_r"), std::ios::binary);
  ASSERT_TRUE(in) << "the build writes data/data_r";
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && text.back() == '\0') text.pop_back();
  json_object* file = json_tokener_parse(text.c_str());
  ASSERT_NE(file, nullptr);
  // The kinds whose objects stand on the floor where the pass puts them.
  const char* const kinds[] = {"Pots",   "Treasures", "PotTreasures", "Crystals", "Torches",           "Altars",
                               "Jails",  "Monuments", "Vuderedos",    "Enemies",  "MovingSpikeBlocks", "GuruBars",
                               "RollingSpikes"};
  int rooms = 0;
  // Classes, then subclasses, then the templates of each.
  for (size_t c = 0; c < json_object_array_length(file); ++c) {
    json_object* cls = json_object_array_get_idx(file, c);
    for (size_t sub = 0; sub < json_object_array_length(cls); ++sub) {
      json_object* list = json_object_array_get_idx(cls, sub);
      if (!json_object_is_type(list, json_type_array)) continue;
      for (size_t t = 0; t < json_object_array_length(list); ++t) {
        json_object* tmpl = json_object_array_get_idx(list, t);
        json_object *sections = nullptr, *name = nullptr;
        if (!json_object_object_get_ex(tmpl, "Sections", &sections) || json_object_array_length(sections) == 0) continue;
        json_object_object_get_ex(tmpl, "name", &name);
        const std::string where = "class " + std::to_string(c) + " subclass " + std::to_string(sub) + " \"" +
                                  (name ? json_object_get_string(name) : "") + "\"";
        std::vector<Rect> walls = Layer(tmpl, "WallsLower");
        for (const Rect& r : Layer(tmpl, "WallsUpper")) walls.push_back(r);
        json_object* first = json_object_array_get_idx(sections, 0);
        bool placed = false;
        for (const char* kind : kinds)
          for (const Rect& p : Layer(first, kind)) {
            placed = true;
            for (const Rect& wall : walls)
              EXPECT_FALSE(p.Meets(wall)) << where << ": a " << kind << " place at (" << p.x << ", " << p.y << ") "
                                          << p.w << " x " << p.h << " meets the wall piece at (" << wall.x << ", "
                                          << wall.y << ") " << wall.w << " x " << wall.h;
          }
        rooms += placed && !walls.empty();
      }
    }
  }
  json_object_put(file);
  // Rooms of the lower floor level only and split rooms have wall pieces of their own.
  EXPECT_GT(rooms, 0) << "no template with both spawn places and wall pieces was read";
}

}  // namespace bw::room_template_places_test
