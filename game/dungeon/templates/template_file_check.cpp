// RoomTemplates_CheckFile: the room template file as the rest of the game reads it, checked once
// after parsing, so that a bad file stops the game at start-up with one report naming the file,
// the template and the member, not with an index error in the middle of a level build.
//
// What the game relies on: ten classes, each with templates; the eight special-room subclasses;
// the fixed start and boss rooms by name and type; every template a struct with its name, type,
// size and size index, property list and eight transformation flags; doors on the door places of
// the template's size, with their positions and the door codes they give; at most four zones per
// main section; main section ids that index the template's sections; a built-in section for
// class 7; object layers of objects with a rectangle; forced themes inside the tileset's bands.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/core/routine.h"
#include "game/dungeon/templates/template_object_layers.h"

namespace bw::game::template_file_check {

BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(array_length);
BW_FUNCTION(GetTransformedDoorPosition);
BW_FUNCTION(RoomTemplates_CheckHandPlaced);

BW_VAR(DoorCoordinates);
BW_VAR(Location);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

namespace {

bool IsArray(const Value& v) { return v.Kind() == KIND_ARRAY; }
bool IsStruct(const Value& v) { return v.Kind() == KIND_OBJECT; }
bool IsNumber(const Value& v) {
  const uint32_t k = v.Kind();
  return k == KIND_REAL || k == KIND_INT32 || k == KIND_INT64;
}
bool IsWhole(const Value& v, double lo, double hi) {
  if (!IsNumber(v)) return false;
  const double d = v.Real();
  return d >= lo && d <= hi && d == double(int64_t(d));
}

std::string Num(double d) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", d);
  return text;
}


class Checker {
 public:
  Checker(RoutineFrame& f, std::string file) : f_(f), file_(std::move(file)) {}

  std::string Run(const Value& root) {
    if (!IsArray(root) || Length(root) < 10) return Fault("", "the top level is not an array of ten template classes");
    for (int k = 0; k < 10; ++k) {
      const Value subclasses = root[k];
      const std::string cls = "class " + std::to_string(k);
      if (!IsArray(subclasses)) return Fault(cls, "is not an array of subclasses");
      int templates = 0;
      for (int s = 0, subs = Length(subclasses); s < subs; ++s) {
        const Value list = subclasses[s];
        const std::string sub = cls + ", subclass " + std::to_string(s);
        if (!IsArray(list)) return Fault(sub, "is not an array of templates");
        for (int i = 0, n = Length(list); i < n; ++i) {
          where_ = sub + ", template " + std::to_string(i);
          levelZero_ = k == 9 && s == 1;
          if (!Template(k, list[i])) return fault_;
          ++templates;
        }
      }
      if (templates == 0) return Fault(cls, "has no template");
    }
    // The special-room picker reads the count of every subclass 0-7 of class 8.
    if (Length(root[8]) < 8) return Fault("class 8", "has fewer than the eight special-room subclasses");
    static constexpr struct {
      int subclass;
      const char *name, *type;
    } kFixed[] = {{0, "Default", "Boss"}, {0, "Dozazid", "Boss"}, {1, "South", "Start"}, {1, "North", "Start"}};
    for (const auto& fixed : kFixed) {
      const std::string sub = "class 9, subclass " + std::to_string(fixed.subclass);
      if (Length(root[9]) <= fixed.subclass) return Fault(sub, "is missing");
      const Value list = root[9][fixed.subclass];
      bool found = false;
      for (int i = 0, n = Length(list); i < n && !found; ++i)
        found = Get(list[i], "name") == fixed.name && Get(list[i], "type") == fixed.type;
      if (!found) return Fault(sub, std::string("has no template named \"") + fixed.name + "\" of type \"" + fixed.type + "\"");
    }
    return "";
  }

 private:
  // Every section's layers of its class (its area, zones and the places its spawners take) hold
  // objects with a rectangle, as the spawners read them.
  bool SectionLayers(const Value& sections, int cls) {
    for (int s = 0, count = Length(sections); s < count; ++s) {
      const Value section = sections[s];
      if (!IsStruct(section)) continue;
      for (const char* const* name = templates::kTemplateSectionLayers[cls]; *name != nullptr; ++name) {
        const char* layer = *name;
        if (!Has(section, layer)) continue;
        const Value list = Get(section, layer);
        const std::string member = "Sections[" + std::to_string(s) + "]." + layer;
        if (!IsArray(list)) return Bad(member, "is not an array of objects");
        for (int i = 0, n = Length(list); i < n; ++i)
          if (!Object(list[i], member + "[" + std::to_string(i) + "]")) return false;
      }
    }
    return true;
  }
  // Hand-placed objects whose handler reads a number from the object's type, or stamps from the
  // level's band of the tileset (above the tileset on level 0, whose rooms are the start rooms).
  bool HandPlaced(const Value& objs) {
    static constexpr int kNumberTypes[] = {186, 159, 158, 160, 165, 166, 168, 169, 189};
    static constexpr int kLevelBandPieces[] = {272, 269, 270, 271};
    static constexpr int kWallFittings[] = {226, 223, 224, 225};
    const auto in = [](const Value& gid, const auto& list) {
      for (int g : list)
        if (gid == g) return true;
      return false;
    };
    for (int i = 0, n = Length(objs); i < n; ++i) {
      const Value o = objs[i];
      if (!Has(o, "gid")) continue;
      const Value gid = Get(o, "gid"), type = Get(o, "type");
      const std::string member = "Objs[" + std::to_string(i) + "]";
      if (in(gid, kNumberTypes) && !Has(o, "type"))
        return Bad(member, "has no type, the number of the piece's style that its handler reads");
      if (in(gid, kNumberTypes) && !SpellsNumber(type)) return Bad(member + ".type", "is not a number");
      if (levelZero_ && (in(gid, kLevelBandPieces) || (in(gid, kWallFittings) && !(type == "Light"))))
        return Bad(member, "stamps from the level band, which level 0 does not have");
    }
    return true;
  }
  static bool SpellsNumber(const Value& v) {
    if (IsNumber(v)) return true;
    const char* text = v.Text();
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    std::strtod(text, &end);
    return *end == '\0';
  }

  int Length(const Value& v) { return f_.Call(array_length, v).Int(); }
  bool Has(const Value& s, const char* member) { return f_.Call(variable_struct_exists, s, member).Truthy(); }
  Value Get(const Value& s, const char* member) { return f_.Call(variable_struct_get, s, member); }

  std::string Fault(const std::string& where, const std::string& what) {
    std::string text = file_ + ":";
    if (!where.empty()) text += " " + where;
    return text + " " + what;
  }
  // Records the fault of the template in hand; false, so callers return at once.
  bool Bad(const std::string& member, const std::string& what) {
    fault_ = file_ + ": " + where_ + name_ + ": member " + member + " " + what;
    return false;
  }

  bool Properties(const Value& list, const std::string& member) {
    if (!IsArray(list)) return Bad(member, "is not an array of properties");
    for (int i = 0, n = Length(list); i < n; ++i) {
      const Value p = list[i];
      const std::string m = member + "[" + std::to_string(i) + "]";
      if (!IsStruct(p) || Get(p, "name").Text() == nullptr) return Bad(m, "is not a property with a text name");
      if (!Has(p, "value")) return Bad(m, "has no value");
    }
    return true;
  }
  // The values of the first entries of these names in a property list, -1 for a name none has:
  // one pass over the list for all of them.
  template <size_t N>
  std::array<Value, N> PropertiesNamed(const Value& list, const char* const (&wanted)[N]) {
    std::array<Value, N> found;
    found.fill(Value(-1));
    bool seen[N] = {};
    for (int i = 0, n = Length(list); i < n; ++i) {
      const Value entry = list[i];
      const Value name = Get(entry, "name");
      for (size_t k = 0; k < N; ++k) {
        if (seen[k] || !(name == wanted[k])) continue;
        found[k] = Get(entry, "value");
        seen[k] = true;
      }
    }
    return found;
  }

  bool Object(const Value& o, const std::string& member) {
    if (!IsStruct(o)) return Bad(member, "is not an object");
    static constexpr const char* kFields[] = {"x", "y", "width", "height"};
    Value rect[4];
    for (int k = 0; k < 4; ++k) {
      rect[k] = Get(o, kFields[k]);
      if (!IsNumber(rect[k])) return Bad(member + "." + kFields[k], "is not a number");
    }
    if (rect[2].Real() < 0 || rect[3].Real() < 0) return Bad(member, "has a negative size");
    if (Has(o, "gid") && !IsNumber(Get(o, "gid"))) return Bad(member + ".gid", "is not a number");
    if (Has(o, "rotation")) {
      const Value r = Get(o, "rotation");
      if (!(IsNumber(r) && (r == 0 || r == 90 || r == -90 || r == 180)))
        return Bad(member + ".rotation", "is not 0, 90, -90 or 180");
    }
    if (Has(o, "properties") && !Properties(Get(o, "properties"), member + ".properties")) return false;
    return true;
  }
  bool Layer(const Value& t, const char* layer) {
    if (!Has(t, layer)) return true;
    const Value list = Get(t, layer);
    if (!IsArray(list)) return Bad(layer, "is not an array of objects");
    for (int i = 0, n = Length(list); i < n; ++i)
      if (!Object(list[i], std::string(layer) + "[" + std::to_string(i) + "]")) return false;
    return true;
  }

  bool Template(int cls, const Value& t) {
    name_.clear();
    if (!IsStruct(t)) return Bad("", "is not a template object");
    const Value name = Get(t, "name");
    if (name.Text() == nullptr) return Bad("name", "is not a text");
    name_ = std::string(" (\"") + name.Text() + "\")";
    if (Get(t, "type").Text() == nullptr) return Bad("type", "is not a text");
    if (!Properties(Get(t, "properties"), "properties")) return false;
    const Value size = Get(t, "SizeIndex");
    if (!IsWhole(size, 0, 3)) return Bad("SizeIndex", "is not a room size index 0-3");
    const int sizeIndex = size.Int();
    static constexpr int kPixels[4][2] = {{256, 256}, {256, 512}, {512, 256}, {512, 512}};
    if (!(Get(t, "width") == kPixels[sizeIndex][0]) || !(Get(t, "height") == kPixels[sizeIndex][1]))
      return Bad("width, height", "do not give the size of room size " + std::to_string(sizeIndex));
    const Value allowed = Get(t, "RoomTransformationsAllowed");
    if (!IsArray(allowed) || Length(allowed) != 8) return Bad("RoomTransformationsAllowed", "is not 8 truth values");

    for (const char* layer : templates::kTemplateObjectLayers[cls]) {
      if (layer == nullptr) break;
      if (!Layer(t, layer)) return false;
    }
    if (Has(t, "Objs") && IsArray(Get(t, "Objs")) && !HandPlaced(Get(t, "Objs"))) return false;
    if (!Doors(t, sizeIndex, allowed)) return false;
    if (!Sections(t, cls)) return false;
    if (!SpecialObjectSpots(t, cls)) return false;
    return Themes(Get(t, "properties"));
  }

  bool Doors(const Value& t, int sizeIndex, const Value& allowed) {
    if (!Has(t, "Doors")) return true;
    const Value doors = Get(t, "Doors");
    if (!IsArray(doors)) return Bad("Doors", "is not an array of doors");
    const int n = Length(doors);
    if (n == 0) return true;
    int64_t codes[8] = {};
    for (int d = 0; d < n; ++d) {
      const Value door = doors[d];
      const std::string m = "Doors[" + std::to_string(d) + "]";
      if (!Object(door, m)) return false;
      const Value position = Get(door, "Position");
      if (!IsWhole(position, 1, 24)) return Bad(m + ".Position", "is not a door position 1-24");
      const Value place = f_.Global(DoorCoordinates)[sizeIndex][position.Int()];
      if (!(Get(door, "x") == f_.Member(place, x).Get()) || !(Get(door, "y") == f_.Member(place, y).Get()))
        return Bad(m, "at (" + Num(Get(door, "x").Real()) + ", " + Num(Get(door, "y").Real()) +
                          ") is not on the place of door position " + std::to_string(position.Int()));
      if (!(Get(door, "Location") == f_.Member(place, Location).Get()))
        return Bad(m + ".Location", "is not the side of door position " + std::to_string(position.Int()));
      for (int k = 0; k < 8; ++k) {
        if (!allowed[k].Truthy()) continue;
        codes[k] |= int64_t{1} << (TransformedPosition(position.Int(), k) - 1);
      }
    }
    const Value stored = Get(t, "DoorCode");
    if (!IsArray(stored) || Length(stored) != 8) return Bad("DoorCode", "is not 8 door-position sets");
    for (int k = 0; k < 8; ++k)
      if (!(stored[k] == double(codes[k])))
        return Bad("DoorCode[" + std::to_string(k) + "]", "is not the set its doors give (" + Num(double(codes[k])) + ")");
    return true;
  }

  bool Sections(const Value& t, int cls) {
    const bool split = Has(t, "Split_MainSectionIDs");
    const bool hasSections = Has(t, "Sections");
    const Value sections = Get(t, "Sections");
    if (hasSections && !IsArray(sections)) return Bad("Sections", "is not an array of sections");
    Value ids = RoutineFrame::Array({Value(0)});
    if (split) {
      ids = Get(t, "Split_MainSectionIDs");
      if (!IsArray(ids) || Length(ids) == 0) return Bad("Split_MainSectionIDs", "is not an array of section ids");
    }
    const int m = Length(ids);
    for (int s = 0; s < m; ++s) {
      const std::string member = split ? "Split_MainSectionIDs[" + std::to_string(s) + "]" : "Sections[0]";
      if (!IsWhole(ids[s], 0, 30)) return Bad(member, "is not a section id 0-30");
      const int id = ids[s].Int();
      if (!hasSections) {
        if (split) return Bad("Sections", "is missing for the main sections");
        continue;
      }
      if (id >= Length(sections) || !IsStruct(sections[id]))
        return Bad(member, "names section " + std::to_string(id) + ", which Sections lacks");
      const Value section = sections[id];
      if (Has(section, "Zones")) {
        const Value zones = Get(section, "Zones");
        const std::string zm = "Sections[" + std::to_string(id) + "].Zones";
        if (!IsArray(zones)) return Bad(zm, "is not an array of zones");
        if (Length(zones) > 4) return Bad(zm, "holds more than four zones");
        for (int z = 0, n = Length(zones); z < n; ++z)
          if (!Object(zones[z], zm + "[" + std::to_string(z) + "]")) return false;
      }
    }
    if (hasSections && !SectionLayers(sections, cls)) return false;
    if (Has(t, "Doors") && Length(Get(t, "Doors")) > 0) {
      const Value zc = Get(t, "ZoneCodes");
      if (!IsArray(zc) || Length(zc) != 8) return Bad("ZoneCodes", "is not 8 arrays of zone sets");
      for (int k = 0; k < 8; ++k) {
        if (!IsArray(zc[k]) || Length(zc[k]) != m) return Bad("ZoneCodes[" + std::to_string(k) + "]", "does not hold one entry per main section");
        for (int s = 0; s < m; ++s)
          if (!IsArray(zc[k][s]) || Length(zc[k][s]) < 4)
            return Bad("ZoneCodes[" + std::to_string(k) + "][" + std::to_string(s) + "]", "is not four zone sets");
      }
    }
    if (cls == 7 && !IsWhole(PropertiesNamed(Get(t, "properties"), {"BuiltInSection"})[0], 1, 30))
      return Bad("properties.BuiltInSection", "is not a section id 1-30");
    return true;
  }

  // The special objects' spots that the spawners read without a fallback: a class-6 room fills
  // its spike rectangles when its obstacles include spikes, and a rolling spike block rolls along
  // the axis its tile id gives.
  bool SpecialObjectSpots(const Value& t, int cls) {
    if (cls == 6 && !IsArray(Get(t, "Spikes"))) return Bad("Spikes", "is missing: a class-6 room's spike floors are its rectangles");
    if (!Has(t, "Sections") || !IsArray(Get(t, "Sections"))) return true;
    const Value sections = Get(t, "Sections");
    for (int s = 0, count = Length(sections); s < count; ++s) {
      if (!IsStruct(sections[s]) || !Has(sections[s], "RollingSpikes")) continue;
      const Value spikes = Get(sections[s], "RollingSpikes");
      for (int i = 0, n = Length(spikes); i < n; ++i) {
        const Value tile = IsStruct(spikes[i]) ? Get(spikes[i], "gid") : Value();
        if (!(tile == 218) && !(tile == 219))
          return Bad("Sections[" + std::to_string(s) + "].RollingSpikes[" + std::to_string(i) + "].gid",
                     "is not a rolling spike block's tile id, 218 or 219");
      }
    }
    return true;
  }

  // The forced themes select bands of tileset rows: each must lie inside the tileset.
  bool Themes(const Value& props) {
    static constexpr const char* kThemes[] = {"ForceWallTheme", "ForceFloorTheme", "ForceFloorTheme_Upper",
                                              "ForceFloorTheme_Lower"};
    const std::array<Value, 4> themes = PropertiesNamed(props, kThemes);
    const Value wall = themes[0];
    if (!(wall == -1) && !IsWhole(wall, 0, 14)) return Bad("properties.ForceWallTheme", "is not a wall theme 0-14");
    const Value band = themes[1];
    if (!(band == -1) && !IsWhole(band, 0, 15)) return Bad("properties.ForceFloorTheme", "is not a floor band 0-15");
    for (size_t k = 2; k < 4; ++k) {
      const char* theme = kThemes[k];
      const Value v = themes[k];
      if (v == -1) continue;
      if (!IsWhole(v, 0, 3)) return Bad(std::string("properties.") + theme, "is not a floor theme 0-3");
      if (band == -1) return Bad(std::string("properties.") + theme, "is given without ForceFloorTheme, its band");
    }
    return true;
  }

  // The place door position `position` (1-24) takes under transformation `code`, as the game's
  // own transformation gives it: asked once for each pair, as every template's doors ask again.
  int TransformedPosition(int position, int code) {
    int& p = transformed_[position][code];
    if (p == 0) p = f_.Call(GetTransformedDoorPosition, position, code).Int();
    return p;
  }

  RoutineFrame& f_;
  int transformed_[25][8] = {};
  std::string file_;
  std::string where_;
  std::string name_;
  bool levelZero_ = false;
  std::string fault_;
};

}  // namespace

// (parsed file, file name) -> "" when the game can use it, else the one fault found first.
BW_SCRIPT(RoomTemplates_CheckFile) {
  const Value file = Arg(1);
  Checker checker(*this, file.Text() != nullptr ? file.Text() : "data_r");
  const std::string fault = checker.Run(Arg(0));
  if (!fault.empty()) return Return(fault.c_str());
  Return(Call(RoomTemplates_CheckHandPlaced, Arg(0), file));
}

}  // namespace bw::game::template_file_check
