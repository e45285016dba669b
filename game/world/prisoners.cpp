// The prisoners of the jail cells: what each of the fifteen says, prisoner 0's errand and the
// fortune teller's lines (`__Prisoners`), the refill of the level's supply of prisoners (prisoner
// 0 first, the others shuffled), and the state a prisoner returns to when idle.

#include "game/core/routine.h"

namespace bw::game::prisoners {

// Fills the global tables of prisoner speech, and keeps the shared list from which prisoner
// numbers are handed out. `__Prisoners` sets the texts and stores the two scripts in globals, so
// both can also be reached as function values. `ResetUnusedPrisonerList` refills the list held in
// `UnusedPrisoners` and creates none, so that list must exist before the first call. The numbers
// it puts there are the same ones that index `Dialogue_Prisoner`.
BW_VAR(UnusedPrisoners);
BW_VAR(Dialogue_Prisoner);
BW_VAR(Dialogue_Prisoner_LetterIntro);
BW_VAR(Dialogue_Prisoner_LetterNo);
BW_VAR(Dialogue_Prisoner_LetterYes1);
BW_VAR(Dialogue_Prisoner_LetterYes2);
BW_VAR(Dialogue_Prisoner_GaveLetter);
BW_VAR(Dialogue_Prisoner_GotFortune);
BW_VAR(Index);

BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_insert);
BW_FUNCTION(ResetUnusedPrisonerList);
BW_FUNCTION(Prisoner_GetMainStateForIndex);
// The script and the global variable share one name in the game, so the C++ side needs a second
// identifier for the variable.
BW_VAR_AS(ResetUnusedPrisonerList_global, "ResetUnusedPrisonerList");
BW_VAR_AS(Prisoner_GetMainStateForIndex_global, "Prisoner_GetMainStateForIndex");

namespace {
// Prisoner numbers run from 0 to 14. The refill counts up to this value, so it must agree with the
// entries set in `__Prisoners`: a higher count would hand out a number that has no lines.
constexpr int32_t kPrisoners = 15;
}  // namespace

BW_GLOBAL_SCRIPT(__Prisoners) {
  // Prisoner 0 speaks only the errand texts: its entry holds no lines.
  Value lines = Array({0});
  lines.Set(1, Array({"Nice weather down here, isn't it?", "I've been counting the bricks. Twice.",
                      "If you find a way out, save me a seat."}));
  lines.Set(2, Array({"They say I stole a cart of turnips.", "It was only half a cart.",
                      "And they were mostly beets.", "Nobody listens to the details."}));
  lines.Set(3, Array({"Ever tried soup made of candles?", "Don't.", "The rats here have names. I gave them.",
                      "Left is left, unless you're upside down.", "I used to be a guard, you know.",
                      "Mind the drip in the corner."}));
  lines.Set(4, Array({"I was only sleeping on the steps!", "Who arrests a man for snoring?"}));
  lines.Set(5, Array({"They don't feed us enough here.", "Yesterday's bread was mostly stone.",
                      "I'd trade my boots for a pie."}));
  lines.Set(6, Array({"Go away. I'm thinking."}));
  lines.Set(7, Array({"What are you staring at?", "You smell worse than the cell.", "Buzz off, hero."}));
  lines.Set(8, Array({"My daughter will be walking by now.", "Tell my brother he still owes me a goat."}));
  // The entries differ in length, from a single line up to the nineteen here, so a reader has to
  // go by the length of the entry it picked.
  lines.Set(9, Array({"A door you fear will open kindly.", "Count your keys before the dark.",
                      "A friend wears a mask you have seen.", "The lamp will fail you once; the sword will not.",
                      "Coins come to those who break pots.", "Something watches from the water.",
                      "The deeper floor holds the warmer fire.", "You will lose a heart and find two.",
                      "A stranger's letter will change your road.", "Beware the floor that moves.",
                      "A crystal struck is a path changed.", "The quiet room is not empty.",
                      "You will laugh at a skeleton today.", "Rain follows the one who waits.",
                      "Gold in a chest is not gold in a pocket.", "An old enemy sleeps below.",
                      "Trust the cart, not the track.", "The third torch is the right one.",
                      "Your luck turns on the next stair."}));
  lines.Set(10, Array({"You look like you know your way around.", "Got any food on you?",
                       "Come back and tell me how it ends."}));
  lines.Set(11, Array({"We'd have got away with it too.", "Marv said it was a sure thing.",
                       "Next time, we go through the roof."}));
  // Entries 12 and 13 hold the same words but both must stay, because the refill hands out each
  // number separately.
  lines.Set(12, Array({"Here lies a woman who waited too long."}));
  lines.Set(13, Array({"Here lies a woman who waited too long."}));
  lines.Set(14, Array({"Here lies a man who never got his trial."}));
  Global(Dialogue_Prisoner) = lines;
  // The errand texts are kept outside the table, one global for each point of the conversation,
  // with separate texts for a refusal and for the two parts after a yes.
  Global(Dialogue_Prisoner_LetterIntro) = "Psst! You there. Would you do a prisoner a small favour?";
  Global(Dialogue_Prisoner_LetterNo) = "Fine. I'll just sit here and rot, then.";
  Global(Dialogue_Prisoner_LetterYes1) = "My sweetheart waits in the village. She must know I'm alive.";
  Global(Dialogue_Prisoner_LetterYes2) = "Take this letter to her. Don't read it!";
  Global(Dialogue_Prisoner_GaveLetter) = "Thank you, friend. Hurry, she worries so.";
  Global(Dialogue_Prisoner_GotFortune) = "Only 1 fortune allowed, good luck to you.";
  Global(ResetUnusedPrisonerList_global) = FunctionValue(ResetUnusedPrisonerList);
  Global(Prisoner_GetMainStateForIndex_global) = FunctionValue(Prisoner_GetMainStateForIndex);
}

BW_SCRIPT(ResetUnusedPrisonerList) {
  const Value list = Global(UnusedPrisoners).Get();
  Call(ds_list_clear, list);
  // Starts at 1 to keep prisoner 0 out of the shuffle; the list then holds 1 to 14, each once.
  for (int32_t i = 1; i < kPrisoners; ++i) Call(ds_list_add, list, i);
  Call(ds_list_shuffle, list);
  // Must come after the shuffle, which could otherwise move 0 anywhere. Inserting at position 0
  // pushes the rest back by one: 7, 3, 12... becomes 0, 7, 3, 12..., fifteen entries in all.
  Call(ds_list_insert, list, 0, 0);
}

// Reads `Index` from the instance that runs it, so it has to be called in a prisoner's scope. The
// comparison is strict: numbers 0, 1 and 2 give state 1, and 3 and above give state 0.
BW_SCRIPT(Prisoner_GetMainStateForIndex) { Return(Self(Index).Get() > Value(2) ? int64_t(0) : int64_t(1)); }

}  // namespace bw::game::prisoners
