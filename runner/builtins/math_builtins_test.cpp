// The math built-ins through the built-in table: rounding and powers, trigonometry with its
// range checks, the y-down geometry in single precision, aggregates and the math epsilon.
#include "runner/builtins/math_builtins.h"

#include <cmath>
#include <limits>
#include <utility>

#include "runner/builtins/math_direct.h"
#include "tests/fixtures/runner/builtins/math_group_test_support.h"
#include "runner/value/heap/value_compare.h"

namespace bw::math_builtins_test {

using namespace math_testing;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// MathEpsilon is global and outlives a test, so the fixture saves it before each one and puts it
// back afterwards. Without this, the test that sets it to 0.5 would loosen the range checks and
// comparisons of whatever ran next.
class MathBuiltins : public ::testing::Test {
 protected:
  void SetUp() override { savedEpsilon_ = MathEpsilon; }
  void TearDown() override { MathEpsilon = savedEpsilon_; }

 private:
  double savedEpsilon_ = 0.00001;
};

// One call by its script name with real arguments in call order. An expected NaN or infinity is
// allowed and is compared in its own way by ExpectReal.
struct RealCase {
  const char* name;
  std::vector<double> args;
  double expected;
};

// Calls the built-in by name and requires a real with no error. A failed ASSERT leaves this helper
// only, so the remaining cases of the calling loop still run.
void ExpectReal(const RealCase& c) {
  std::vector<RValue> args;
  for (double a : c.args) args.push_back(Num(a));
  Named r(c.name, args);
  ASSERT_EQ(r.error, "") << c.name;
  ASSERT_EQ(r.value.kind, uint32_t(KIND_REAL)) << c.name;
  // NaN is unequal even to itself, and the difference of two equal infinities is NaN, so neither
  // could pass a nearness check.
  if (std::isnan(c.expected)) {
    EXPECT_TRUE(std::isnan(r.real())) << c.name;
  } else if (std::isinf(c.expected)) {
    EXPECT_EQ(r.real(), c.expected) << c.name;
  } else {
    // The absolute part covers results near 0, the relative part large ones: for 9.2e18 the
    // allowance is about 9.2e6.
    EXPECT_NEAR(r.real(), c.expected, 1e-9 + std::fabs(c.expected) * 1e-12) << c.name << " " << c.args[0];
  }
}

TEST_F(MathBuiltins, RoundingSignsPowersAndLogarithms) {
  // The round rows cover halves going to the even neighbour, the 0 beyond the 64-bit range, and
  // infinities and NaN passing through. A sign of -1 for NaN, clamp(5, 10, 0) giving the upper
  // bound 0, and the upper middle value for an even median are deliberate answers that scripts can
  // see.
  const RealCase cases[] = {
      {"round", {0.5}, 0},          {"round", {1.5}, 2},         {"round", {2.5}, 2},
      {"round", {-0.5}, 0},         {"round", {-2.5}, -2},       {"round", {3.5}, 4},
      {"round", {1e19}, 0},         {"round", {-1e19}, 0},       {"round", {kInf}, kInf},
      {"round", {-kInf}, -kInf},    {"round", {kNaN}, kNaN},     {"round", {9.2e18}, 9.2e18},
      {"abs", {-3.5}, 3.5},         {"floor", {-1.5}, -2},       {"ceil", {-1.5}, -1},
      {"sign", {kNaN}, -1},         {"sign", {-0.0}, 0},         {"sign", {0.001}, 1},
      {"sign", {-7}, -1},           {"frac", {-3.25}, -0.25},    {"frac", {3.75}, 0.75},
      {"sqr", {-3}, 9},             {"sqrt", {-0.000001}, 0},    {"sqrt", {16}, 4},
      {"power", {2, 10}, 1024},     {"exp", {0}, 1},             {"ln", {std::exp(2.0)}, 2},
      {"log2", {8}, 3},             {"log10", {1000}, 3},        {"logn", {2, 8}, 3},
      {"clamp", {5, 10, 0}, 0},     {"clamp", {-5, 0, 10}, 0},   {"clamp", {5, 0, 10}, 5},
      {"lerp", {10, 20, 0.25}, 12.5}, {"mean", {1, 2, 6}, 3},    {"mean", {}, 0},
      {"median", {1, 2, 3, 4}, 3},  {"median", {5, 1, 3}, 3},    {"median", {}, 0},
      {"dot_product", {1, 2, 3, 4}, 11}, {"dot_product_3d", {1, 2, 3, 4, 5, 6}, 32},
  };
  for (const RealCase& c : cases) ExpectReal(c);
}

TEST_F(MathBuiltins, TrigonometryInRadiansAndDegrees) {
  const double pi = 3.141592653589793;
  // The two arccos rows just outside the unit range must be clamped and not refused, which depends
  // on the epsilon in force being at least 0.000001. The arcsin row expects the arcsine of a
  // float, since that routine reads its argument in single precision.
  const RealCase cases[] = {
      {"sin", {pi / 2}, 1},          {"cos", {0}, 1},                 {"tan", {pi / 4}, 1},
      {"arctan", {1}, pi / 4},       {"arctan2", {1, 0}, pi / 2},     {"dsin", {90}, 1},
      {"dcos", {180}, -1},           {"dtan", {45}, 1},               {"darctan", {1}, 45},
      {"darctan2", {-1, 0}, -90},    {"degtorad", {180}, pi},         {"radtodeg", {pi}, 180},
      {"arccos", {1.000001}, 0},     {"arccos", {-1.000001}, pi},     {"darcsin", {1}, 90},
      {"darccos", {0}, 90},          {"arcsin", {0.5}, std::asin(double(0.5f))},
  };
  for (const RealCase& c : cases) ExpectReal(c);
}

// Out-of-range arguments are reported and the result is the real 0.
TEST_F(MathBuiltins, RangeErrorsAreReported) {
  // The darccos and darcsin rows expect the messages of arccos and arcsin, because the degree
  // forms share their helpers and so their error text.
  struct Case {
    const char* name;
    double arg;
    const char* message;
  } cases[] = {
      {"sqrt", -1, "Cannot apply sqrt to negative number."},
      {"sqrt", kNaN, "Cannot apply sqrt to NaN"},
      {"arccos", 1.1, "Error in function arccos()."},
      {"darccos", -2, "Error in function arccos()."},
      {"arcsin", 1.5, "Error in function arcsin()."},
      {"darcsin", 2, "Error in function arcsin()."},
  };
  for (const Case& c : cases) {
    Named r(c.name, {Num(c.arg)});
    // Searches for the message inside the report, so other text around it does not matter.
    EXPECT_NE(r.error.find(c.message), std::string::npos) << c.name << ": " << r.error;
    EXPECT_EQ(r.value.kind, uint32_t(KIND_REAL)) << c.name;
    // The result must be 0 even though an error was raised, which holds because the routines store
    // the 0 before reporting.
    EXPECT_EQ(r.real(), 0) << c.name;
  }
}

// Positions are single precision: the results are what float arithmetic gives, right angles snap.
TEST_F(MathBuiltins, GeometryOfAYDownScreen) {
  // Rows with inexact answers compute the expected value with float operands, as the routine does;
  // a double formula would differ by more than ExpectReal allows. The rows for opposite angles pin
  // both orders to -180, and the one with a zero vector expects NaN. Both spellings, normalised
  // and normalized, must be found by name.
  const RealCase cases[] = {
      {"point_direction", {0, 0, 0, 10}, 270},  {"point_direction", {0, 0, 10, -10}, 45},
      {"point_direction", {0, 0, -1, 0}, 180},  {"point_direction", {0, 0, 0, -3}, 90},
      {"point_direction", {2, 2, 2, 2}, 0},     {"point_direction", {0, 0, 1, 0}, 0},
      {"point_distance", {1, 1, 4, 5}, 5},      {"point_distance_3d", {0, 0, 0, 2, 3, 6}, 7},
      {"lengthdir_x", {10, 90}, 0},             {"lengthdir_y", {10, 90}, -10},
      {"lengthdir_x", {10, 180}, -10},          {"lengthdir_y", {10, 270}, 10},
      {"lengthdir_x", {10, 45}, double(10.0f * std::cos(45.0f * 3.1415927f / 180.0f))},
      {"lengthdir_x", {10, 60}, double(10.0f * std::cos(60.0f * 3.1415927f / 180.0f))},
      {"lengthdir_y", {-5, 0}, 0},
      {"angle_difference", {10, 350}, 20},      {"angle_difference", {350, 10}, -20},
      {"angle_difference", {180, 0}, -180},     {"angle_difference", {0, 180}, -180},
      {"dot_product_normalised", {1, 0, 0, 1}, 0},
      {"dot_product_normalized", {3, 4, 6, 8}, 1},
      {"dot_product_3d_normalized", {1, 0, 0, -2, 0, 0}, -1},
      {"dot_product_normalised", {0, 0, 1, 1}, kNaN},
  };
  for (const RealCase& c : cases) ExpectReal(c);
  // The cosine residue of a right angle is snapped to exactly 0.
  Named x("lengthdir_x", {Num(10), Num(90)});
  // Compared without a tolerance. Truncating the small negative cosine leaves -0.0, which equals
  // 0.0 here.
  EXPECT_EQ(x.real(), 0.0);
}

TEST_F(MathBuiltins, MinAndMaxReturnTheWinningArgumentItself) {
  // The string is compared as the number 10 but must come back as a string.
  Named big("max", {Num(3), Str("10"), Num(2)});
  EXPECT_EQ(big.text(), "10");
  Named none("min", {});
  EXPECT_EQ(none.value.kind, uint32_t(KIND_REAL));
  EXPECT_EQ(none.real(), 0);
  // Equal values keep the earlier argument; a NaN never wins and a NaN first is never beaten.
  Named tie("max", {Str("1"), Num(1)});
  // Both arguments count as 1, so the kind of the result tells which one was kept.
  EXPECT_EQ(tie.value.Kind(), uint32_t(KIND_STRING));
  // The 1 after the NaN must still be compared with 2, so a NaN in the middle may not end or spoil
  // the search.
  Named nanLater("min", {Num(2), Num(kNaN), Num(1)});
  EXPECT_EQ(nanLater.real(), 1);
  Named nanFirst("max", {Num(kNaN), Num(5)});
  EXPECT_TRUE(std::isnan(nanFirst.real()));
  Named low("min", {Num(4), Num(-2), Num(-2)});
  EXPECT_EQ(low.real(), -2);
  // Arguments are counted from 1 in reports, so the string at index 1 is argument 2.
  Named wrong("min", {Num(1), Str("abc")});
  EXPECT_NE(wrong.error.find("min argument 2"), std::string::npos) << wrong.error;
}

TEST_F(MathBuiltins, MedianSurvivesNaNs) {
  // NaNs make the order inconsistent, so the place of each number after sorting is not a useful
  // promise. The test asks just for an orderly finish with a real result.
  Named r("median", {Num(kNaN), Num(3), Num(kNaN), Num(1), Num(2), Num(kNaN), Num(0)});
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.value.kind, uint32_t(KIND_REAL));
}

TEST_F(MathBuiltins, EpsilonIsSetWithinItsRangeAndUsedByComparisons) {
  struct Case {
    double set;
    double expected;
  } cases[] = {{0.001, 0.001}, {0, 1e-11}, {2, 1e-11}, {-1, 1e-11}, {1, 1e-11}, {kNaN, 1e-11}};
  for (const Case& c : cases) {
    Named set("math_set_epsilon", {Num(c.set)});
    EXPECT_EQ(set.value.kind, uint32_t(KIND_UNDEFINED));
    Named got("math_get_epsilon", {});
    EXPECT_EQ(got.real(), c.expected) << c.set;
  }
  // Values inside the epsilon compare equal; sqrt's tolerance follows it.
  CallNamed("math_set_epsilon", {Num(0.5)});
  // The values are 0.4 apart, inside the epsilon of 0.5 set just before.
  const RValue a = Num(1.0), b = Num(1.4);
  EXPECT_TRUE(RValue_Equals(&a, &b));
  // -0.4 lies within the same tolerance below zero, so it counts as 0 and raises no error.
  Named s("sqrt", {Num(-0.4)});
  EXPECT_EQ(s.error, "");
  EXPECT_EQ(s.real(), 0);
}

// The built-ins with direct forms called by id, where those answer plain reals: every case
// answers exactly as the routine itself does (kind, bits of the real, report), and a kind the
// direct form does not take (a number in a string, a 64-bit integer, a truth, undefined) goes
// on to the routine.
TEST_F(MathBuiltins, BuiltinsWithDirectFormsByIdAnswerAsTheirRoutines) {
  // Checks first that a direct form is registered under each name and argument count. Otherwise
  // the comparison below could run the routine on both sides and pass without testing anything.
  for (const auto& [name, argc] : {std::pair<const char*, int>{"abs", 1}, {"point_distance", 4},
                                   {"point_direction", 4}, {"lengthdir_x", 2}, {"lengthdir_y", 2}})
    ASSERT_NE(g_builtinFunctions.directForms[argc][MathId(name)], nullptr) << name;
  struct Case {
    const char* name;
    std::vector<RValue> args;
  };
  // Each built-in gets plain reals, which the direct form answers, and at least one kind it must
  // refuse. The reals include values that lose digits on narrowing to float, and NaN, negative
  // zero and infinity, where a differing formula would show in the bits.
  const Case cases[] = {
      {"abs", {Num(-2.5)}},
      {"abs", {Num(-0.0)}},
      {"abs", {Num(kNaN)}},
      {"abs", {Num(-kInf)}},
      {"abs", {Int64(-3)}},
      {"abs", {Bool(true)}},
      {"abs", {Undef()}},
      {"point_distance", {Num(1), Num(1), Num(4), Num(5)}},
      {"point_distance", {Num(0.1), Num(1e9), Num(3), Num(-7.25)}},  // float rounding on the way in
      {"point_distance", {Num(-2.75), Num(0), Num(-2.75), Num(0)}},
      {"point_distance", {Num(1), Num(kNaN), Num(3), Num(4)}},
      {"point_distance", {Num(1), Int64(2), Num(3), Num(4)}},
      {"point_distance", {Num(0), Num(0), Bool(true), Num(1)}},
      {"point_distance", {Num(0), Num(0), Num(3), Undef()}},
      {"point_direction", {Num(1), Num(1), Num(4), Num(5)}},
      {"point_direction", {Num(0.1), Num(1e9), Num(3), Num(-7.25)}},
      {"point_direction", {Num(2), Num(2), Num(2), Num(2)}},  // no direction at all
      {"point_direction", {Num(0), Num(0), Num(-1), Num(0)}},
      {"point_direction", {Num(0), Num(kNaN), Num(1), Num(1)}},
      {"point_direction", {Num(0), Num(0), Int64(3), Num(1)}},
      {"point_direction", {Num(0), Num(0), Num(3), Undef()}},
      {"lengthdir_x", {Num(10), Num(90)}},
      {"lengthdir_x", {Num(2.5), Num(-33.3)}},
      {"lengthdir_x", {Num(1e9), Num(720.5)}},
      {"lengthdir_x", {Num(kInf), Num(0)}},
      {"lengthdir_x", {Bool(true), Num(180)}},
      {"lengthdir_x", {Num(3), Undef()}},
      {"lengthdir_y", {Num(10), Num(270)}},
      {"lengthdir_y", {Num(0.75), Num(12.125)}},
      {"lengthdir_y", {Num(-4), Num(kNaN)}},
      {"lengthdir_y", {Int64(4), Num(45)}},
  };
  for (const Case& c : cases) {
    // The routine alone, from its own copies of the arguments.
    std::vector<RValue> copies;
    for (const RValue& a : c.args) copies.push_back(Copy(a));
    // The routine releases whatever its result slot holds, so the slot must be a valid undefined
    // value before the call. The flags are cleared because they are compared afterwards.
    RValue byRoutine;
    byRoutine.flags = 0;
    Value_InitUndefined(&byRoutine);
    std::string routineError;
    // A report arrives as an exception. It is turned into text here so that a failing call can be
    // compared like any other, and the copies below are released on both paths.
    try {
      const BuiltinFunctionEntry* entry = &g_builtinFunctions.entries[MathId(c.name)];
      CurrentBuiltinScope current(entry);  // names the built-in in a report, as a call does
      entry->routine(byRoutine, nullptr, nullptr, int(copies.size()), copies.data());
    } catch (const VxBWSException& e) {
      routineError = ThrownMessage(e.Value());
    }
    for (RValue& a : copies) RValue_ReleaseIfRef(&a);
    // The second call goes in by name with the case's own arguments, so the copies already
    // released play no part in it.
    Named byId(c.name, c.args);
    EXPECT_EQ(byId.error, routineError) << c.name;
    EXPECT_EQ(byId.value.kind, byRoutine.kind) << c.name;
    EXPECT_EQ(byId.value.flags, byRoutine.flags) << c.name;
    // Compares the raw 64 bits: a NaN then matches an identical NaN, and -0.0 differs from 0.0,
    // neither of which a comparison of doubles would give.
    EXPECT_EQ(byId.value.i64, byRoutine.i64) << c.name << " " << byId.real() << " " << byRoutine.real;
    RValue_ReleaseIfRef(&byRoutine);
  }
}

// The typed entry points give what their built-ins give.
TEST_F(MathBuiltins, TypedEntryPointsAnswerLikeTheirBuiltins) {
  // The direct column is filled by calling the typed entry point while the table is built; the
  // loop then makes the same call through the built-in.
  struct Case {
    const char* name;
    std::vector<double> args;
    double direct;
  } cases[] = {
      {"abs", {-2.5}, Direct_abs(-2.5)},
      {"sign", {kNaN}, Direct_sign(kNaN)},
      {"sign", {-0.0}, Direct_sign(-0.0)},
      {"clamp", {5, 10, 0}, Direct_clamp(5, 10, 0)},
      {"clamp", {3, 1, 4}, Direct_clamp(3, 1, 4)},
      {"cos", {2}, Direct_cos(2)},
      {"degtorad", {90}, Direct_degtorad(90)},
      {"point_direction", {3, 4, -2, 7}, Direct_point_direction(3, 4, -2, 7)},
      {"point_direction", {0, 0, 0, 10}, Direct_point_direction(0, 0, 0, 10)},
      {"lengthdir_x", {10, 90}, Direct_lengthdir_x(10, 90)},
      {"lengthdir_y", {7, 33}, Direct_lengthdir_y(7, 33)},
  };
  for (const Case& c : cases) {
    std::vector<RValue> args;
    for (double a : c.args) args.push_back(Num(a));
    // Exact equality is meant, as both paths should run the same formula. It can be used because
    // no row gives NaN: even the sign of NaN is -1.
    EXPECT_EQ(Named(c.name, args).real(), c.direct) << c.name;
  }
  RValue values[] = {Num(3), Str("10"), Num(-1)};
  RValue* pointers[] = {&values[0], &values[1], &values[2]};
  RValue result = Num(0);
  // The entry point returns the result pointer it was given, so a call can be used as a value.
  EXPECT_EQ(Direct_max(&result, 3, pointers), &result);
  EXPECT_STREQ(Value_StringText(&result), "10");
  // The slot still holds the string from the call before, so this also covers replacing a result
  // that owns a reference.
  Direct_min(&result, 3, pointers);
  EXPECT_EQ(result.kind, uint32_t(KIND_REAL));
  EXPECT_EQ(result.real, -1);
  // With a count of 0 the pointers are not looked at and the answer is the real 0.
  Direct_max(&result, 0, pointers);
  EXPECT_EQ(result.real, 0);
  // The string is the one value in the array that holds a reference. The result ended as a real
  // and needs no release.
  RValue_ReleaseIfRef(&values[1]);
}

}  // namespace bw::math_builtins_test
