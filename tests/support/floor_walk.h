#pragma once
// Test support: a built floor as the dungeon probe dumps it ("dump " lines, with -walls what the
// hero's walking meets), and where the hero's own movement rules take him in it. The walk visits
// every pixel a room's floor offers him, so it lives here, built optimised, rather than in a test.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bw::test {

// "key=value" of a dump line: the value, or "" when the line has no such key.
std::string DumpField(const std::string& line, const std::string& key);

// What the walking tests read of one dump: the level's rooms of note, every door record and door
// instance, and with -walls what the hero's walking meets.
struct FloorDump {
  int entrance = -1, bossRoom = -1, bossAdjacent = -1;
  bool boss = false;
  // The probe's -walls lines, for FloorWalk: wall and door boxes, and each room's cells.
  struct Box {
    int x1, y1, x2, y2;
  };
  struct Door {
    int room, position;
    std::string wall;
    int status, to;
    std::optional<Box> box;  // with -walls: the door instance's box, kept here for the walk's every step
  };
  std::vector<Door> doors;
  std::map<std::pair<int, int>, int> instances;  // (room, position) of each door instance -> status
  struct Wall {
    Box box;
    int level;
  };
  struct Room {
    int x = 0, y = 0, w = 0, h = 0, size = 0;
    std::string cells;  // per 8-pixel cell: upper + 2 * steps
    bool built = false;
  };
  std::map<int, Room> rooms;
  std::vector<Wall> walls;
  std::map<std::pair<int, int>, Box> doorBoxes;
  std::map<std::pair<int, int>, std::pair<int, int>> partners;  // door -> the door facing it

  explicit FloorDump(const std::vector<std::string>& dump);
  // "room:position" -> (room, position)
  static std::pair<int, int> Key(const std::string& at);
};

// Where the hero's own movement rules take him in one built floor (its dump with the probe's
// -walls lines). He is a 12 x 12 box over his feet (the hit box sprite, origin 6, 11); a wall
// stops him when its floor level is his or 2; he changes floor level only on stairs: a vertical
// step onto the steps puts him on the upper level and carries him along the flight, and off its
// end he is on the lower level where the upper floor has no tile. He leaves a room through a door
// when his box meets the door and he is past the room's threshold for his level (24 pixels
// further out on the upper level), and comes into the next room in its facing door on the same
// level. Doors are taken as open: keys, shutters and bombs are another matter.
struct FloorWalk {
  using Box = FloorDump::Box;
  using Wall = FloorDump::Wall;
  using Room = FloorDump::Room;
  const FloorDump& floor;

  // Where the hero stands is kept per pixel of a room and floor level.
  struct Fill {
    const Room& room;
    std::vector<uint8_t> blocked[2], seen[2];
    Fill(const Room& r, const std::vector<Wall>& walls);
    bool Inside(int x, int y) const;
    size_t At(int x, int y) const;
    bool Free(int x, int y, int l) const;
    int Cell(int x, int y) const;
    int Steps(int x, int y) const;
    bool Upper(int x, int y) const;

    // Where he stands as the room is left (through a door, or over its edge where no door is):
    // the scroll to the next room begins there, so he walks no further in this one.
    std::function<bool(int, int, int)> leaves;
    std::vector<int> queue;  // (level << 30) | (y - room.y) << 15 | (x - room.x)
    void Add(int x, int y, int l);
    // Everywhere he walks from what was added.
    void Run();
  };

  // The feet positions of room r from which the hero on level l goes through door d: those whose
  // box meets the door's and lie past the threshold.
  std::vector<std::array<int, 3>> Crossings(const Room& r, const FloorDump::Door& d, int l) const;
  // Where the hero comes into room r through door d on level l: on the threshold, his box in
  // the door's, walking in.
  std::vector<std::array<int, 3>> Arrivals(const Room& r, const FloorDump::Door& d, int l) const;
  // Whether the hero's feet at (x, y) take him over the room's edge where no door is.
  static bool OverTheEdge(const Room& r, int x, int y);
  // Whether the hero's box with his feet at (x, y) meets door d's.
  bool InDoor(const FloorDump::Door& d, int x, int y) const;
  // Whether the hero's feet at (x, y) on level l take him through door d of room r.
  bool Through(const Room& r, const FloorDump::Door& d, int x, int y, int l) const;
};

}  // namespace bw::test
