// The foods and pops (__Food): their names, the five food groups, how many hearts a food restores
// (its group plus 2; the Golden Egg up to the max-hearts limit), the group a source yields, and a
// random food of a group.

#include "game/core/routine.h"

namespace bw::game::food_tables {

BW_VAR(FoodNames);
BW_VAR(FoodNames_Plural);
BW_VAR(PopNames);
BW_VAR(PopFlavors);
BW_VAR(FoodClasses);
BW_VAR(ChallengeMaxArray_Hearts);
BW_VAR(ChallengeOptions);
// These globals hold the functions declared below under the same names, so their C++ names carry a
// suffix.
BW_VAR_AS(FoodHearts_global, "FoodHearts");
BW_VAR_AS(Food_PickClass_global, "Food_PickClass");
BW_VAR_AS(Food_PickItem_global, "Food_PickItem");

BW_FUNCTION(array_length);
BW_FUNCTION(array_contains);
BW_FUNCTION(choose);
BW_FUNCTION(irandom);
BW_FUNCTION(FoodHearts);
BW_FUNCTION(Food_PickClass);
BW_FUNCTION(Food_PickItem);

// FoodHearts loops over this many groups, so it must match the number of rows in FoodClasses.
constexpr int kGroups = 5;
// This is the position of "Golden Egg" in FoodNames, the last of its 52 entries.
constexpr int kGoldenEgg = 51;
constexpr int kMaxHeartsOption = 1;

BW_GLOBAL_SCRIPT(__Food) {
  // A food's index is its position here. The groups below and the pictures in the food's Step use
  // the same numbers, so an entry inserted in the middle would shift them all.
  Global(FoodNames) = Array({
    "Cherries", "Blueberries", "Strawberry", "Kiwi", "Candy", "Lollypop", "Mushroom", "Apple", "Orange", "Pear",
    "Banana", "Carrot", "Potato", "Avocado", "Corn", "Watermelon", "Bananas", "Nuts", "Egg", "Cookie", "Milk",
    "Chocolate Milk", "Muffin", "Croissant", "Cheese", "Drumstick", "Pink Donut", "Chocolate Donut", "Popsicle",
    "Ice Cream Bar", "Energy Bar", "Lemon Tart", "Strawberry Cake Slice", "Chocolate Cake Slice", "Bacon & Eggs",
    "Sushi", "Fish", "Sandwich", "Broth", "Tomato Soup", "Salad", "Ramen", "Chili", "Pizza", "Hero Sandwich",
    "Burger", "Spaghetti", "Ham", "Strawberry Cake", "Chocolate Cake", "Chicken", "Golden Egg"});
  // Runs parallel to FoodNames: the same index must name the same food in both.
  Global(FoodNames_Plural) = Array({
    "Cherries", "Blueberries", "Strawberries", "Kiwis", "Candies", "Lollypops", "Mushrooms", "Apples", "Oranges",
    "Pears", "Bananas", "Carrots", "Potatoes", "Avocados", "Corns", "Watermelons", "Bananas", "Nuts", "Eggs",
    "Cookies", "Milks", "Chocolate Milks", "Muffins", "Croissants", "Cheeses", "Drumsticks", "Pink Donuts",
    "Chocolate Donuts", "Popsicles", "Ice Cream Bars", "Energy Bars", "Lemon Tarts", "Strawberry Cake Slices",
    "Chocolate Cake Slices", "Bacon & Eggs", "Sushi", "Fish", "Sandwiches", "Broths", "Tomato Soups", "Salads",
    "Ramen", "Chili", "Pizzas", "Hero Sandwiches", "Burgers", "Spaghetti", "Hams", "Strawberry Cakes",
    "Chocolate Cakes", "Chickens", "Golden Eggs"});
  Global(PopNames) = Array({
    "Popsi", "Kitty Cola", "Gator Gush", "Grape Rush", "Alien NRG", "Mangoba", "Pinky Drinky", "Blue Goo",
    "Power Thirst", "Crantastic", "Omega Juice", "Berry Blast", "Brute Beer", "Orange Burst", "Tropic Sip",
    "Creamy Crush", "Dr.Drank", "Island Fizz", "Melon Slurp", "Bug Chug", "Kwench", "Burple", "Brite", "Quick Buzz",
    "Buzz Ale", "Vuriz Delight", "Pookle Mix"});
  // The count comes from the list itself, so a pop name added at the end joins the random draw
  // without further change.
  Global(PopFlavors) = Call(array_length, Global(PopNames).Get());
  // The row number is the food's group. Foods 0 to 50 each appear exactly once; the egg, 51, is in
  // no row, so Food_PickItem cannot draw it.
  Global(FoodClasses) = Array({
      Array({0, 1, 2, 3, 6, 4, 5}),
      Array({7, 8, 9, 10, 11, 12, 13, 17, 18, 19, 20, 38}),
      Array({16, 15, 14, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 39, 40}),
      Array({30, 32, 33, 34, 35, 36, 37, 41, 42, 43}),
      Array({44, 45, 46, 47, 48, 49, 50}),
  });
  Global(FoodHearts_global) = FunctionValue(FoodHearts);
  Global(Food_PickClass_global) = FunctionValue(Food_PickClass);
  Global(Food_PickItem_global) = FunctionValue(Food_PickItem);
}

// Undefined for a value that is no food.
BW_SCRIPT(FoodHearts) {
  const Value food = Arg(0);
  // The egg has to be handled before the search, which would not find it and would return
  // undefined.
  if (food == kGoldenEgg) {
    Return(Global(ChallengeMaxArray_Hearts)[Global(ChallengeOptions)[kMaxHeartsOption].Int()].Get());
    return;
  }
  for (int i = 0; i < kGroups; ++i) {
    // The order within a row does not matter for this search. Food 16 is found in row 2 and gives
    // 4 hearts.
    if (Call(array_contains, Global(FoodClasses)[i].Get(), food).Truthy()) {
      Return(2 + i);
      return;
    }
  }
  Return(Value());
}

// Returns a row number of FoodClasses, which Food_PickItem takes as its argument. Repeated values
// in choose act as weights.
BW_SCRIPT(Food_PickClass) {
  const Value from = Arg(0);
  if (from == 2) {
    Return(Call(choose, 1, 2, 3, 4));
  } else if (from == 4 || from == 12) {
    // Group 1 has a chance of 1 in 7, and groups 2, 3 and 4 have 2 in 7 each.
    Return(Call(choose, 1, 2, 2, 3, 3, 4, 4));
  } else if (from == 5) {
    Return(Call(choose, 2, 3));
  } else if (from == 6) {
    Return(Call(choose, 3, 4));
  } else if (from == 7 || from == 3 || from == 8) {
    Return(4);
  } else if (from == 0 || from == 16 || from == 17) {
    Return(0);
  } else if (from == 18) {
    Return(Call(choose, 0, 0, 0, 0, 1));
  } else if (from == 19) {
    Return(Call(choose, 0, 0, 1, 1, 2));
  } else {
    // Sources not named above get group 0 two times in three, otherwise group 1.
    Return(Call(choose, 0, 0, 1));
  }
}

BW_SCRIPT(Food_PickItem) {
  // The argument is used directly as a row number, so it must lie between 0 and 4.
  const Value group = Global(FoodClasses)[Arg(0).Int()];
  const Value n = Call(array_length, group);
  // irandom includes its upper bound, hence n - 1. Each food of the group is equally likely: a
  // draw from group 0 gives each of its 7 foods 1 time in 7.
  Return(group[Call(irandom, n - Value(1)).Int()]);
}

}  // namespace bw::game::food_tables
