// RoomTemplates_CheckHandPlaced: the hand-placed objects ("Objs") of the room template file,
// checked once after the file's own check, so that an object the hand-placed pass could only
// place by reading outside a table, or by creating an instance of no object, stops the game at
// start-up with one report naming the template and the object.
//
// What the pass relies on: every object has its rectangle, rotation and property list; a
// monument's type is empty or the text of a style number; a character's name has its villager
// object or, for a shopkeeper, its picture; a house's "House" id names an interior template of its
// group whose grid cell lies in the level's 8 x 8 room grid; a coin area has a layout for its size
// in 16-pixel cells; the start rooms of level 0, whose level has no band of level tiles, hold no
// pond, whose rim is drawn from that band.

#include <cstdio>
#include <string>

#include "game/core/routine.h"

namespace bw::game::hand_placed_object_check {

BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(array_length);
BW_FUNCTION(asset_get_index);
BW_FUNCTION(object_exists);
BW_FUNCTION(sprite_exists);

namespace {

constexpr int kGridCells = 8;

bool IsArray(const Value& v) { return v.Kind() == KIND_ARRAY; }
bool IsStruct(const Value& v) { return v.Kind() == KIND_OBJECT; }
bool IsNumber(const Value& v) {
  const uint32_t k = v.Kind();
  return k == KIND_REAL || k == KIND_INT32 || k == KIND_INT64;
}
bool IsCell(const Value& v) {
  return IsNumber(v) && v.Real() >= 0 && v.Real() < kGridCells && v.Real() == double(int64_t(v.Real()));
}
// The text of a number as the runtime's `real` reads it: digits with an optional sign and point.
bool IsNumberText(const char* text) {
  if (text == nullptr || *text == '\0') return false;
  const char* p = text;
  if (*p == '-' || *p == '+') ++p;
  bool digits = false, point = false;
  for (; *p != '\0'; ++p) {
    if (*p >= '0' && *p <= '9') digits = true;
    else if (*p == '.' && !point) point = true;
    else return false;
  }
  return digits;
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
    root_ = root;
    for (int k = 0; k < Length(root); ++k) {
      const Value subclasses = root[k];
      for (int s = 0; s < Length(subclasses); ++s) {
        const Value list = subclasses[s];
        for (int i = 0; i < Length(list); ++i) {
          const Value t = list[i];
          if (!IsStruct(t) || !Has(t, "Objs")) continue;
          const Value name = Get(t, "name");
          where_ = "class " + std::to_string(k) + ", subclass " + std::to_string(s) + ", template " +
                   std::to_string(i) + (name.Text() != nullptr ? std::string(" (\"") + name.Text() + "\")" : "");
          startRoom_ = k == 9 && s == 1;
          const Value objs = Get(t, "Objs");
          if (!IsArray(objs)) return Fault("Objs", "is not an array of objects");
          for (int j = 0; j < Length(objs); ++j)
            if (!Object(objs[j], "Objs[" + std::to_string(j) + "]")) return fault_;
        }
      }
    }
    return "";
  }

 private:
  int Length(const Value& v) { return IsArray(v) ? f_.Call(array_length, v).Int() : 0; }
  bool Has(const Value& s, const char* member) { return f_.Call(variable_struct_exists, s, member).Truthy(); }
  Value Get(const Value& s, const char* member) { return f_.Call(variable_struct_get, s, member); }
  Value Property(const Value& list, const char* wanted) {
    for (int i = 0; i < Length(list); ++i)
      if (IsStruct(list[i]) && Get(list[i], "name") == wanted) return Get(list[i], "value");
    return -1;
  }
  std::string Fault(const std::string& member, const std::string& what) {
    return file_ + ": " + where_ + ": member " + member + " " + what;
  }
  bool Bad(const std::string& member, const std::string& what) {
    fault_ = Fault(member, what);
    return false;
  }

  bool Object(const Value& o, const std::string& member) {
    if (!IsStruct(o)) return Bad(member, "is not an object");
    for (const char* field : {"x", "y", "width", "height", "rotation", "properties"})
      if (!Has(o, field)) return Bad(member, std::string("has no ") + field);
    for (const char* field : {"x", "y", "width", "height", "rotation"})
      if (!IsNumber(Get(o, field))) return Bad(member + "." + field, "is not a number");
    if (!IsArray(Get(o, "properties"))) return Bad(member + ".properties", "is not an array of properties");
    if (!Has(o, "gid")) return true;
    const Value gid = Get(o, "gid");
    if (!IsNumber(gid)) return true;
    const std::string at = member + " (gid " + Num(gid.Real()) + ")";
    const Value props = Get(o, "properties"), type = Get(o, "type"), name = Get(o, "name");
    switch (gid.Int()) {
      case 41:
        if (Has(o, "type") && !(type == Value("")) && !IsNumberText(type.Text()))
          return Bad(at + ".type", "is not the text of a monument style number");
        break;
      case 209:
        if (type == Value("OldLady")) break;
        if (name.Text() == nullptr) return Bad(at + ".name", "is not a text");
        if (type == Value("ShopKeeper")) {
          const std::string sprite = std::string("sShopKeeper_") + name.Text();
          if (!f_.Call(sprite_exists, f_.Call(asset_get_index, sprite.c_str())).Truthy())
            return Bad(at + ".name", "names a shopkeeper with no sprite \"" + sprite + "\"");
        } else {
          const std::string object = std::string("o") + name.Text();
          if (!f_.Call(object_exists, f_.Call(asset_get_index, object.c_str())).Truthy())
            return Bad(at + ".name", "names a villager with no object \"" + object + "\"");
        }
        break;
      case 94:
      case 214:
        if (!Interior(Property(props, "House"), gid.Int() == 94))
          return Bad(at + ".properties.House", "names no interior template with a grid cell in its group");
        break;
      case 86:
      case 87:
      case 88: {
        const int columns = int(Get(o, "width").Real() / 16), rows = int(Get(o, "height").Real() / 16);
        if (!((columns == 1 && rows == 1) || (columns == 5 && rows == 5) || (columns == 3 && rows == 7)))
          return Bad(at, "is " + std::to_string(columns) + " x " + std::to_string(rows) +
                             " coin cells, a size with no coin layout (1 x 1, 5 x 5 or 3 x 7)");
        break;
      }
      case 262:
      case 314:
        if (startRoom_) return Bad(at, "is a pond in a start room of level 0, whose rim would lie above the tileset");
        break;
      default:
        break;
    }
    return true;
  }

  // The sized house finds its interior in class 4 or 5 (by level), the fixed house in class 4;
  // subclass 1 each.
  bool Interior(const Value& house, bool sized) {
    for (int cls : {4, 5}) {
      if (cls == 5 && !sized) break;
      if (Length(root_) <= cls || Length(root_[cls]) <= 1) continue;
      const Value group = root_[cls][1];
      for (int k = 0; k < Length(group); ++k) {
        const Value t = group[k];
        if (!IsStruct(t) || !(Get(t, "id") == house)) continue;
        const Value props = Get(t, "properties");
        if (IsCell(Property(props, "House_MapGridX")) && IsCell(Property(props, "House_MapGridY"))) return true;
        break;  // the first template of the id is the interior
      }
    }
    return false;
  }

  RoutineFrame& f_;
  std::string file_;
  std::string where_;
  std::string fault_;
  Value root_;
  bool startRoom_ = false;
};

}  // namespace

// (parsed file, file name) -> "" when every hand-placed object can be placed, else the first fault.
BW_SCRIPT(RoomTemplates_CheckHandPlaced) {
  const Value file = Arg(1);
  Checker checker(*this, file.Text() != nullptr ? file.Text() : "data_r");
  const std::string fault = checker.Run(Arg(0));
  Return(fault.c_str());
}

}  // namespace bw::game::hand_placed_object_check
