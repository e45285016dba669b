// How an NPC talks: the three methods its dialogue script calls (the sentence of the moment, is
// it a question, the text to show with the dialogue moved on), and the handshake of its End Step:
// a request raises the child's and grandchild's signals, the child's Step answers on the next
// step, and only then does the NPC open the dialogue box on its own script. Alarm 0 ends the wait
// of a delayed answer.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::npc_dialogue {

BW_VAR(Dialogue);
BW_VAR(Response);
BW_VAR(DialogueIndex);
BW_VAR(ResponseIndex);
BW_VAR(DB_Init);
BW_VAR(DB_Init_Child);
BW_VAR(DB_Init_GrandChild);
BW_VAR(DB_InitDone);
BW_VAR(DB_Started);
BW_VAR(DB_Delay);
BW_VAR(DialogueIgnore);
BW_VAR(DB_Script);
BW_VAR(DB_Inst);
BW_VAR(Script);
BW_VAR(Dialogue_GetCurrentSentence);

BW_FUNCTION(string_char_at);
BW_FUNCTION(string_copy);
BW_FUNCTION(string_length);
BW_FUNCTION(array_length);
BW_FUNCTION(instance_create_layer);

BW_SCRIPT(oNPC_Dialogue_GetCurrentSentence) {
  if (Self(ResponseIndex).Get() > Value(-1)) return Return(Self(Response)[Self(ResponseIndex).Get().Int()].Get());
  Return(Self(Dialogue)[Self(DialogueIndex).Get().Int()].Get());
}

BW_SCRIPT(oNPC_ScriptFunction_Dialogue_NPC_IsQuestion) {
  Return(Call(string_char_at, CallMethod(Self(Dialogue_GetCurrentSentence)), 1) == Value("?"));
}

BW_SCRIPT(oNPC_ScriptFunction_Dialogue_NPC) {
  Value text = CallMethod(Self(Dialogue_GetCurrentSentence));
  if (Call(string_char_at, text, 1) == Value("?")) text = Call(string_copy, text, 2, Call(string_length, text) - Value(1));
  // A response is said in place of the next sentence, which waits for the next conversation.
  if (Self(ResponseIndex) == -1)
    Self(DialogueIndex) = (Self(DialogueIndex).Get() + Value(1)) % Call(array_length, Self(Dialogue));
  Return(text);
}

BW_OBJECT_EVENT(oNPC, Step, 2) {
  if (!Self(DB_Init).Truthy() || Self(DB_Delay).Truthy() || Self(DialogueIgnore).Truthy()) return;
  if (!Self(DB_InitDone).Truthy()) {
    Self(DB_Init_Child) = true;
    Self(DB_Init_GrandChild) = true;
    return;
  }
  Self(DB_InitDone) = false;
  if (CallMethod(Self(Dialogue_GetCurrentSentence)) == Value("")) return;
  Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", asset::oDialogueBox);
  Member(Global(DB_Inst).Get(), Script) = Self(DB_Script).Get();
  Self(DB_Started) = true;
  Self(DB_Init) = false;
}

BW_OBJECT_EVENT(oNPC, Alarm, 0) { Self(DB_Delay) = false; }

}  // namespace bw::game::npc_dialogue
