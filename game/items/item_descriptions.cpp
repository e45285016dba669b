// The one-line description of an item under its name. Most are fixed per class or per variant;
// food, swords, tunics and shields are composed. Anything without a text reads "No Info Available".

#include "game/core/routine.h"

namespace bw::game::item_descriptions {

// Answers a class and variant index with one line of text, working through constant tables before
// composing anything. Item_Info first scans the table of texts that ignore the index, then the
// table chosen by index, and only then builds food, sword, tunic and shield lines from numbers.
// The first match returns, so a class listed in an earlier table never reaches a later step.
// Nothing is stored between calls.
BW_FUNCTION(string);
BW_FUNCTION(FoodHearts);

namespace {

// Also the answer for a listed class or a shield whose index has no text. Swords and tunics never
// read it, because their line is built for whatever index comes in.
constexpr const char* kNoInfo = "No Info Available";

// For these classes the index plays no part, so every variant shares the text.
struct Fixed {
  int cls;
  const char* text;
};
constexpr Fixed kFixed[] = {
    {0, "Increases your arrow capacity to 80. Arrows no longer take up an inventory slot."},
    {1, "Use with a bow to shoot enemies."},
    {2, "Unlocks an extra inventory slot."},
    {3, "Probably belongs to the library."},
    {4, "Increases your bomb capacity to 16. Bombs no longer take up an inventory slot."},
    {5, "Blow stuff up!"},
    {6, "Stuns enemies, kills small ones, shoots in 8 directions."},
    {9, "You are invisible when you wear it. Uses magic."},
    {10, "Reveals doors and important locations on the dungeon map."},
    {14, "Find one of Razi's ponds to trade gems for items."},
    {15, "A separate bag to hold your gems and vuderedos."},
    {18, "Increases your max health by 1."},
    {19, "Stuns enemies, kills small ones, can pick up items."},
    {20, "Spare key to unlock a door."},
    {21, "Unlocks all regular locked doors."},
    {22, "Key to the King's treasure room!"},
    {23, "Find the other half of this vuderedo and fuse them together."},
    {25, "Deliver this to his friend who lives in the rebel village."},
    {27, "Fills up 50% of your magic meter."},
    {28, "Reveals all unexplored rooms on the dungeon map."},
    {29, "Wreak havoc! Uses magic."},
    {30, "Someone is probably looking for this."},
    {31, "Colored gates will automatically lower when you walk up to them. No need to activate the crystal "
         "switches."},
    {32, "Sweet and magical smelling."},
    {35, "Replenishes 3 hearts."},
    {37, "Sprinkle it on things, who knows what might happen. Uses magic."},
    {45, "Contains a random item inside. Could be good, could be bad. Take a risk and find out."},
    {47, "Throw this stone into a wishing pond and make a wish."},
    {49, "A separate bag to hold 3 food items."},
    {50, "A separate bag to hold 3 pendants."},
};

// The position in texts is the variant index, so reordering the strings changes which variant they
// describe. count must equal the number of strings given: slots beyond them are null, and the
// lookup trusts count to stop before them. Class 34 already fills all eight slots, so a ninth text
// needs a larger array.
struct ByIndex {
  int cls;
  const char* texts[8];
  int count;
};
constexpr ByIndex kByIndex[] = {
    {7, {"Shoots arrows.", "Shoots 3 arrows at the cost of 1 arrow."}, 2},
    {16, {"+1 Defense", "+1 Attack, +1 Defense", "+2 Attack, +1 Defense"}, 3},
    {24,
     {"Helps you see in the dark. You can light torches with the action button.", "Shines brighter than the candle."},
     2},
    {33,
     {"Break to unleash a fire storm.", "Break to unleash an ice storm.", "Break to reveal 1 or more fairies inside."},
     3},
    {34,
     {"+25% bonus for items that replenish your health.", "Items that use magic will use 25% less.",
      "Protects you against floor spikes and explosion blasts.",
      "You will be revived if you die. You will lose this pendant afterwards.",
      "Gives you a permanent map and compass, revealing all dungeon rooms and special locations.",
      "You will be alerted when a hidden door is in the room.", "Blocks all curses.",
      "+20% bonus added to all collected rupees."},
     8},
    {36,
     {"Restores all your health.", "Restores all your magic.", "Restores all your health and magic.",
      "Cancels the effect of curses.", "Restores 8 hearts."},
     5},
    {38,
     {"Converts magic from your magic meter into hearts.", "Converts magic from your magic meter into rupees.",
      "Converts magic from your magic meter into bombs.", "Converts magic from your magic meter into arrows."},
     4},
    {39,
     {"Shoot a beam that turns enemies into stone. Needs to be charged.",
      "Shoot a beam that turns enemies into ice. Needs to be charged.",
      "Shoot a beam that ignites enemies on fire. Needs to be charged.",
      "Shoot a beam that turns enemies into ignited bombs. Needs to be charged.",
      "Shoot a beam that turns enemies into hearts. Needs to be charged.",
      "Shoot a beam that turns enemies into rupees. Needs to be charged."},
     6},
    {48,
     {"15% off any shop item. Equip to apply.", "30% off any shop item. Equip to apply.",
      "50% off any shop item. Equip to apply.", "Good for 1 free magic refill item at any shop. Equip to apply.",
      "Good for 1 free health item at any shop. Equip to apply.",
      "Good for 1 free treasure chest at any shop. Equip to apply."},
     6},
};

// Each sentence opens with a full stop because it continues the text after " Attack". Slot 0 is
// null and is never read, as the loop in Item_Info starts at 1: the first sword shows just its
// attack value.
constexpr const char* kSwordSentences[] = {nullptr,
                                           ". Break pots with your sword.",
                                           ". Spin Attack. Hold sword button to charge.",
                                           ". Shock resistant.",
                                           ". Destroy more enemy types.",
                                           ". Shoot a beam when at max health."};

// These follow a bare number, hence the leading space. Index 0 reads "+1 Defense. Blocks small
// projectiles."
constexpr const char* kShieldSentences[] = {
    " Defense. Blocks small projectiles.", " Defense. Blocks larger projectiles and small fireballs.",
    " Defense. Blocks larger projectiles, large fireballs, and magic beams.",
    " Defense. Blocks all projectiles, magic beams, and lasers."};

}  // namespace

BW_SCRIPT(Item_Info) {
  const Value cls = Arg(0);
  const Value index = Arg(1);
  for (const Fixed& f : kFixed)
    if (cls == Value(f.cls)) return Return(f.text);
  for (const ByIndex& b : kByIndex) {
    if (cls != Value(b.cls)) continue;
    for (int i = 0; i < b.count; ++i)
      if (index == Value(i)) return Return(b.texts[i]);
    // A class found in this table ends here even when its index is not listed, for example class 7
    // with index 2.
    return Return(kNoInfo);
  }
  if (cls == Value(13)) {
    // Food 51 also pays coins when consumed, so it needs its own sentence and is tested before the
    // heart count is asked for. The 200 is the amount before the wealth pendant's bonus.
    if (index == Value(51)) return Return("Replenishes all of your health and gives you 200 rupees.");
    // The hearts come from the same FoodHearts call that Item_Consume heals with, which keeps the
    // text in step with the effect.
    const Value h = Call(FoodHearts, index);
    return Return(Value("Replenishes ") + Call(string, h) + Value(" hearts."));
  }
  if (cls == Value(44)) {
    // The shown attack is one above the index: index 2 gives "+3 Attack. Spin Attack. Hold sword
    // button to charge."
    Value text = Value("+") + Call(string, index + Value(1)) + Value(" Attack");
    // An index above 5 matches no sentence and keeps only the number, so index 6 reads "+7
    // Attack".
    for (int i = 1; i <= 5; ++i)
      if (index == Value(i)) text += Value(kSwordSentences[i]);
    return Return(text);
  }
  // The tunic's defense is the index itself, while Item_Name shows index + 1 as its level: index 0
  // is a "Level 1 Tunic" with "+0 Defense".
  if (cls == Value(46)) return Return(Value("+") + Call(string, index) + Value(" Defense"));
  if (cls == Value(41)) {
    // Unlike swords, a shield without a sentence gets no composed text at all, so the number is
    // built only inside the match.
    for (int i = 0; i < 4; ++i)
      if (index == Value(i)) return Return(Value("+") + Call(string, index + Value(1)) + Value(kShieldSentences[i]));
    return Return(kNoInfo);
  }
  Return(kNoInfo);
}

}  // namespace bw::game::item_descriptions
