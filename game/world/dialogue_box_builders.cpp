// The two ready-made dialogue box builders: `oDialogueBox_Msg` turns one text into a plain message
// or a Yes/No question (made by `MsgBox`), `oDialogueBox_Chess` asks the chess question with its
// three answers. Each builds its grid, opens the dialogue box with it, and frees the grid once no
// box is showing.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::dialogue_box_builders {

using asset::oDialogueBox;

BW_VAR(Msg);
BW_VAR(YesNo);
BW_VAR(Method);
BW_VAR(Y);
BW_VAR(CenterText);
BW_VAR(DB_Script);
BW_VAR(DB_Inst);
BW_VAR(Script);

BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);

namespace {
constexpr int kText = 0, kTextYesNo = 1, kTextChess = 3, kEnd = 7;
}  // namespace

// Codes are stored as integers, exit codes and next rows as reals.
BW_OBJECT_EVENT(oDialogueBox_Msg, Create, 0) {
  if (!Self(YesNo).Truthy()) {
    Self(DB_Script) = Call(ds_grid_create, 3, 2);
    const Value g = Self(DB_Script).Get();
    Call(ds_grid_set, g, 0, 0, kText);
    Call(ds_grid_set, g, 1, 0, Self(Msg).Get());
    Call(ds_grid_set, g, 2, 0, 1.0);
    Call(ds_grid_set, g, 0, 1, kEnd);
    Call(ds_grid_set, g, 1, 1, 0.0);
  } else {
    Self(DB_Script) = Call(ds_grid_create, 4, 3);
    const Value g = Self(DB_Script).Get();
    Call(ds_grid_set, g, 0, 0, kTextYesNo);
    Call(ds_grid_set, g, 1, 0, Self(Msg).Get());
    Call(ds_grid_set, g, 2, 0, 2.0);
    Call(ds_grid_set, g, 3, 0, 1.0);
    Call(ds_grid_set, g, 0, 1, kEnd);
    Call(ds_grid_set, g, 1, 1, 0.0);
    Call(ds_grid_set, g, 0, 2, kEnd);
    Call(ds_grid_set, g, 1, 2, 1.0);
  }
  const Value vars = NewStruct();
  Member(vars, Method) = Self(Method).Get();
  Member(vars, Y) = Self(Y).Get();
  Member(vars, CenterText) = Self(CenterText).Get();
  Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", oDialogueBox, vars);
  Member(Global(DB_Inst).Get(), Script) = Self(DB_Script).Get();
}

BW_OBJECT_EVENT(oDialogueBox_Chess, Create, 0) {
  Self(DB_Script) = Call(ds_grid_create, 5, 4);
  const Value g = Self(DB_Script).Get();
  Call(ds_grid_set, g, 0, 0, kTextChess);
  Call(ds_grid_set, g, 1, 0, Self(Msg).Get());
  for (int answer = 0; answer < 3; ++answer) {
    Call(ds_grid_set, g, 2 + answer, 0, double(answer + 1));
    Call(ds_grid_set, g, 0, answer + 1, kEnd);
    Call(ds_grid_set, g, 1, answer + 1, double(answer));
  }
  Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", oDialogueBox);
  Member(Global(DB_Inst).Get(), Script) = Self(DB_Script).Get();
}

// A builder stays while any box shows (its own or a queued one after it).
BW_OBJECT_EVENT(oDialogueBox_Msg, Step, 0) {
  if (!Call(instance_exists, Global(DB_Inst).Get()).Truthy()) Call(instance_destroy);
}
BW_OBJECT_EVENT(oDialogueBox_Chess, Step, 0) {
  if (!Call(instance_exists, Global(DB_Inst).Get()).Truthy()) Call(instance_destroy);
}

BW_OBJECT_EVENT(oDialogueBox_Msg, Destroy, 0) { Call(ds_grid_destroy, Self(DB_Script).Get()); }
BW_OBJECT_EVENT(oDialogueBox_Chess, Destroy, 0) { Call(ds_grid_destroy, Self(DB_Script).Get()); }

}  // namespace bw::game::dialogue_box_builders
