// The fixed tables of the challenge options: the texts of each option's four levels, the titles of
// the on/off challenges and the limits each level gives. Readers index a table by the level of
// their own option, so a level is both a column of the title table and an index into a limit table.

#include "game/core/routine.h"

namespace bw::game::challenge_options {

BW_FUNCTION(array_create);
BW_VAR(ChallengeOptionTitles);
BW_VAR(ChallengeTitles);
BW_VAR(ChallengeMaxArray_Hearts);
BW_VAR(ChallengeMaxArray_Defense);
BW_VAR(ChallengeMaxArray_Rupees);
BW_VAR(ChallengeMaxArray_ShopPrices);
BW_VAR(ChallengeMaxArray_Curses);

BW_GLOBAL_SCRIPT(__Challenges) {
  Global(ChallengeOptionTitles) = Call(array_create, 9);
  Global(ChallengeOptionTitles)[0] = Array({"4 hearts", "3 hearts", "2 hearts", "1 heart"});
  Global(ChallengeOptionTitles)[1] = Array({"16 hearts", "8 hearts", "6 hearts", "5 hearts"});
  Global(ChallengeOptionTitles)[2] =
      Array({"Normal", "Lvl 4 defense max", "Lvl 3 defense max", "Lvl 2 defense max"});
  Global(ChallengeOptionTitles)[3] =
      Array({"Normal", "More dark rooms", "All dark rooms", "No lights, no lamps"});
  Global(ChallengeOptionTitles)[4] = Array({"5 slots", "4 slots", "3 slots", "2 slots"});
  Global(ChallengeOptionTitles)[5] = Array({"No Limit", "400 Rupees", "300 Rupees", "200 Rupees"});
  Global(ChallengeOptionTitles)[6] =
      Array({"Normal prices", "More expensive", "Much more expensive", "5th Avenue"});
  Global(ChallengeOptionTitles)[7] =
      Array({"Normal", "More enemies", "Much more enemies", "I am Death Incarnate!"});
  Global(ChallengeOptionTitles)[8] = Array({"Normal", "More curses", "Much more curses", "Curses Galore!"});

  Global(ChallengeTitles) = Call(array_create, 3);
  Global(ChallengeTitles)[0] = "Map isn't visible";
  Global(ChallengeTitles)[1] = "No food items spawned";
  Global(ChallengeTitles)[2] = "A Zuda Vododo hunts you";

  Global(ChallengeMaxArray_Hearts) = Array({16, 8, 6, 5});
  Global(ChallengeMaxArray_Defense) = Array({8, 4, 3, 2});
  Global(ChallengeMaxArray_Rupees) = Array({-1, 400, 300, 200});
  Global(ChallengeMaxArray_ShopPrices) = Array({1, 1.5, 2, 2.5});
  Global(ChallengeMaxArray_Curses) = Array({1, 2, 4, 6});
}

}  // namespace bw::game::challenge_options
