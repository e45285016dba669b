#pragma once
// Test support for the enemy worlds of the tests and the benchmarks: the object records of a small
// data file at the game's indices, an object's events bound to the routine table by routine name
// as the data file build binds them, and the dungeon's 8-pixel tileset.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/game_data_in_process.h"
#include "tools/datawin/background_chunk.h"
#include "tools/datawin/objects_chunk.h"
#include "tools/datawin/routine_binding.h"

namespace bw::game::test {

// An object of a test data file: its index, name, parent (-1: none) and sprite (-1: none).
struct TestObject {
  int32_t index;
  const char* name;
  int32_t parent;
  int32_t sprite;
};

// The object records of a test data file, `count` indices long; an index no object takes stays an
// empty slot. The routine table is the test program's (the game's routines, the test routines and
// the replacements in force), so the code numbers bound are those the file is built with.
class TestObjectRecords {
 public:
  explicit TestObjectRecords(size_t count) : records_(count), empty_(count, true) { FillWithTestRoutines(&info_); }

  // Lays `o` at its index, invisible and without events (what was there before goes).
  datawin::ObjectRecord& Put(const TestObject& o) {
    datawin::ObjectRecord& r = records_.at(size_t(o.index));
    r.name = o.name;
    r.sprite = o.sprite;
    r.parent = o.parent;
    r.visible = false;
    r.events.clear();
    empty_[size_t(o.index)] = false;
    return r;
  }
  // Lays `o` with every routine "bws_Object_<name>_<Event>_<n>" of the table as its events.
  void PutBound(const TestObject& o) { BindAll(Put(o)); }
  // Binds every such routine of the table to the record already at `index`, in place of its events.
  void BindAll(int32_t index) { BindAll(records_.at(size_t(index))); }
  // Binds the table's routine `routine` as the event (type, number) of the object at `index`; a
  // routine the table lacks binds nothing.
  void Bind(int32_t index, int32_t type, int32_t number, const char* routine) {
    for (int32_t i = 0; i < info_.routineCount; ++i)
      if (std::strcmp(info_.routines[i].name, routine) == 0) records_.at(size_t(index)).events.push_back({type, number, i});
  }
  const datawin::ObjectRecord& At(int32_t index) const { return records_.at(size_t(index)); }
  bool Empty(int32_t index) const { return empty_.at(size_t(index)); }

  void Write(datawin::Writer& w) const { datawin::WriteObjectsChunk(w, records_, 17, empty_); }

 private:
  void BindAll(datawin::ObjectRecord& r) {
    r.events.clear();
    const std::string prefix = "bws_Object_" + r.name + "_";
    for (int32_t i = 0; i < info_.routineCount; ++i) {
      const std::string name = info_.routines[i].name;
      if (name.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string rest = name.substr(prefix.size());  // <Event>_<n>
      const size_t cut = rest.find('_');
      if (cut == std::string::npos || rest.find('_', cut + 1) != std::string::npos) continue;  // a longer name
      const int32_t type = datawin::EventTypeOfWord(rest.substr(0, cut));
      if (type >= 0) r.events.push_back({type, std::atoi(rest.c_str() + cut + 1), i});
    }
  }

  CompiledCodeInfo info_;
  std::vector<datawin::ObjectRecord> records_;
  std::vector<bool> empty_;
};

// The dungeon's tileset, "tsDungeon": four 8-pixel tiles, so that floor tilemaps can be made and read.
inline void WriteDungeonTileset(datawin::Writer& w) {
  datawin::BackgroundRecord tiles;
  tiles.name = "tsDungeon";
  tiles.hasPage = false;
  tiles.tileWidth = tiles.tileHeight = 8;
  tiles.columns = 4;
  for (uint32_t t = 0; t < 4; ++t) tiles.frames.push_back(t);
  datawin::WriteBackgroundChunk(w, {tiles});
}

}  // namespace bw::game::test
