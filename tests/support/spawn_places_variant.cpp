// The spawn-places variant's two writers: json-c reads the variant's file, the places and asks are
// added, and the file is written back in place.

#include "tests/support/spawn_places_variant.h"

#include <json-c/json.h>

#include <utility>

namespace bw::test {

namespace fs = std::filesystem;

namespace {

// The caller owns the new object until it is added to an array, which then releases it with the
// whole tree.
json_object* Place(int x, int y, int w, int h) {
  json_object* o = json_object_new_object();
  json_object_object_add(o, "x", json_object_new_int(x));
  json_object_object_add(o, "y", json_object_new_int(y));
  json_object_object_add(o, "width", json_object_new_int(w));
  json_object_object_add(o, "height", json_object_new_int(h));
  json_object_object_add(o, "rotation", json_object_new_int(0));
  json_object_object_add(o, "name", json_object_new_string(""));
  json_object_object_add(o, "type", json_object_new_string(""));
  json_object_object_add(o, "properties", json_object_new_array());
  return o;
}

// A missing key reads as 0, just like a stored 0. The value found is only borrowed, so there is
// nothing to release.
int IntField(json_object* o, const char* key) {
  json_object* v = nullptr;
  return json_object_object_get_ex(o, key, &v) ? json_object_get_int(v) : 0;
}

}  // namespace

// Existing entries stay and the places are added after them, so a second call on the same file
// adds them all again.
bool WriteSpawnPlaces(const fs::path& file, std::string* error) {
  json_object* all = json_object_from_file(file.c_str());
  if (all == nullptr || !json_object_is_type(all, json_type_array)) {
    *error = "cannot read " + file.string();
    return false;
  }
  // The file nests three arrays, and the templates are the elements of the innermost one.
  for (size_t c = 0; c < json_object_array_length(all); ++c) {
    json_object* cls = json_object_array_get_idx(all, c);
    for (size_t s = 0; s < json_object_array_length(cls); ++s) {
      json_object* sub = json_object_array_get_idx(cls, s);
      for (size_t t = 0; t < json_object_array_length(sub); ++t) {
        json_object* tmpl = json_object_array_get_idx(sub, t);
        json_object* sections = nullptr;
        if (!json_object_object_get_ex(tmpl, "Sections", &sections) || json_object_array_length(sections) == 0) continue;
        json_object* section = json_object_array_get_idx(sections, 0);
        const int w = IntField(tmpl, "width"), h = IntField(tmpl, "height");
        // Gives the section's array of that name, adding an empty one where it is missing. The
        // section owns the array either way.
        auto layer = [&](const char* name) {
          json_object* arr = nullptr;
          if (!json_object_object_get_ex(section, name, &arr)) {
            arr = json_object_new_array();
            json_object_object_add(section, name, arr);
          }
          return arr;
        };
        // In a room of 480 by 320 this is x 48 to 432 and y 120 to 200: 48 pixels free at each
        // side, and centred on the height.
        json_object_array_add(layer("Enemies"), Place(48, h / 2 - 40, w - 96, 80));
        for (const auto& [qx, qy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
          // The same room gives x 48 or 256 and y 48 or 176, one corner for each quarter. The five
          // spots below fill at most 56 by 64 pixels from that corner.
          const int x = 48 + qx * (w / 2 - 32), y = 48 + qy * (h / 2 - 32);
          json_object_array_add(layer("Pots"), Place(x, y, 32, 16));
          json_object_array_add(layer("Treasures"), Place(x + 40, y, 16, 16));
          json_object_array_add(layer("PotTreasures"), Place(x, y + 24, 16, 16));
          json_object_array_add(layer("Crystals"), Place(x + 24, y + 24, 16, 16));
          json_object_array_add(layer("Altars"), Place(x, y + 48, 32, 16));
        }
      }
    }
  }
  const bool ok = json_object_to_file_ext(file.c_str(), all, JSON_C_TO_STRING_PLAIN) == 0;
  // Every object added above now belongs to this tree, so one release frees them all, whether or
  // not the write succeeded.
  json_object_put(all);
  if (!ok) *error = "cannot write " + file.string();
  return ok;
}

// Rooms it has filled count as asking already, so a second call on the same file changes nothing.
bool WriteRequiredObjects(const fs::path& file, std::string* error) {
  json_object* all = json_object_from_file(file.c_str());
  if (all == nullptr || !json_object_is_type(all, json_type_array)) {
    *error = "cannot read " + file.string();
    return false;
  }
  for (size_t c = 0; c < json_object_array_length(all); ++c) {
    json_object* plans = json_object_array_get_idx(all, c);
    for (size_t p = 0; p < json_object_array_length(plans); ++p) {
      json_object* rooms = nullptr;
      if (!json_object_object_get_ex(json_object_array_get_idx(plans, p), "Rooms", &rooms)) continue;
      // Starts again for each plan, so the first room filled in any plan gets 1.
      int turn = 0;
      // Only rooms with an odd index are considered; room 0 is left as it is.
      for (size_t r = 1; r < json_object_array_length(rooms); r += 2) {
        json_object* room = json_object_array_get_idx(rooms, r);
        // A room passed over does not use up a turn: if room 3 of 1, 3, 5 and 7 already asks,
        // rooms 1, 5 and 7 get 1, 2 and 1.
        if (IntField(room, "SpecialObj") != 0) continue;
        json_object_object_add(room, "SpecialObj", json_object_new_int(turn++ % 2 == 0 ? 1 : 2));
      }
    }
  }
  const bool ok = json_object_to_file_ext(file.c_str(), all, JSON_C_TO_STRING_PLAIN) == 0;
  json_object_put(all);
  if (!ok) *error = "cannot write " + file.string();
  return ok;
}

}  // namespace bw::test
