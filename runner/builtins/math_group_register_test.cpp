// The math group's table: every name in its place with the argument count it is registered with.
// The array and string runs come from their own lists; whatever those hold must sit in the
// table's order with the table's counts.
#include "runner/builtins/math_group_register.h"

#include <string>
#include <vector>

#include "runner/builtins/array_builtins.h"
#include "tests/fixtures/runner/builtins/math_group_test_support.h"
#include "runner/builtins/string_builtins.h"

namespace bw::math_group_register_test {

// One expected table entry. Rows with run 0 are compared with the registered table directly; rows
// of the other runs mark where a list belongs and are checked against that list by the second
// test.
struct Row {
  const char* name;
  int argc;
  int run;  // 0 this group's own names; 1 arrays; 2, 3, 4 the three string runs
};

// The whole table in registration order.
const Row kTable[] = {
    {"is_bool", 1, 0}, {"is_real", 1, 0}, {"is_numeric", 1, 0}, {"is_string", 1, 0},
    {"is_array", 1, 0}, {"is_undefined", 1, 0}, {"is_int32", 1, 0}, {"is_int64", 1, 0},
    {"is_ptr", 1, 0}, {"is_struct", 1, 0}, {"is_callable", 1, 0}, {"is_handle", 1, 0},
    {"method", 2, 0}, {"method_get_index", 1, 0}, {"method_get_self", 1, 0},
    {"method_call", -1, 0}, {"is_method", 1, 0}, {"is_nan", 1, 0}, {"is_infinity", 1, 0},
    {"typeof", 1, 0}, {"instanceof", 1, 0}, {"is_instanceof", 2, 0},
    {"array_length", 1, 1}, {"array_length_1d", 1, 1}, {"array_length_2d", 2, 1},
    {"array_height_2d", 1, 1}, {"array_get", 2, 1}, {"array_set", 3, 1}, {"array_set_pre", 3, 1},
    {"array_set_post", 3, 1}, {"array_get_2D", 2, 1}, {"array_set_2D", 3, 1},
    {"array_set_2D_pre", 3, 1}, {"array_set_2D_post", 3, 1}, {"array_equals", 2, 1},
    {"array_create", -1, 1}, {"array_copy", 5, 1}, {"array_resize", 2, 1}, {"array_push", -1, 1},
    {"array_pop", 1, 1}, {"array_shift", 1, 1}, {"array_insert", -1, 1}, {"array_delete", 3, 1},
    {"array_sort", 2, 1}, {"array_shuffle", -1, 1}, {"array_shuffle_ext", -1, 1},
    {"array_first", 1, 1}, {"array_last", 1, 1}, {"array_create_ext", 2, 1},
    {"array_find_index", -1, 1}, {"array_get_index", -1, 1}, {"array_contains", -1, 1},
    {"array_contains_ext", -1, 1}, {"array_any", -1, 1}, {"array_all", -1, 1},
    {"array_foreach", -1, 1}, {"array_reduce", -1, 1}, {"array_filter", -1, 1},
    {"array_filter_ext", -1, 1}, {"array_map", -1, 1}, {"array_map_ext", -1, 1},
    {"array_copy_while", -1, 1}, {"array_unique", -1, 1}, {"array_unique_ext", -1, 1},
    {"array_reverse", -1, 1}, {"array_reverse_ext", -1, 1}, {"array_concat", -1, 1},
    {"array_union", -1, 1}, {"array_intersection", -1, 1}, {"@@array_set_owner@@", 1, 1},
    {"random", 1, 0}, {"random_range", 2, 0}, {"irandom", 1, 0}, {"irandom_range", 2, 0},
    {"random_set_seed", 1, 0}, {"random_get_seed", 0, 0}, {"randomize", 0, 0},
    {"randomise", 0, 0}, {"abs", 1, 0}, {"round", 1, 0}, {"floor", 1, 0}, {"ceil", 1, 0},
    {"sign", 1, 0}, {"frac", 1, 0}, {"sqrt", 1, 0}, {"sqr", 1, 0}, {"exp", 1, 0}, {"ln", 1, 0},
    {"log2", 1, 0}, {"log10", 1, 0}, {"sin", 1, 0}, {"cos", 1, 0}, {"tan", 1, 0},
    {"arcsin", 1, 0}, {"arccos", 1, 0}, {"arctan", 1, 0}, {"arctan2", 2, 0}, {"dsin", 1, 0},
    {"dcos", 1, 0}, {"dtan", 1, 0}, {"darcsin", 1, 0}, {"darccos", 1, 0}, {"darctan", 1, 0},
    {"darctan2", 2, 0}, {"degtorad", 1, 0}, {"radtodeg", 1, 0}, {"power", 2, 0},
    {"logn", 2, 0}, {"min", -1, 0}, {"max", -1, 0}, {"mean", -1, 0}, {"median", -1, 0},
    {"choose", -1, 0}, {"clamp", 3, 0}, {"lerp", 3, 0}, {"real", 1, 0}, {"bool", 1, 0},
    {"string", -1, 2}, {"int64", 1, 0}, {"ptr", 1, 0}, {"handle_parse", 1, 0},
    {"string_format", 3, 3}, {"chr", 1, 0}, {"ansi_char", 1, 0}, {"ord", 1, 0},
    {"string_length", 1, 4}, {"string_pos", 2, 4}, {"string_pos_ext", 3, 4},
    {"string_last_pos", 2, 4}, {"string_last_pos_ext", 3, 4}, {"string_copy", 3, 4},
    {"string_char_at", 2, 4}, {"string_ord_at", 2, 4}, {"string_byte_length", 1, 4},
    {"string_byte_at", 2, 4}, {"string_set_byte_at", 3, 4}, {"string_delete", 3, 4},
    {"string_insert", 3, 4}, {"string_lower", 1, 4}, {"string_upper", 1, 4},
    {"string_repeat", 2, 4}, {"string_letters", 1, 4}, {"string_digits", 1, 4},
    {"string_lettersdigits", 1, 4}, {"string_replace", 3, 4}, {"string_replace_all", 3, 4},
    {"string_count", 2, 4}, {"string_hash_to_newline", 1, 4}, {"string_ext", 2, 4},
    {"string_trim_start", 1, 4}, {"string_trim_end", 1, 4}, {"string_trim", 1, 4},
    {"string_starts_with", 2, 4}, {"string_ends_with", 2, 4}, {"string_split", -1, 4},
    {"string_split_ext", -1, 4}, {"string_join", -1, 4}, {"string_join_ext", -1, 4},
    {"string_concat", -1, 4}, {"string_concat_ext", -1, 4}, {"string_foreach", -1, 4},
    {"point_distance", 4, 0}, {"point_direction", 4, 0}, {"lengthdir_x", 2, 0},
    {"lengthdir_y", 2, 0}, {"point_distance_3d", 6, 0}, {"dot_product", 4, 0},
    {"dot_product_normalised", 4, 0}, {"dot_product_normalized", 4, 0},
    {"dot_product_3d", 6, 0}, {"dot_product_3d_normalised", 6, 0},
    {"dot_product_3d_normalized", 6, 0}, {"math_set_epsilon", 1, 0},
    {"math_get_epsilon", 0, 0}, {"angle_difference", 1, 0}, {"weak_ref_create", 1, 0},
    {"weak_ref_alive", 1, 0}, {"weak_ref_any_alive", -1, 0},
};

// A name and count taken from a macro list or from the live table. The name is a std::string so
// that the defaulted comparison looks at the text; with a const char* it would compare addresses.
struct Listed {
  std::string name;
  int argc;
  bool operator==(const Listed&) const = default;
};

// Turns each list item into an initializer followed by a comma, so a whole list expands into the
// body of a braced vector. The trailing comma is legal there, and an empty list simply gives an
// empty vector.
#define BW_LISTED(name, argc) Listed{#name, argc},
// The routine is dropped, because these rows compare only the text and the count.
#define BW_LISTED_NAMED(text, routine, argc) Listed{text, argc},
// What the array and string lists hold now, by run.
std::vector<Listed> ListedRun(int run) {
  // The case numbers must agree with the run column of kTable; an unknown run gives an empty
  // vector, which adds nothing to the expected order.
  switch (run) {
    case 1: return {ARRAY_BUILTINS(BW_LISTED, BW_LISTED_NAMED)};
    case 2: return {STRING_CONVERSION_BUILTINS(BW_LISTED, BW_LISTED_NAMED)};
    case 3: return {STRING_FORMAT_BUILTINS(BW_LISTED)};
    case 4: return {STRING_BUILTINS(BW_LISTED)};
    default: return {};
  }
}
#undef BW_LISTED
#undef BW_LISTED_NAMED

TEST(MathGroupRegistration, EveryNameInItsPlaceWithItsCount) {
  // Pins the number of rows, so that a row lost or added by accident while editing kTable is
  // noticed.
  EXPECT_EQ(sizeof kTable / sizeof kTable[0], 178u);
  std::vector<Listed> expected;
  // Remembers the run of the previous row, so that a list is appended once, at its first row. For
  // the array rows, the first one brings in the whole list and the rest add nothing.
  int lastRun = 0;
  for (const Row& row : kTable) {
    if (row.run == 0) {
      expected.push_back({row.name, row.argc});
    } else if (row.run != lastRun) {
      // Takes the list as it stands now instead of the rows of kTable, so a partly filled list
      // still gives the right positions for the names after it.
      for (const Listed& l : ListedRun(row.run)) expected.push_back(l);
    }
    // Updated for run 0 rows as well, so a list is appended again if its rows are split by one of
    // the group's own names; the rows of a run therefore have to stay together.
    lastRun = row.run;
  }

  // Starts from an empty table, since entries left by an earlier test would shift the positions
  // compared below.
  Function_Clear();
  Builtins_MathGroupRegister();
  const BuiltinFunctionTable& t = g_builtinFunctions;
  // Has to be an ASSERT: it ends the test on a size mismatch, before the loop could index past the
  // end of expected.
  ASSERT_EQ(t.count, static_cast<int32_t>(expected.size()));
  for (int32_t i = 0; i < t.count; ++i) {
    // The parentheses around Listed keep the preprocessor from splitting the macro argument at the
    // comma inside the braces.
    EXPECT_EQ((Listed{t.entries[i].name, t.entries[i].argc}), expected[size_t(i)]) << "entry " << i;
  }
}

// A run's list may still be partly filled, but what it holds follows the table.
TEST(MathGroupRegistration, ListedRunsFollowTheTable) {
  for (int run = 1; run <= 4; ++run) {
    std::vector<Listed> rows;
    for (const Row& row : kTable)
      if (row.run == run) rows.push_back({row.name, row.argc});
    // The position only moves forward, across the whole list. If a list held array_length and then
    // array_get, it would match row 0 and then skip to row 4; in the opposite order the search for
    // array_length would run off the end and fail.
    size_t at = 0;
    for (const Listed& l : ListedRun(run)) {
      while (at < rows.size() && rows[at].name != l.name) ++at;
      ASSERT_LT(at, rows.size()) << l.name << " is out of the table's order in run " << run;
      EXPECT_EQ(rows[at].argc, l.argc) << l.name;
      // Steps past the matched row, so a name listed twice fails as well.
      ++at;
    }
  }
}

// Names that share a routine are the same built-in under two names.
TEST(MathGroupRegistration, SpellingsShareTheirRoutine) {
  const char* pairs[][2] = {{"randomize", "randomise"},
                            {"dot_product_normalised", "dot_product_normalized"},
                            {"dot_product_3d_normalised", "dot_product_3d_normalized"}};
  // Equal routine pointers prove the sharing; matching counts alone would not. MathId looks the
  // names up in the table, so the pairs don't depend on fixed positions.
  for (const auto& p : pairs) {
    const int a = math_testing::MathId(p[0]), b = math_testing::MathId(p[1]);
    // Stops before a failed lookup, reported as -1, is used as an index into the entries.
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(g_builtinFunctions.entries[a].routine, g_builtinFunctions.entries[b].routine) << p[0];
  }
}

}  // namespace bw::math_group_register_test
