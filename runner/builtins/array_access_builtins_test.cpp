#include <gtest/gtest.h>

#include "tests/fixtures/runner/builtins/array_test_support.h"

namespace bw::array_testing {
namespace {

using ArrayAccess = ArrayBuiltinsTest;

TEST_F(ArrayAccess, RegistersEveryNameInOrderWithItsCount) {
  const struct {
    int index;
    const char* name;
    int argc;
  } probes[] = {{0, "array_length", 1},         {1, "array_length_1d", 1},  {4, "array_get", 2},
                {8, "array_get_2D", 2},         {9, "array_set_2D", 3},     {13, "array_create", -1},
                {14, "array_copy", 5},          {21, "array_sort", 2},      {26, "array_create_ext", 2},
                {44, "array_concat", -1},       {46, "array_intersection", -1},
                {47, "@@array_set_owner@@", 1}};
  for (const auto& p : probes) {
    const char* name = nullptr;
    BuiltinRoutine routine = nullptr;
    int argc = 99;
    Function_GetInfo(p.index, &name, &routine, &argc);
    ASSERT_NE(name, nullptr) << p.index;
    EXPECT_STREQ(name, p.name);
    EXPECT_EQ(argc, p.argc) << p.name;
  }
  const char* name = nullptr;
  BuiltinRoutine length = nullptr, length1d = nullptr;
  int argc = 0;
  Function_GetInfo(0, &name, &length, &argc);
  Function_GetInfo(1, &name, &length1d, &argc);
  EXPECT_EQ(length, length1d) << "array_length_1d shares array_length's routine";
  Function_GetInfo(48, &name, &length, &argc);
  EXPECT_STREQ(name, "method") << "48 array names in all";
}

TEST_F(ArrayAccess, CreateFillsWithCopiesOrZero) {
  const struct {
    std::vector<RValue> args;
    const char* shown;
  } cases[] = {
      {{Num(3)}, "[ 0,0,0 ]"},
      {{Num(2), S("x")}, "[ \"x\",\"x\" ]"},
      {{Num(0), S("x")}, "[  ]"},
      {{Num(-4)}, "[  ]"},
      {{}, "[  ]"},
  };
  for (const auto& c : cases) {
    Called r = Call("array_create", c.args);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(Show(r.value), c.shown);
  }
  // The filled copies share the one string, each holding a count.
  RValue& text = S("shared");
  const int32_t before = text.str->refcount;
  Called r = Call("array_create", {Num(4), text});
  EXPECT_EQ(text.str->refcount, before + 4);
}

TEST_F(ArrayAccess, LengthsAndHeight) {
  RValue& grid = Arr({Reals({1, 2, 3}), Num(7)});
  RValue none;
  none.flags = 0;
  none.arr = nullptr;
  none.kind = KIND_ARRAY;
  const struct {
    const char* name;
    std::vector<RValue> args;
    double expected;
  } cases[] = {
      {"array_length", {grid}, 2},          {"array_length_1d", {grid}, 2},
      {"array_length", {Num(5)}, 0},        {"array_length", {none}, 0},
      {"array_length_2d", {grid, Num(0)}, 3}, {"array_length_2d", {grid, Num(1)}, 0},
      {"array_length_2d", {grid, Num(-1)}, 0}, {"array_length_2d", {grid, Num(2)}, 0},
      {"array_length_2d", {Num(1), Num(0)}, 0}, {"array_height_2d", {grid}, 2},
      {"array_height_2d", {grid, Num(0)}, 0}, {"array_height_2d", {S("x")}, 0},
  };
  for (const auto& c : cases) {
    Called r = Call(c.name, c.args);
    EXPECT_EQ(r.error, "") << c.name;
    EXPECT_EQ(r.value.Kind(), KIND_REAL) << c.name;
    EXPECT_EQ(r.real(), c.expected) << c.name << " case " << (&c - cases);
  }
}

TEST_F(ArrayAccess, GetReadsDirectlyThroughAPointerAndByReference) {
  RValue& a = Arr({Num(10), S("b"), Num(30)});
  EXPECT_EQ(Call("array_get", {a, Num(1)}).text(), "b");
  RValue pointer;
  pointer.flags = 0;
  pointer.kind = KIND_PTR;
  pointer.ptr = &a;
  EXPECT_EQ(Call("array_get", {pointer, Num(2)}).real(), 30);
  Called ref = Call("array_get", {a, Num(0), testing_io::Num(1)});
  ASSERT_EQ(ref.value.Kind(), KIND_PTR);
  EXPECT_EQ(ref.value.ptr, &a.arr->elements[0]);
}

TEST_F(ArrayAccess, GetAndSetReportTheirOwnMessages) {
  RValue& a = Reals({1, 2, 3});
  RValue none;
  none.flags = 0;
  none.arr = nullptr;
  none.kind = KIND_ARRAY;
  const struct {
    const char* name;
    std::vector<RValue> args;
    const char* error;
  } cases[] = {
      {"array_get", {a, Num(5)}, "array_get :: Index [5] out of range [3]"},
      {"array_get", {a, Num(-1)}, "array_get :: Index [-1] out of range [3]"},
      {"array_get", {Num(4), Num(0)}, "array_get :: argument 0 is not an array 0(00000000)"},
      {"array_get", {S("s"), Num(0)}, "array_get :: argument 0 is not an array 1(00000001)"},
      {"array_get", {none, Num(0)}, "array_get :: takes 2 arguments"},
      {"array_get", {a}, "array_get :: takes 2 arguments"},
      {"array_set", {a, Num(-2), Num(0)}, "array_set :: variable Index [-2] out of range [3]"},
      {"array_set", {a, Num(1)}, "array_set :: takes 3 arguments"},
      {"array_set", {Num(1), Num(1), Num(1)}, "array_set :: argument 0 is not an array"},
      {"array_set", {}, "array_set :: argument 0 is not an array"},
      {"array_set_pre", {a, Num(-1), Num(0)}, "array_set_pre :: variable Index [-1] out of range [3]"},
      {"array_set_pre", {a}, "array_set_pre :: takes 3 arguments"},
      {"array_set_pre", {S("x"), Num(0), Num(0)}, "array_set_pre :: argument 0 is not an array"},
      {"array_set_post", {a, Num(3), Num(0)}, "array_set_post :: variable Index [3] out of range [3]"},
      {"array_set_post", {a, Num(3)}, "array_set_post :: takes 3 arguments"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Error(c.name, c.args), c.error) << c.name << " case " << (&c - cases);
  }
  EXPECT_EQ(Show(a), "[ 1,2,3 ]") << "failed writes change nothing";
}

TEST_F(ArrayAccess, SetFormsStoreGrowAndAnswer) {
  RValue& a = Reals({1, 2});
  {
    Called r = Call("array_set", {a, Num(3), S("x")});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.value.Kind(), KIND_UNDEFINED);
  }
  EXPECT_EQ(Show(a), "[ 1,2,0,\"x\" ]") << "growth fills with real 0";
  EXPECT_EQ(Call("array_set_pre", {a, Num(0), Num(9)}).real(), 9);
  EXPECT_EQ(Call("array_set_post", {a, Num(1), Num(8)}).real(), 2);
  EXPECT_EQ(Show(a), "[ 9,8,0,\"x\" ]");
  // Through a pointer to the array value, the form compiled scripts pass.
  RValue pointer;
  pointer.flags = 0;
  pointer.kind = KIND_PTR;
  pointer.ptr = &a;
  EXPECT_EQ(Call("array_set_pre", {pointer, Num(2), Num(5)}).real(), 5);
  EXPECT_EQ(Show(a), "[ 9,8,5,\"x\" ]");
}

TEST_F(ArrayAccess, TwoDimensionalFormsReadAndWriteRows) {
  RValue& grid = Arr({Reals({1, 2}), Num(7)});
  EXPECT_EQ(Call("array_get_2D", {grid, Num(0), Num(1)}).real(), 2);
  {
    Called r = Call("array_set_2D", {grid, Num(0), Num(3), Num(4)});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.value.Kind(), KIND_UNDEFINED);
  }
  EXPECT_EQ(Call("array_set_2D_pre", {grid, Num(0), Num(0), Num(11)}).real(), 11);
  EXPECT_EQ(Call("array_set_2D_post", {grid, Num(0), Num(1), Num(22)}).real(), 2);
  // A row that is not an array becomes one; a row past the end is made.
  EXPECT_EQ(Call("array_set_2D", {grid, Num(1), Num(1), Num(5)}).error, "");
  EXPECT_EQ(Call("array_set_2D", {grid, Num(3), Num(0), S("z")}).error, "");
  EXPECT_EQ(Show(grid), "[ [ 11,22,0,4 ],[ 0,5 ],0,[ \"z\" ] ]");
}

TEST_F(ArrayAccess, TwoDimensionalFormsReportTheirOwnMessages) {
  RValue& grid = Arr({Reals({1, 2}), Num(7)});
  RValue none;
  none.flags = 0;
  none.arr = nullptr;
  none.kind = KIND_ARRAY;
  const struct {
    const char* name;
    std::vector<RValue> args;
    const char* error;
  } cases[] = {
      {"array_get_2D", {grid, Num(0)}, "array_get_2D :: takes 3 arguments"},
      {"array_get_2D", {none, Num(0), Num(0)}, "array_get_2D :: takes 3 arguments"},
      {"array_get_2D", {Num(1), Num(0), Num(0)}, "array_get_2D :: argument 0 is not an array"},
      {"array_get_2D", {grid, Num(1), Num(0)}, "array_get_2D :: first referenced entry is not an array"},
      {"array_get_2D", {grid, Num(0), Num(2)}, "array_get_2d :: variable Index [2] out of range [2]"},
      {"array_set_2D", {grid, Num(0), Num(0)}, "array_set_2d :: takes 4 arguments"},
      {"array_set_2D", {Num(1), Num(0), Num(0), Num(0)}, "array_set_2d :: argument 0 is not an array"},
      {"array_set_2D", {none, Num(0), Num(0), Num(0)}, ""},
      {"array_set_2D", {grid, Num(-1), Num(0), Num(0)}, "array_set_2D :: first referenced entry is not an array"},
      {"array_set_2D", {grid, Num(0), Num(-1), Num(0)}, "array_set_2d :: variable Index [-1] out of range [2]"},
      {"array_set_2D_pre", {none, Num(0), Num(0), Num(0)}, "array_set_2d_pre :: takes 4 arguments"},
      {"array_set_2D_pre", {S("s"), Num(0), Num(0), Num(0)}, "array_set_2d_pre :: argument 0 is not an array"},
      {"array_set_2D_pre", {grid, Num(0), Num(-3), Num(0)}, "array_set_2d_pre :: variable Index [-3] out of range [2]"},
      {"array_set_2D_post", {grid}, "array_set_2d_post :: takes 4 arguments"},
      {"array_set_2D_post", {none, Num(0), Num(0), Num(0)}, "array_set_2d_post :: takes 4 arguments"},
      {"array_set_2D_post", {grid, Num(-1), Num(0), Num(0)}, "array_set_2D_post :: first referenced entry is not an array"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Error(c.name, c.args), c.error) << c.name << " case " << (&c - cases);
  }
}

TEST_F(ArrayAccess, TwoDimensionalWritesNeverCopyTheOuterArray) {
  // The outer array is shared (two holders, a stamp other than the current one): a plain write
  // would copy it, but the two-dimensional forms write through the argument's own record.
  RValue& grid = Arr({Reals({1})});
  RValue second;
  second.flags = 0;
  RValue_CopyInit(&second, &grid);
  Own(second);
  grid.arr->stamp = 12345;
  ArrayOwnerStamp = 777;
  EXPECT_EQ(Call("array_set_2D", {grid, Num(0), Num(0), Num(9)}).error, "");
  EXPECT_EQ(Show(grid), "[ [ 9 ] ]");
  EXPECT_EQ(ArrayOwnerStamp, 777) << "the owner stamp is put back";
}

TEST_F(ArrayAccess, SetOwnerSetsTheStamp) {
  EXPECT_EQ(Call("@@array_set_owner@@", {testing_io::Num(4096)}).error, "");
  EXPECT_EQ(ArrayOwnerStamp, 4096);
  RValue big;
  big.flags = 0;
  RValue_InitInt64(&big, int64_t(1) << 40);
  Call("@@array_set_owner@@", {big});
  EXPECT_EQ(ArrayOwnerStamp, int64_t(1) << 40);
}

TEST_F(ArrayAccess, DirectEntryPoints) {
  RValue& a = Reals({4, 5});
  RValue result;
  result.flags = 0;
  Value_InitUndefined(&result);
  EXPECT_EQ(Direct_array_get(&result, &a, 1, false)->real, 5);
  // Not an array: undefined without a message, unlike the built-in.
  RValue number = Num(3);
  EXPECT_EQ(code_test::ReportedError([&] { Direct_array_get(&result, &number, 0, false); }), "<none>");
  EXPECT_EQ(result.Kind(), KIND_UNDEFINED);
  EXPECT_EQ(Error("array_get", {number, Num(0)}), "array_get :: argument 0 is not an array 0(00000000)");
  EXPECT_EQ(code_test::ReportedError([&] { Direct_array_get(&result, &a, 2, false); }),
            "array_get :: Index [2] out of range [2]");

  RValue pointer;
  pointer.flags = 0;
  pointer.kind = KIND_PTR;
  pointer.ptr = &a;
  RValue seven = Num(7);
  Direct_array_set(&pointer, 3, &seven);
  EXPECT_EQ(Show(a), "[ 4,5,0,7 ]");
  RValue none;
  none.flags = 0;
  none.arr = nullptr;
  none.kind = KIND_ARRAY;
  const struct {
    RValue target;
    int32_t index;
    const char* error;
  } cases[] = {
      {number, 0, "array_set :: argument 0 is not an array"},
      {none, 0, "array_set :: takes 3 arguments"},
      {a, -1, "array_set :: variable Index [-1] out of range [4]"},
  };
  for (const auto& c : cases) {
    RValue target = c.target;
    EXPECT_EQ(code_test::ReportedError([&] { Direct_array_set(&target, c.index, &seven); }), c.error);
  }
}

}  // namespace
}  // namespace bw::array_testing
