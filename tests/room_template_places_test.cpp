// The build's room templates (data/data_r, written by tools/dungeondata): every spawn place of a
// template's first section stands on its floor, clear of the template's own wall pieces. The
// special-object pass tests no wall for a pot group, and a chest only against the walls round its
// reserved rectangle, so a place laid over a wall puts a pot or a torch inside it, where no hero
// reaches what it holds.
// A monument or a vuderedo pedestal, a 32 x 32 block of wall, stands off the straight way in of
// every door the template offers, so a hero who comes through a door does not walk into it.

#include <gtest/gtest.h>
#include <json-c/json.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"

namespace bw::room_template_places_test {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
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

std::string Text(json_object* o, const char* key) {
  json_object* v = nullptr;
  return json_object_object_get_ex(o, key, &v) ? json_object_get_string(v) : "";
}

// The build's templates, each with where it is told in a message: class, subclass and name.
struct Template {
  json_object* json;
  std::string where;
};

class RoomTemplatePlaces : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(test::BuildProgramPath("data/data_r"), std::ios::binary);
    ASSERT_TRUE(in) << "the build writes data/data_r";
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && text.back() == '\0') text.pop_back();
    file_ = json_tokener_parse(text.c_str());
    ASSERT_NE(file_, nullptr);
    // Classes, then subclasses, then the templates of each.
    for (size_t c = 0; c < json_object_array_length(file_); ++c) {
      json_object* cls = json_object_array_get_idx(file_, c);
      for (size_t sub = 0; sub < json_object_array_length(cls); ++sub) {
        json_object* list = json_object_array_get_idx(cls, sub);
        if (!json_object_is_type(list, json_type_array)) continue;
        for (size_t t = 0; t < json_object_array_length(list); ++t) {
          json_object* tmpl = json_object_array_get_idx(list, t);
          json_object* name = nullptr;
          json_object_object_get_ex(tmpl, "name", &name);
          templates_.push_back({tmpl, "class " + std::to_string(c) + " subclass " + std::to_string(sub) + " \"" +
                                          (name ? json_object_get_string(name) : "") + "\""});
        }
      }
    }
  }
  static void TearDownTestSuite() {
    if (file_ != nullptr) json_object_put(file_);
    file_ = nullptr;
    templates_.clear();
  }
  // The sections of a template, none where it has no list of them.
  static std::vector<json_object*> Sections(const Template& t) {
    std::vector<json_object*> out;
    json_object* sections = nullptr;
    if (json_object_object_get_ex(t.json, "Sections", &sections) && json_object_is_type(sections, json_type_array))
      for (size_t i = 0; i < json_object_array_length(sections); ++i) out.push_back(json_object_array_get_idx(sections, i));
    return out;
  }

  static json_object* file_;
  static std::vector<Template> templates_;
};
json_object* RoomTemplatePlaces::file_ = nullptr;
std::vector<Template> RoomTemplatePlaces::templates_;

TEST_F(RoomTemplatePlaces, EverySpawnPlaceStandsClearOfItsTemplatesWalls) {
  // The kinds whose objects stand on the floor where the pass puts them.
  const char* const kinds[] = {"Pots",   "Treasures", "PotTreasures", "Crystals", "Torches",           "Altars",
                               "Jails",  "Monuments", "Vuderedos",    "Enemies",  "MovingSpikeBlocks", "GuruBars",
                               "RollingSpikes"};
  int rooms = 0;
  for (const Template& t : templates_) {
    const std::vector<json_object*> sections = Sections(t);
    if (sections.empty()) continue;
    std::vector<Rect> walls = Layer(t.json, "WallsLower");
    for (const Rect& r : Layer(t.json, "WallsUpper")) walls.push_back(r);
    bool placed = false;
    for (const char* kind : kinds)
      for (const Rect& p : Layer(sections[0], kind)) {
        placed = true;
        for (const Rect& wall : walls)
          EXPECT_FALSE(p.Meets(wall)) << t.where << ": a " << kind << " place at (" << p.x << ", " << p.y << ") " << p.w
                                      << " x " << p.h << " meets the wall piece at (" << wall.x << ", " << wall.y << ") "
                                      << wall.w << " x " << wall.h;
      }
    rooms += placed && !walls.empty();
  }
  // Rooms of the lower floor level only and split rooms have wall pieces of their own.
  EXPECT_GT(rooms, 0) << "no template with both spawn places and wall pieces was read";
}

// A shop stands 64 pixels tall from the top of its platform place, whatever the place's height,
// while the platform search reserves only the place's own height (and 16 pixels below) against
// the room's other objects. A lower place lets a monument or a pot group stand under the counter,
// where the hero must stand to buy. So every place is a shop tall.
TEST_F(RoomTemplatePlaces, EveryPlatformPlaceIsAsTallAsAShop) {
  constexpr int kShopHeight = 64;
  int places = 0;
  for (const Template& t : templates_)
    for (json_object* section : Sections(t))
      for (const Rect& p : Layer(section, "Altars")) {
        ++places;
        EXPECT_GE(p.h, kShopHeight) << t.where << ": the platform place at (" << p.x << ", " << p.y << ") " << p.w << " x "
                                    << p.h << " is lower than a shop";
      }
  EXPECT_GT(places, 0) << "no template with a platform place was read";
}

// The strip a hero walks from a door straight into the room: the 16 pixels in the middle of the
// doorway, 48 deep from the door's inner edge, room to step round what stands beyond it.
Rect WayIn(json_object* door) {
  constexpr int kDeep = 48;
  const int x = Field(door, "x"), y = Field(door, "y"), w = Field(door, "width"), h = Field(door, "height");
  const std::string wall = Text(door, "Location");
  if (wall == "Top") return {x + w / 2 - 8, y + h, 16, kDeep};
  if (wall == "Bottom") return {x + w / 2 - 8, y - kDeep, 16, kDeep};
  if (wall == "Left") return {x + w, y + h / 2 - 8, kDeep, 16};
  return {x - kDeep, y + h / 2 - 8, kDeep, 16};
}

// The template's doors and places turn together, so a place clear of every door's way in as drawn
// stays clear under every transformation.
TEST_F(RoomTemplatePlaces, EveryBlockPlaceStandsOffTheWayInOfEveryDoor) {
  for (const char* kind : {"Monuments", "Vuderedos"}) {
    int places = 0;
    for (const Template& t : templates_) {
      json_object* doors = nullptr;
      if (!json_object_object_get_ex(t.json, "Doors", &doors) || !json_object_is_type(doors, json_type_array)) continue;
      for (json_object* section : Sections(t))
        for (const Rect& m : Layer(section, kind)) {
          ++places;
          for (size_t i = 0; i < json_object_array_length(doors); ++i) {
            json_object* door = json_object_array_get_idx(doors, i);
            EXPECT_FALSE(m.Meets(WayIn(door))) << t.where << ": the " << kind << " place at (" << m.x << ", " << m.y
                                               << ") stands in the way in from the " << Text(door, "Location")
                                               << " door at place " << Field(door, "Position");
          }
        }
    }
    EXPECT_GT(places, 0) << "no template with a " << kind << " place was read";
  }
}

}  // namespace bw::room_template_places_test
