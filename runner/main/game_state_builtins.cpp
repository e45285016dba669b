// game_save, game_save_buffer, game_load and game_load_buffer: each hands its file name or
// buffer index to the saved-state back end and sets no result.

#include "runner/value/memory/handle_type.h"
#include "runner/io/buffer_table.h"
#include "runner/main/game_state_save.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"

namespace bw {
namespace {

void F_GameSave(RValue&, CInstance*, CInstance*, int, RValue* args) {
  GameSave_ToFile(Arg_GetString(args, 0));
}
void F_GameSaveBuffer(RValue&, CInstance*, CInstance*, int, RValue* args) {
  GameSave_ToBuffer(Arg_GetHandle(args, 0, bw::kHandleBuffer, false));
}
void F_GameLoad(RValue&, CInstance*, CInstance*, int, RValue* args) {
  GameLoad_FromFile(Arg_GetString(args, 0));
}
void F_GameLoadBuffer(RValue&, CInstance*, CInstance*, int, RValue* args) {
  GameLoad_FromBuffer(Arg_GetHandle(args, 0, bw::kHandleBuffer, false));
}

}  // namespace
}  // namespace bw

void bw::Main_GameStateBuiltinsRegister() {
  Function_Add("game_save", bw::F_GameSave, 1);
  Function_Add("game_save_buffer", bw::F_GameSaveBuffer, 1);
  Function_Add("game_load", bw::F_GameLoad, 1);
  Function_Add("game_load_buffer", bw::F_GameLoadBuffer, 1);
}
