#include "game/save/saved_game_fit.h"

#include <cmath>
#include <utility>

namespace bw::game::saved_game_fit {

BW_FUNCTION(is_struct);
BW_FUNCTION(is_array);
BW_FUNCTION(is_numeric);
BW_FUNCTION(is_string);
BW_FUNCTION(array_length);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_get_names);
BW_FUNCTION(string);

// Records nest a few levels deep (an inventory's bags hold slots); a deeper model is not looked
// into.
constexpr int kDeepest = 6;
// The longest a value is quoted in a path's text.
constexpr size_t kQuoted = 40;

// The HUD's health and heart container item classes.
constexpr int kHealthClass = 17, kHeartContainerClass = 18;
// The most pictures an item class has; an empty slot's index stays below it.
constexpr double kMostItemIndexes = 999;

bool Record(RoutineFrame& f, const Value& v) { return f.Call(is_struct, v).Truthy(); }
bool List(RoutineFrame& f, const Value& v) { return f.Call(is_array, v).Truthy(); }
int Length(RoutineFrame& f, const Value& list) { return f.Call(array_length, list).Int(); }
Value Field(RoutineFrame& f, const Value& record, const char* name) { return f.Call(variable_struct_get, record, name); }
// A number the game can count and index with: finite (a switch counts as one).
bool Number(RoutineFrame& f, const Value& v) { return f.Call(is_numeric, v).Truthy() && std::isfinite(v.Real()); }
bool Whole(RoutineFrame& f, const Value& v, double least, double most) {
  if (!Number(f, v)) return false;
  const double x = v.Real();
  return x >= least && x <= most && x == std::floor(x);
}

// The place a path names, for the note.
std::string Place(const std::string& path) { return path.empty() ? std::string("it") : path; }

// The place and the value that stands there.
std::string Holds(RoutineFrame& f, const std::string& path, const Value& v) {
  const Value text = f.Call(string, v);
  std::string quoted = text.Text() != nullptr ? text.Text() : "";
  if (quoted.size() > kQuoted) quoted = quoted.substr(0, kQuoted) + "...";
  if (f.Call(is_string, v).Truthy()) quoted = "\"" + quoted + "\"";
  return Place(path) + " holds " + quoted;
}

// Where `value` first departs from the shape of `model`: a record needs every field of the
// model's, a list at least the model's elements, each of the model's shape in turn; a number (or
// a switch) needs a finite number or a switch, a text a text. A model of another kind (undefined,
// a reference) takes any value.
std::string ShapeMisfit(RoutineFrame& f, const Value& value, const Value& model, const std::string& path, int depth) {
  if (Record(f, model)) {
    if (!Record(f, value)) return Holds(f, path, value);
    if (depth >= kDeepest) return "";
    const Value names = f.Call(variable_struct_get_names, model);
    for (int i = 0, n = Length(f, names); i < n; ++i) {
      const Value name = names[i];
      const std::string at = (path.empty() ? "" : path + ".") + name.Text();
      if (!f.Call(variable_struct_exists, value, name).Truthy()) return at + " is missing";
      const std::string misfit = ShapeMisfit(f, f.Call(variable_struct_get, value, name),
                                             f.Call(variable_struct_get, model, name), at, depth + 1);
      if (!misfit.empty()) return misfit;
    }
    return "";
  }
  if (List(f, model)) {
    if (!List(f, value)) return Holds(f, path, value);
    const int needed = Length(f, model);
    if (Length(f, value) < needed)
      return Place(path) + " holds " + std::to_string(Length(f, value)) + " of its " + std::to_string(needed) +
             " entries";
    if (depth >= kDeepest) return "";
    for (int i = 0; i < needed; ++i) {
      const std::string misfit = ShapeMisfit(f, value[i], model[i], path + "[" + std::to_string(i) + "]", depth + 1);
      if (!misfit.empty()) return misfit;
    }
    return "";
  }
  if (f.Call(is_numeric, model).Truthy()) return Number(f, value) ? "" : Holds(f, path, value);
  if (f.Call(is_string, model).Truthy()) return f.Call(is_string, value).Truthy() ? "" : Holds(f, path, value);
  return "";
}

// Whether the record has the field, and it is a list.
bool HasList(RoutineFrame& f, const Value& record, const char* name) {
  return Record(f, record) && f.Call(variable_struct_exists, record, name).Truthy() && List(f, Field(f, record, name));
}

// A [bag, slot] pair that names one of the inventory's slots.
bool NamesASlot(RoutineFrame& f, const Value& pair, const Value& bags) {
  if (!List(f, pair) || Length(f, pair) < 2 || !Whole(f, pair[0], 0, Length(f, bags) - 1)) return false;
  const Value bag = bags[pair[0].Int()];
  if (!HasList(f, bag, "Slots")) return false;
  return Whole(f, pair[1], 0, Length(f, Field(f, bag, "Slots")) - 1);
}

// The highest item index of a class, from the shape of its state in the model: a list has one
// entry per index, a chosen item its own highest; a count alone has the one index 0. A class the
// game keeps no state for (a potion, whose kinds are told apart by the slot alone) has no list
// an index could overrun: its index names only a picture.
double HighestIndex(RoutineFrame& f, const Value& state) {
  if (!Record(f, state)) return kMostItemIndexes;
  for (const char* list : {"Owns", "Amount"}) {
    if (f.Call(variable_struct_exists, state, list).Truthy() && List(f, Field(f, state, list)))
      return Length(f, Field(f, state, list)) - 1;
  }
  if (f.Call(variable_struct_exists, state, "Index_Max").Truthy()) return Field(f, state, "Index_Max").Real();
  return 0;
}

std::string BagsMisfit(RoutineFrame& f, const Value& bags, const Value& modelBags, const Value& modelStates) {
  const int classes = Length(f, modelStates);
  for (int b = 0, n = Length(f, modelBags); b < n; ++b) {
    const Value bag = bags[b], modelBag = modelBags[b];
    if (!HasList(f, modelBag, "Slots")) continue;
    const std::string at = "Bags[" + std::to_string(b) + "]";
    // The bags keep the game's layout: the game steps through a bag by its own counts.
    for (const char* count : {"Rows", "Columns", "SlotCount"}) {
      if (!f.Call(variable_struct_exists, modelBag, count).Truthy()) continue;
      if (!(Field(f, bag, count) == Field(f, modelBag, count))) return Holds(f, at + "." + count, Field(f, bag, count));
    }
    const Value slots = Field(f, bag, "Slots");
    for (int s = 0, m = Length(f, Field(f, modelBag, "Slots")); s < m; ++s) {
      const Value slot = slots[s];
      if (!Record(f, slot) || !f.Call(variable_struct_exists, slot, "ItemClass").Truthy() ||
          !f.Call(variable_struct_exists, slot, "ItemIndex").Truthy())
        continue;
      const std::string place = at + ".Slots[" + std::to_string(s) + "]";
      const Value itemClass = Field(f, slot, "ItemClass"), itemIndex = Field(f, slot, "ItemIndex");
      if (!Whole(f, itemClass, -1, classes - 1)) return Holds(f, place + ".ItemClass", itemClass);
      // An empty slot's index is not read; an item's names its picture and its place in the
      // class's lists.
      const bool fits = itemClass.Int() < 0 ? Whole(f, itemIndex, -1, kMostItemIndexes)
                                             : Whole(f, itemIndex, 0, HighestIndex(f, modelStates[itemClass.Int()]));
      if (!fits) return Holds(f, place + ".ItemIndex", itemIndex);
    }
  }
  return "";
}

std::string InventoryMisfit(RoutineFrame& f, const Value& inventory, const Value& model) {
  if (std::string shape = ShapeMisfit(f, inventory, model, "", 0); !shape.empty()) return shape;
  if (!HasList(f, model, "Bags") || !HasList(f, model, "ItemData")) return "";
  const Value bags = Field(f, inventory, "Bags"), states = Field(f, inventory, "ItemData");
  const Value modelStates = Field(f, model, "ItemData");
  if (std::string misfit = BagsMisfit(f, bags, Field(f, model, "Bags"), modelStates); !misfit.empty()) return misfit;
  // A chosen item (a state with an index) keeps its class's range.
  const int classes = Length(f, modelStates);
  for (int c = 0; c < classes; ++c) {
    const Value modelState = modelStates[c];
    if (!Record(f, modelState) || !f.Call(variable_struct_exists, modelState, "Index_Max").Truthy() ||
        !f.Call(variable_struct_exists, modelState, "Index_Min").Truthy() ||
        !f.Call(variable_struct_exists, modelState, "Index").Truthy())
      continue;
    const Value state = states[c];
    const std::string at = "ItemData[" + std::to_string(c) + "]";
    for (const char* bound : {"Index_Min", "Index_Max"}) {
      if (!(Field(f, state, bound) == Field(f, modelState, bound)))
        return Holds(f, at + "." + bound, Field(f, state, bound));
    }
    if (!Whole(f, Field(f, state, "Index"), Field(f, modelState, "Index_Min").Real(),
               Field(f, modelState, "Index_Max").Real()))
      return Holds(f, at + ".Index", Field(f, state, "Index"));
  }
  if (HasList(f, model, "SlotSelected")) {
    const Value selected = Field(f, inventory, "SlotSelected");
    if (!NamesASlot(f, selected, bags)) return Holds(f, "SlotSelected", selected);
  }
  if (HasList(f, model, "SlotEquiped")) {
    const Value equipped = Field(f, inventory, "SlotEquiped");
    const bool none = Whole(f, equipped[0], -1, -1) && Whole(f, equipped[1], -1, -1);
    if (!none && !NamesASlot(f, equipped, bags)) return Holds(f, "SlotEquiped", equipped);
  }
  // A hero without a heart container or without health would die as the game goes on.
  for (const auto& [c, name] : {std::pair{kHeartContainerClass, "heart containers"}, std::pair{kHealthClass, "health"}}) {
    if (c >= classes || !Record(f, modelStates[c]) || !f.Call(variable_struct_exists, modelStates[c], "Amount").Truthy())
      continue;
    const Value amount = Field(f, states[c], "Amount");
    const bool enough = c == kHeartContainerClass ? amount.Real() >= 1 : amount.Real() > 0;
    if (Number(f, amount) && !enough) return Holds(f, "ItemData[" + std::to_string(c) + "].Amount (" + name + ")", amount);
  }
  return "";
}

std::string CatalogueMisfit(RoutineFrame& f, const Value& catalogue, const Value& model) {
  return ShapeMisfit(f, catalogue, model, "", 0);
}

}  // namespace bw::game::saved_game_fit
