// The game's one way of putting a message on screen: the dialogue globals, `MsgBox`, which shows a
// message or a Yes/No question in the dialogue box or queues it while a box is open, and
// `DialogueCycle`, which picks lines from a fixed list so that every line is seen once before any
// repeats, remembering the choice in the player's user record.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::dialogue_boxes {

using asset::oDialogueBox_Msg;

BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(DB_MsgBoxQueue);
BW_VAR(Msg);
BW_VAR(YesNo);
BW_VAR(Method);
BW_VAR(Y);
BW_VAR(CenterText);

BW_FUNCTION(ds_queue_create);
BW_FUNCTION(ds_queue_enqueue);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(array_length);
BW_FUNCTION(array_delete);
BW_FUNCTION(array_contains);
BW_FUNCTION(array_shuffle);
BW_FUNCTION(array_push);
BW_FUNCTION(User_Save);

BW_GLOBAL_SCRIPT(DialogueBoxes) {
  Global(DB_Inst) = noone;
  Global(DB_ExitCode) = 0;
  Global(DB_MsgBoxQueue) = Call(ds_queue_create);
}

// (Msg, YesNo = false, Sound = noone, Method = undefined, Y = 144, CenterText = false)
BW_SCRIPT(MsgBox) {
  const Value msg = Arg(0);
  const Value yesNo = Arg(1).IsUndefined() ? Value(false) : Arg(1);
  const Value sound = Arg(2).IsUndefined() ? Value(noone) : Arg(2);
  const Value method = Arg(3);
  const Value y = Arg(4).IsUndefined() ? Value(144) : Arg(4);
  const Value centerText = Arg(5).IsUndefined() ? Value(false) : Arg(5);
  Value result = noone;
  if (Global(DB_Inst) != noone) {
    Call(ds_queue_enqueue, Global(DB_MsgBoxQueue).Get(), Array({msg, yesNo, sound, method}));
    Return(result);
    return;
  }
  const Value request = NewStruct();
  Member(request, Msg) = msg;
  Member(request, YesNo) = yesNo;
  Member(request, Method) = method;
  Member(request, Y) = y;
  Member(request, CenterText) = centerText;
  result = Call(instance_create_layer, 0, 0, "System", oDialogueBox_Msg, request);
  if (sound != noone) Call(audio_play_sound_stopall, sound);
  Return(result);
}

// (Lines, Used): an index into Lines; Used is the user's record of indexes shown, changed in place.
BW_SCRIPT(DialogueCycle) {
  const Value lines = Arg(0), used = Arg(1);
  const int n = Call(array_length, lines).Int();
  const int u = Call(array_length, used).Int();
  if (u >= n) Call(array_delete, used, 0, u);
  const Value candidates = Array({});
  for (int i = 0; i < n; ++i)
    if (!Call(array_contains, used, i).Truthy()) Call(array_push, candidates, i);
  Call(array_shuffle, candidates);
  const Value chosen = candidates[0];
  Call(array_push, used, chosen);
  Call(User_Save);
  Return(chosen);
}

}  // namespace bw::game::dialogue_boxes
