// The arcade games' best scores: one table of eight numbers in the user archive's entry "AHS"
// (slot 0 the platformer, 1 the maze shooter, 2 the invaders game inside it), read whole, raised
// slot by slot and written back whole, so a record survives across runs.

#include "game/core/routine.h"
#include "game/core/save_folder.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::game::arcade_hiscores {

BW_VAR(Score);
BW_VAR(Hiscore);

BW_FUNCTION(packlet_read);
BW_FUNCTION(packlet_write);
BW_FUNCTION(buffer_read);
BW_FUNCTION(buffer_delete);
BW_FUNCTION(json_parse);
BW_FUNCTION(is_array);
BW_FUNCTION(is_numeric);
BW_FUNCTION(array_length);
BW_FUNCTION(EncodeDataToBuffer);
BW_FUNCTION(Arcade_Hiscores_Load);

constexpr const char* kUsersFile = "Users";
constexpr const char* kEntry = "AHS";
constexpr int kBufferText = 11;
constexpr int kSlots = 8;
// What the title menu writes when it makes the archive.
constexpr double kDefaults[kSlots] = {5000, 3000, 100, 0, 0, 0, 0, 0};

// A copy of the game that does not own the save folder keeps the table in memory: the user menu
// has told the player that it saves nothing.
void Store(RoutineFrame& f, const Value& table) {
  if (SaveFolderOwnedElsewhere()) return;
  const Value buffer = f.Call(EncodeDataToBuffer, table);
  f.Call(packlet_write, kUsersFile, buffer, kEntry);
  f.Call(buffer_delete, buffer);
}

// The parsed entry when it is eight numbers; undefined when the text does not parse or holds
// anything else, since every reader indexes the table and does sums with its slots.
Value ParsedTable(RoutineFrame& f, const Value& text) {
  Value table;
  try {
    table = f.Call(json_parse, text);
  } catch (const VxBWSException&) {
    return Value();
  }
  if (!f.Call(is_array, table).Truthy() || f.Call(array_length, table) != kSlots) return Value();
  for (int i = 0; i < kSlots; ++i)
    if (!f.Call(is_numeric, table[i]).Truthy()) return Value();
  return table;
}

// The table, or -1 when the archive or its entry cannot be read. A damaged entry is replaced by
// the defaults, in the archive too.
BW_SCRIPT(Arcade_Hiscores_Load) {
  const Value buffer = Call(packlet_read, kUsersFile, kEntry);
  if (buffer == -1) return Return(-1);
  const Value text = Call(buffer_read, buffer, kBufferText);
  Call(buffer_delete, buffer);
  Value table = ParsedTable(*this, text);
  if (table.IsUndefined()) {
    table = Array({});
    for (int i = 0; i < kSlots; ++i) table.Set(i, kDefaults[i]);
    Store(*this, table);
  }
  Return(table);
}

// (index): the slot's score, or -1 when the table cannot be read.
BW_SCRIPT(Arcade_Hiscore_Load) {
  const Value table = Call(Arcade_Hiscores_Load);
  if (table == -1) return Return(-1);
  Return(table[Arg(0).Int()]);
}

// (index), on the cabinet: raises its Hiscore to its Score when beaten and stores it in the slot;
// true when the archive took a new record.
BW_SCRIPT(Arcade_Hiscore_Check) {
  if (!(Self(Score) > Self(Hiscore).Get())) return Return(false);
  Self(Hiscore) = Self(Score).Get();
  Value table = Call(Arcade_Hiscores_Load);
  if (table == -1) return Return(false);
  table.Set(Arg(0).Int(), Self(Hiscore).Get());
  Store(*this, table);
  Return(true);
}

}  // namespace bw::game::arcade_hiscores
