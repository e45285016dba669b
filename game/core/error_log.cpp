// The `__Error` script asset: the game's own reports of situations it cannot recover from. Each is
// shown to the player first, echoed on the debug console, optionally ends the game, and is
// appended as one line to "Errors.txt" in the save area; a log that cannot take it is never
// replaced, and the console says so once.

#include "game/core/routine.h"
#include "game/core/save_folder.h"

namespace bw::game::error_log {

BW_FUNCTION(show_message);
BW_FUNCTION(show_debug_message);
BW_FUNCTION(game_end);
BW_FUNCTION(file_text_open_append);
BW_FUNCTION(file_text_write_string);
BW_FUNCTION(file_text_writeln);
BW_FUNCTION(file_text_close);
BW_FUNCTION(string);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_global_exists);
BW_FUNCTION(Error);
BW_FUNCTION(Error_Spawn);
BW_FUNCTION(Error_Log);

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(DungeonTemplate_Index);
BW_VAR(Rooms);
BW_VAR(Template);
BW_VAR(ErrorLog_NotWritten);
BW_VAR_AS(Error_var, "Error");
BW_VAR_AS(Error_Spawn_var, "Error_Spawn");

BW_GLOBAL_SCRIPT(__Error) {
  Global(Error_var) = FunctionValue(Error);
  Global(Error_Spawn_var) = FunctionValue(Error_Spawn);
}

// Whether the console has already said that "Errors.txt" cannot be written.
bool NotWrittenSaid(RoutineFrame& f) {
  return f.Call(variable_global_exists, "ErrorLog_NotWritten").Truthy() && f.Global(ErrorLog_NotWritten).Truthy();
}

// (message, fatal)
BW_SCRIPT(Error) {
  const Value message = Arg(0);
  Call(show_message, message);
  Call(show_debug_message, message);
  // The game ends at the next room-change point; the report is still written.
  if (Arg(1).Truthy()) Call(game_end);
  Call(Error_Log, message);
}

// (message): the line in "Errors.txt" alone, for what the game mended by itself and need not
// stop the player for.
BW_SCRIPT(Error_Log) {
  // Opened and closed for every report. A log that cannot be opened for appending (unreadable,
  // read-only, a folder in its place) is left as it is, and one whose store fails (a read-only
  // save folder, a full disk) keeps what it held: the player has seen the report, and the console
  // says once that the log does not get it.
  // A copy of the game that does not own the save folder writes nothing there.
  const Value file = SaveFolderOwnedElsewhere() ? Value(-1) : Call(file_text_open_append, "Errors.txt");
  bool stored = false;
  if (file != -1) {
    Call(file_text_write_string, file, Arg(0));
    Call(file_text_writeln, file);
    stored = Call(file_text_close, file) == 1;
  }
  if (!stored && !NotWrittenSaid(*this)) {
    Global(ErrorLog_NotWritten) = true;
    Call(show_debug_message, "Errors.txt cannot be written: the game's reports are shown but not kept there");
  }
}

// (room, what, fatal)
BW_SCRIPT(Error_Spawn) {
  const Value room = Arg(0), what = Arg(1);
  const Value fatal = Arg(2, false);
  const Value level = Global(Level);
  const Value roomTemplate = Member(Member(level, Rooms).Get()[room.Int()], Template);
  // The template's `id` member, by its name: the word is also an instance built-in variable.
  const Value message = Value("Can't spawn ") + what + " dungeon level " + Call(string, Member(level, Index)) +
                        " for dungeon index " + Call(string, Member(level, DungeonTemplate_Index)) +
                        ", Room index " + Call(string, room) + ", template id " +
                        Call(string, Call(variable_struct_get, roomTemplate, "id"));
  Call(Error, message, fatal);
}

}  // namespace bw::game::error_log
