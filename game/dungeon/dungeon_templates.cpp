// The floor plans: data\data_d read once at start-up into Templates_Dungeon[class][transformation]
// [index], each ordinary plan also laid out in advance under the seven other transformations, so a
// level build only indexes the table. The file is checked before anything is built: a file that
// cannot be read or parsed, or a plan a level cannot be built from, stops the game with one report
// naming the file and why (the plan and the member for a plan).

#include <string>

#include "game/core/routine.h"
#include "game/dungeon/templates/template_file_read.h"

namespace bw::game::dungeon_templates {

// Reads the floor plan file, checks it in full and only then fills the global table, so a fault
// leaves that table unassigned. The check walks down from class to plan, room and door, and the
// first fault text found travels back up unchanged to be reported. Loading then copies each
// ordinary plan once per transformation and rewrites the copy's rooms and doors in place. Both
// halves index RoomSizeIndex and DoorCoordinates, so those two globals must be filled before the
// load runs.
BW_FUNCTION(buffer_load);
BW_FUNCTION(buffer_get_size);
BW_FUNCTION(buffer_read);
BW_FUNCTION(buffer_delete);
BW_FUNCTION(json_parse);
BW_FUNCTION(directory_exists);
BW_FUNCTION(file_attributes);
BW_FUNCTION(string);
BW_FUNCTION(array_create);
BW_FUNCTION(array_length);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(gc_collect);
BW_FUNCTION(StructCopy);
BW_FUNCTION(GetTransformedDungeonGrid);
BW_FUNCTION(GetTransformedDoorPosition);
BW_FUNCTION(GetTransformedDoorLocation);
BW_FUNCTION(GetTransformedSectionID);
BW_FUNCTION(Error);
BW_FUNCTION(Dungeon_CheckTemplates);
BW_FUNCTION(Door_GetConnectedPos);

BW_VAR(Templates_Dungeon);
BW_VAR(RoomSizeIndex);
BW_VAR(DoorCoordinates);
BW_VAR(Rooms);
BW_VAR(GridX);
BW_VAR(GridY);
BW_VAR(GridW);
BW_VAR(GridH);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(width);
BW_VAR(height);
BW_VAR(Doors);
BW_VAR(Position);
BW_VAR(Location);
BW_VAR(Section_ID);

// Both the check and the load loop stop at this count, so further classes in the file are accepted
// but never looked at.
constexpr int kClasses = 7;
// Index of the class that is stored only as the file gives it, under transformation 0. It has no
// entries for 1 to 7, so a lookup there must use 0.
constexpr int kFixedClass = 6;
constexpr int kFixedPlans = 5;  // levels 0, 13, 6, 10 and the save level

// Booleans count as numbers, so true passes wherever 1 would. Test a value with this before
// calling Real() on it.
bool IsNumber(const Value& v) {
  const uint32_t k = v.Kind();
  return k == KIND_REAL || k == KIND_INT32 || k == KIND_INT64 || k == KIND_BOOL;
}
bool IsArray(const Value& v) { return v.Kind() == KIND_ARRAY; }
bool IsStruct(const Value& v) { return v.Kind() == KIND_OBJECT; }
// The cast drops the fraction, so 3.5 becomes 3 and fails the comparison while 3.0 passes. The
// kind is tested first, so a text or a missing member gives false without being converted.
bool IsWhole(const Value& v) { return IsNumber(v) && v.Real() == double(int64_t(v.Real())); }

// Checks the parsed file; "" when a level can be built from every plan, else the first fault.
class PlanCheck {
 public:
  // Keeps a reference to the calling routine's frame, through which engine functions and globals
  // are reached, so the checker must not outlive that call.
  explicit PlanCheck(RoutineFrame& f) : f_(f) {}

  std::string Check(const Value& doc) {
    if (!IsArray(doc)) return "data_d: the file is not an array of classes";
    const int classes = f_.Call(array_length, doc).Int();
    if (classes < kClasses) return "data_d: " + std::to_string(classes) + " classes, 7 wanted";
    for (int c = 0; c < kClasses; ++c) {
      const Value plans = doc[c];
      // The place text grows at each level with zero-based indices, giving for example "data_d
      // class 2 plan 5 room 3 door 0: member Position ...".
      const std::string where = "data_d class " + std::to_string(c);
      if (!IsArray(plans)) return where + ": not an array of plans";
      const int n = f_.Call(array_length, plans).Int();
      // Every ordinary class is asked for by some level; the fixed class by five.
      if (c != kFixedClass && n == 0) return where + ": no plan";
      if (c == kFixedClass && n < kFixedPlans) return where + ": " + std::to_string(n) + " plans, 5 wanted";
      for (int t = 0; t < n; ++t) {
        std::string fault = CheckPlan(plans[t], where + " plan " + std::to_string(t));
        if (!fault.empty()) return fault;
      }
    }
    return "";
  }

 private:
  // A member that is absent comes back as undefined rather than raising an error, which is what
  // lets the callers report it by name.
  Value Get(const Value& s, const char* name) { return f_.Call(variable_struct_get, s, name); }

  std::string NeedNumber(const Value& s, const char* name, const std::string& where) {
    return IsNumber(Get(s, name)) ? "" : where + ": member " + name + " missing or not a number";
  }

  std::string CheckPlan(const Value& plan, const std::string& where) {
    if (!IsStruct(plan)) return where + ": not a struct";
    const Value rooms = Get(plan, "Rooms");
    if (rooms.IsUndefined()) return "";
    if (!IsArray(rooms)) return where + ": member Rooms not an array";
    const int count = f_.Call(array_length, rooms).Int();
    for (int r = 0; r < count; ++r) {
      // The whole room array is passed along with the index because a room that may turn secret is
      // also checked against the neighbour its first door leads to.
      std::string fault = CheckRoom(rooms, r, count, where + " room " + std::to_string(r));
      if (!fault.empty()) return fault;
    }
    return "";
  }

  std::string CheckRoom(const Value& rooms, int index, int roomCount, const std::string& where) {
    const Value room = rooms[index];
    if (!IsStruct(room)) return where + ": not a struct";
    // These come first because the code below converts several of them with Real() and uses the
    // grid sizes as table indices.
    for (const char* name : {"GridX", "GridY", "GridW", "GridH", "x", "y", "width", "height", "Section_WallType",
                             "SpecialObj", "SpecialObjSection", "Warp_DestRoomIndex", "WarpDest_WarpRoomIndex"}) {
      std::string fault = NeedNumber(room, name, where);
      if (!fault.empty()) return fault;
    }
    const double gx = Get(room, "GridX").Real(), gy = Get(room, "GridY").Real();
    const double gw = Get(room, "GridW").Real(), gh = Get(room, "GridH").Real();
    // Comparing with exactly 1 and 2 also rules out fractions, so both sizes can be cast to int
    // and used to index RoomSizeIndex.
    if (!(gw == 1 || gw == 2)) return where + ": member GridW must be 1 or 2";
    if (!(gh == 1 || gh == 2)) return where + ": member GridH must be 1 or 2";
    // The far edge is tested as well as the origin: GridX 7 with GridW 1 ends at 8 and passes,
    // while GridX 7 with GridW 2 ends at 9 and is refused.
    if (!IsWhole(Get(room, "GridX")) || gx < 0 || gx + gw > 8)
      return where + ": member GridX puts the room outside the 8 x 8 grid";
    if (!IsWhole(Get(room, "GridY")) || gy < 0 || gy + gh > 8)
      return where + ": member GridY puts the room outside the 8 x 8 grid";
    const Value section = Get(room, "Section_ID");
    // The section is optional, so an absent one passes, but a member that is present must be a
    // number.
    if (!section.IsUndefined() && !IsNumber(section)) return where + ": member Section_ID not a number";
    // The level build looks the room's section up in a template's Split_MainSectionIDs and turns it
    // with the plan: only the ids 0-30 a template can list (0 or less: no section) are meaningful.
    if (IsNumber(section) && section > 0 && !(IsWhole(section) && section.Real() <= 30))
      return where + ": member Section_ID not a section id 0-30 that Split_MainSectionIDs can list";
    const Value doors = Get(room, "Doors");
    // The member has to exist even in a room without doors. A value that is not an array ends the
    // room's check here, before the rule for secret rooms.
    if (doors.IsUndefined()) return where + ": member Doors missing";
    if (!IsArray(doors)) return "";
    const int size = f_.Global(RoomSizeIndex)[int(gw)][int(gh)].Int();
    const int doorCount = f_.Call(array_length, doors).Int();
    for (int d = 0; d < doorCount; ++d) {
      std::string fault = CheckDoor(doors[d], size, roomCount, where + " door " + std::to_string(d));
      if (!fault.empty()) return fault;
    }
    // A room that may turn secret hides its first door and the one facing it, so the first door
    // must lead to a room.
    if (Get(room, "SpecialObj") == 5) {
      if (doorCount == 0) return where + ": member Doors empty in a room that may turn secret";
      // The loop above has already shown this to be a whole number from -1 to the last room, so
      // once -1 is ruled out it can index the room array.
      const Value to = Get(doors[0], "ConnectedRoomIndex");
      if (to < 0) return where + " door 0: member ConnectedRoomIndex leads nowhere in a room that may turn secret";
      // The room it leads to must have the door facing it, which turns secret with it.
      const Value other = rooms[to.Int()];
      // The neighbour may come later in the array and not have been checked yet, so the grid
      // members needed for the facing position are tested here first.
      if (!IsStruct(other) || !IsNumber(Get(other, "GridW")) || !IsNumber(Get(other, "GridH")) ||
          !IsNumber(Get(other, "GridX")) || !IsNumber(Get(other, "GridY")))
        return where + " door 0: member ConnectedRoomIndex leads to a room without its grid members";
      const double ow = Get(other, "GridW").Real(), oh = Get(other, "GridH").Real();
      if (!((ow == 1 || ow == 2) && (oh == 1 || oh == 2)))
        return where + " door 0: member ConnectedRoomIndex leads to a room of no size class";
      // Works out which position in the neighbour would face the first door, from the grid origin
      // and size class of both rooms. One of the neighbour's doors must carry exactly that
      // position.
      const Value facing = f_.Call(Door_GetConnectedPos, Get(room, "GridX"), Get(room, "GridY"), size,
                                   Get(other, "GridX"), Get(other, "GridY"),
                                   f_.Global(RoomSizeIndex)[int(ow)][int(oh)], Get(doors[0], "Position"));
      const Value otherDoors = Get(other, "Doors");
      bool partner = false;
      for (int k = 0; k < f_.Call(array_length, otherDoors).Int() && !partner; ++k)
        partner = IsStruct(otherDoors[k]) && Get(otherDoors[k], "Position") == facing;
      if (!partner) return where + " door 0: member Position has no facing door in the room it leads to";
    }
    return "";
  }

  std::string CheckDoor(const Value& door, int size, int roomCount, const std::string& where) {
    if (!IsStruct(door)) return where + ": not a struct";
    for (const char* name : {"Position", "x", "y", "Status", "ConnectedRoomIndex"}) {
      std::string fault = NeedNumber(door, name, where);
      if (!fault.empty()) return fault;
    }
    const Value position = Get(door, "Position");
    // This has to precede the table lookup below, which uses the position as an index.
    if (!IsWhole(position) || position < 1 || position > 24) return where + ": member Position not a door position 1-24";
    const Value place = f_.Global(DoorCoordinates)[size][position.Int()];
    // Transformation 0 keeps the coordinates written in the file, while the other seven take
    // theirs from DoorCoordinates. Requiring equality here keeps all eight layouts on the same
    // door places.
    if (Get(door, "x") != Member(place, x) || Get(door, "y") != Member(place, y))
      return where + ": members x, y not the door place of position " + std::to_string(position.Int());
    const Value location = Get(door, "Location");
    // The null test must stay ahead of the next line, since building a std::string from a null
    // pointer is undefined behaviour.
    if (location.Text() == nullptr) return where + ": member Location missing or not a text";
    const std::string side = location.Text();
    if (side != "Top" && side != "Bottom" && side != "Left" && side != "Right")
      return where + ": member Location not Top, Bottom, Left or Right";
    const Value connected = Get(door, "ConnectedRoomIndex");
    // -1 marks a door that leads to no room. With 6 rooms the accepted values are -1 to 5.
    if (!IsWhole(connected) || connected < -1 || connected >= roomCount)
      return where + ": member ConnectedRoomIndex not a room of the plan or -1";
    return "";
  }

  static VariableRef Member(const Value& target, VariableName& v) { return RoutineFrame::Member(target, v); }

  RoutineFrame& f_;
};

// (parsed file): "" when a level can be built from every plan, else the first fault, naming the
// file, the class, the plan and the member.
BW_SCRIPT(Dungeon_CheckTemplates) { Return(PlanCheck(*this).Check(Arg(0)).c_str()); }

BW_SCRIPT(Dungeon_LoadTemplates) {
  const templates::TemplateFile file = templates::ReadTemplateFile(
      *this, {buffer_load, buffer_get_size, buffer_read, buffer_delete, json_parse, directory_exists, file_attributes, variable_struct_get, string},
      "data\\data_d", "data_d");
  // A read or parse fault ends the load here, before the plan check is given a document.
  if (!file.fault.empty()) {
    Call(Error, Value("Error: ") + file.fault.c_str(), true);
    return;
  }
  Value doc = file.parsed;

  const Value fault = Call(Dungeon_CheckTemplates, doc);
  if (fault != "") {
    Call(Error, Value("Error: ") + fault, true);
    return;
  }

  Global(Templates_Dungeon) = Call(array_create, kClasses);
  for (int i = 0; i < kClasses; ++i) {
    // One slot per transformation, 0 to 7. The fixed class skips this and gets its only slot from
    // the assignment below.
    if (i != kFixedClass) Global(Templates_Dungeon)[i] = Call(array_create, 8);
    Global(Templates_Dungeon)[i][0] = Call(StructCopy, doc[i]);
    if (i == kFixedClass) continue;
    const int n = Call(array_length, Global(Templates_Dungeon)[i][0]).Int();
    for (int t = 1; t < 8; ++t) {
      for (int j = 0; j < n; ++j) {
        // Each variant starts from the file's plan and not from the previous variant, so
        // transformation t is applied once. The writes below go through the copy, so they rely on
        // StructCopy giving it rooms and doors of its own.
        Global(Templates_Dungeon)[i][t][j] = Call(StructCopy, doc[i][j]);
        const Value variant = Global(Templates_Dungeon)[i][t][j];
        const Value rooms = Call(variable_struct_get, variant, "Rooms");
        const int roomCount = Call(array_length, rooms).Int();
        for (int k = 0; k < roomCount; ++k) {
          const Value room = rooms[k];
          // All four grid values are read in this one call before any is overwritten, so the
          // result never mixes old and new values.
          const Value g =
              Call(GetTransformedDungeonGrid, Member(room, GridX), Member(room, GridY), Member(room, GridW),
                   Member(room, GridH), t);
          Member(room, GridX) = g[0];
          Member(room, GridY) = g[1];
          Member(room, GridW) = g[2];
          Member(room, GridH) = g[3];
          // A grid cell is 256 units wide and high, so GridX 3 gives x 768 and GridW 2 gives width
          // 512. These must follow the grid writes above.
          Member(room, x) = Member(room, GridX) * 256;
          Member(room, y) = Member(room, GridY) * 256;
          Member(room, width) = Member(room, GridW) * 256;
          Member(room, height) = Member(room, GridH) * 256;
          // Looked up from the transformed sizes: if a 1 x 2 room becomes 2 x 1, its doors need
          // the places of the new size class.
          const int s = Global(RoomSizeIndex)[Member(room, GridW).Int()][Member(room, GridH).Int()].Int();
          const Value doors = Member(room, Doors);
          const int doorCount = Call(array_length, doors).Int();
          // ConnectedRoomIndex is left alone because rooms keep their order in the array, so the
          // same index still names the same neighbour.
          for (int d = 0; d < doorCount; ++d) {
            const Value door = doors[d];
            // The new position must be stored before the place lookup, which reads it back to find
            // the matching coordinates.
            Member(door, Position) = Call(GetTransformedDoorPosition, Member(door, Position), t);
            const Value place = Global(DoorCoordinates)[s][Member(door, Position).Int()];
            Member(door, x) = Member(place, x);
            Member(door, y) = Member(place, y);
            Member(door, Location) = Call(GetTransformedDoorLocation, Member(door, Location), t);
          }
          const Value section = Call(variable_struct_get, room, "Section_ID");
          if (section > 0) Member(room, Section_ID) = Call(GetTransformedSectionID, section, t);
        }
      }
    }
  }
  doc = Value();
  Call(gc_collect);
}

}  // namespace bw::game::dungeon_templates
