// The message that names a taken item: "You got " + article + name + "!^" + description, shown
// only for classes that have one and only while the user keeps item messages on.

#include "game/core/routine.h"

namespace bw::game::pickup_messages {

BW_FUNCTION(Item_GetDialogueClass);
BW_FUNCTION(Item_Name);
BW_FUNCTION(Item_Info);
BW_FUNCTION(MsgBox);

BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Prefs);

namespace {

// Taking one of these classes shows no message; a class that is not listed gets one.
constexpr int kSilentClasses[] = {1, 5, 11, 12, 17, 18, 20, 22, 25, 26, 29, 30, 32, 37, 40, 42, 43, 45, 47};
// This list and the next hold variants of class 13 and apply only to a single item; variants in
// neither take "a ".
constexpr int kFoodAn[] = {7, 8, 13, 18, 29, 30};
constexpr int kFoodSome[] = {0, 1, 4, 14, 16, 17, 20, 21, 24, 34, 35, 38, 39, 41, 42, 46};

template <size_t N>
bool AnyOf(const Value& v, const int (&keys)[N]) {
  for (int k : keys)
    if (v == Value(k)) return true;
  return false;
}

// The article carries its own trailing space, and an empty string means the name follows directly.
// For classes 13 and 33 the amount is tested before the variant: class 13, variant 7 gives "an "
// for one but "some " for two.
const char* Article(const Value& cls, const Value& index, const Value& amount) {
  const bool one = amount == Value(1);
  auto is = [&](int k) { return cls == Value(k); };
  if (is(0) || is(24)) return "an ";
  if (is(33)) {
    if (!one) return "some ";
    if (index == Value(1)) return "an ";
    return "a ";
  }
  if (is(35)) return one ? "a " : "";
  if (is(13)) {
    if (!one) return "some ";
    if (AnyOf(index, kFoodAn)) return "an ";
    if (AnyOf(index, kFoodSome)) return "some ";
    return "a ";
  }
  if (is(14)) return index == Value(4) || index == Value(9) ? "an " : "a ";
  if (is(36)) {
    if (index == Value(3)) return "an ";
    if (index == Value(4)) return "some ";
    return "a ";
  }
  if (is(3) || is(16)) return "";
  if (is(44)) return index == Value(5) ? "the " : "a ";
  if (is(21) || is(31)) return "the ";
  return "a ";
}

}  // namespace

BW_SCRIPT(Item_GetDialogueClass) { Return(!AnyOf(Arg(0), kSilentClasses)); }

BW_SCRIPT(Item_GetDialogue) {
  const Value cls = Arg(0);
  // A caller may leave out the variant and the amount; they then count as variant 0 and a single
  // item.
  const Value index = Arg(1, 0);
  const Value amount = Arg(2, 1);
  if (!Call(Item_GetDialogueClass, cls).Truthy()) return;
  const Value user = Global(Users)[Global(UserIndex).Int()];
  // Slot 4 of the current user's Prefs is the switch for item messages.
  if (!Member(user, Prefs)[4].Truthy()) return;
  const Value text = Value("You got ") + Value(Article(cls, index, amount)) + Call(Item_Name, cls, index, amount) +
                     Value("!^") + Call(Item_Info, cls, index);
  Call(MsgBox, text);
}

}  // namespace bw::game::pickup_messages
