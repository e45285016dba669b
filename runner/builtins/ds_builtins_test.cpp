// The handle tables and checks, the list and map built-ins, marks, nested destroys and the
// registration table.
#include "runner/builtins/ds_grid_builtins.h"
#include "runner/builtins/ds_builtins.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_services.h"
#include "tests/fixtures/runner/builtins/ds_test_support.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/memory/builtin_variable_state.h"

namespace bw::ds_builtins_test {

using namespace ds_testing;

// Adds nothing to DsTest; it only names the group. Invoke runs a routine directly and hands back
// both its result and its error text, so a test can check a failing call without catching
// anything.
class DsBuiltins : public DsTest {};

// Three lists take slots 0, 1 and 2. Once 1 is freed, the next list must get 1 rather than 3, and
// the table's count stays at 3.
TEST_F(DsBuiltins, FreedSlotsAreReusedLowestFirst) {
  RValue a = Invoke(ds_list_create, {}).value;
  RValue b = Invoke(ds_list_create, {}).value;
  Invoke(ds_list_create, {});
  Invoke(ds_list_destroy, {b});
  EXPECT_EQ(IndexOf(Invoke(ds_list_create, {}).value), 1);
  EXPECT_EQ(Ds_ListTable().count, 3);
  // b is the handle of the first list in slot 1, yet it destroys the newer list now living there,
  // because the handle matches by slot. Lists 0 and 2 remain: two in use, highest index 2, table
  // length 3.
  Invoke(ds_list_destroy, {b});
  EXPECT_EQ(Invoke(ds_list_destroy, {b}).error, "");  // lists ignore a freed slot in range
  int32_t highest = 0, length = 0;
  EXPECT_EQ(Ds_GetListUsage(&highest, &length), 2);
  EXPECT_EQ(highest, 2);
  EXPECT_EQ(length, 3);
  (void)a;
}

TEST_F(DsBuiltins, ExistsTellsKindsApart) {
  RValue list = Invoke(ds_list_create, {}).value;
  // Same index as the live list but labelled as a map. Asked about type 2, the list type,
  // ds_exists must say no, since the label disagrees.
  const RValue asMap = Ref(DS_TYPE_MAP, IndexOf(list));
  EXPECT_FALSE(Invoke(ds_exists, {asMap, Num(2)}).value.real);
  // A plain number carries no kind, so only the slot in the table decides.
  auto plain = Invoke(ds_exists, {Num(IndexOf(list)), Num(2)});
  EXPECT_EQ(plain.value.Kind(), KIND_BOOL);
  EXPECT_TRUE(plain.value.real);
  // 7 is no known type: the answer is false, even though slot 0 is in use.
  EXPECT_FALSE(Invoke(ds_exists, {Num(0), Num(7)}).value.real);
  // A negative index is a plain "no" here, not an error.
  auto none = Invoke(ds_exists, {Num(-1), Num(1)});
  EXPECT_EQ(none.error, "");
  EXPECT_FALSE(none.value.real);
}

TEST_F(DsBuiltins, AHandleOfAnotherKindIsReported) {
  RValue list = Invoke(ds_list_create, {}).value;
  auto r = Invoke(ds_map_size, {list});
  // The message must name both the kind that was passed and the kind that was wanted.
  EXPECT_NE(r.error.find("ds_list"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("ds_map"), std::string::npos) << r.error;
}

TEST_F(DsBuiltins, ListAccessorFormsAndMarks) {
  RValue l = Invoke(ds_list_create, {}).value;
  Invoke(ds_list_add, {l, Num(1), Num(2)});
  // The list has two items, so writing index 3 first fills the gap and brings the size to 4. The
  // post form answers the value from before the write, which is the filler 0; the pre form below
  // answers the new one.
  EXPECT_EQ(Invoke(ds_list_set_post, {l, Num(3), Num(7)}).value.real, 0);
  EXPECT_EQ(Invoke(ds_list_size, {l}).value.real, 4);
  EXPECT_EQ(Invoke(ds_list_set_pre, {l, Num(1), Num(7)}).value.real, 7);
  // The same bad index is treated in two ways: ds_list_set writes a console line and carries on,
  // while ds_list_set_pre raises an error.
  auto negative = Invoke(ds_list_set, {l, Num(-1), Num(0)});
  EXPECT_EQ(negative.error, "");
  EXPECT_EQ(g_mainConsole, "LIST 0 index is negative (-1)\n");
  EXPECT_EQ(Invoke(ds_list_set_pre, {l, Num(-1), Num(9)}).error, "DS_LIST index is negative (-1)\n");
  EXPECT_EQ(Invoke(ds_list_find_value, {l, Num(-1)}).value.Kind(), KIND_UNDEFINED);
  // Index 99 is past the end. Asking about it gives undefined, and marking it gives -1 and changes
  // nothing.
  EXPECT_EQ(Invoke(ds_list_is_map, {l, Num(99)}).value.Kind(), KIND_UNDEFINED);
  EXPECT_EQ(Invoke(ds_list_mark_as_map, {l, Num(99)}).value.real, -1);
  Invoke(ds_list_mark_as_map, {l, Num(0)});
  EXPECT_TRUE(Invoke(ds_list_is_map, {l, Num(0)}).value.real);
  // Compares the raw kind field rather than Kind(): the item was marked as a map just above, and
  // the mark must not travel with the value that scripts receive.
  EXPECT_EQ(Invoke(ds_list_find_value, {l, Num(0)}).value.kind, uint32_t(KIND_REAL));
  const double before = Invoke(ds_list_size, {l}).value.real;
  // With no values after the list, the call adds nothing.
  Invoke(ds_list_add, {l});
  EXPECT_EQ(Invoke(ds_list_size, {l}).value.real, before);
}

TEST_F(DsBuiltins, MapAddReplaceAndAccessorForms) {
  RValue m = Invoke(ds_map_create, {}).value;
  EXPECT_EQ(Invoke(ds_map_add, {m, Str("k"), Num(1)}).value.real, 1);
  // Adding never overwrites: the second add answers 0 and the key keeps its value 1. Replacing is
  // the reverse and answers 0 for a key that is not there.
  EXPECT_EQ(Invoke(ds_map_add, {m, Str("k"), Num(2)}).value.real, 0);
  EXPECT_EQ(Invoke(ds_map_find_value, {m, Str("k")}).value.real, 1);
  EXPECT_EQ(Invoke(ds_map_replace, {m, Str("k"), Num(3)}).value.real, 1);
  EXPECT_EQ(Invoke(ds_map_replace, {m, Str("j"), Num(3)}).value.real, 0);
  // There is no earlier value to give back for a new key, so the post form answers the 5 just
  // written. The next call stores 6 and answers that earlier 5.
  EXPECT_EQ(Invoke(ds_map_set_post, {m, Str("n"), Num(5)}).value.real, 5);
  EXPECT_EQ(Invoke(ds_map_set_post, {m, Str("n"), Num(6)}).value.real, 5);
  EXPECT_EQ(Invoke(ds_map_set_pre, {m, Str("n"), Num(7)}).value.real, 7);
  // Replacing a value with the map itself is refused, but ds_map_add_map accepts it on the next
  // line. A map can therefore own itself, which is why destruction has to cope with cycles.
  EXPECT_EQ(Invoke(ds_map_replace_map, {m, Str("k"), m}).error, "Unable to use same map for replace");
  EXPECT_EQ(Invoke(ds_map_add_map, {m, Str("self"), m}).value.real, 1);
  EXPECT_TRUE(Invoke(ds_map_is_map, {m, Str("self")}).value.real);
  EXPECT_FALSE(Invoke(ds_map_is_list, {m, Str("self")}).value.real);
  EXPECT_EQ(Invoke(ds_map_find_value, {m, Str("self")}).value.kind, uint32_t(KIND_REF));  // marks stripped
  EXPECT_EQ(Invoke(ds_map_is_map, {m, Str("missing")}).value.Kind(), KIND_UNDEFINED);
  // Destroying a map marked inside itself ends.
  Invoke(ds_map_destroy, {m});
  EXPECT_EQ(DsMap_Get(IndexOf(m)), nullptr);
}

TEST_F(DsBuiltins, KeysToArrayAppendsOrReports) {
  RValue m = Invoke(ds_map_create, {}).value;
  Invoke(ds_map_add, {m, Str("a"), Num(1)});
  Invoke(ds_map_add, {m, Str("b"), Num(2)});
  RValue array;
  array.flags = 0;
  array.kind = KIND_ARRAY;
  array.arr = ScriptArray_Create();
  Value_ScriptArrayResize(array.arr, 3);
  // A marker in the first element shows whether existing contents survive.
  array.arr->elements[0] = Num(9);
  auto r = Invoke(ds_map_keys_to_array, {m, array});
  ASSERT_EQ(r.value.Kind(), KIND_ARRAY);
  // The two keys go after the three existing elements, 3 + 2 = 5, instead of filling the unused
  // ones.
  EXPECT_EQ(r.value.arr->length, 5);
  EXPECT_EQ(r.value.arr->elements[0].real, 9);
  EXPECT_EQ(Invoke(ds_map_keys_to_array, {m, Num(5)}).error, "expected array got number\n");
  // Without an array argument a new one is made, holding just the two values.
  auto fresh = Invoke(ds_map_values_to_array, {m});
  EXPECT_EQ(fresh.value.arr->length, 2);
}

TEST_F(DsBuiltins, ClearingDestroysOwnedContainersOnceEvenThroughCycles) {
  RValue outer = Invoke(ds_list_create, {}).value;
  RValue inner = Invoke(ds_map_create, {}).value;
  // The same map is stored twice and both places are marked as owning it, so clearing meets it a
  // second time after it is already gone. The 99 becomes a mark that leads to no map.
  Invoke(ds_list_add, {outer, inner, inner, Num(99)});
  Invoke(ds_list_mark_as_map, {outer, Num(0)});
  Invoke(ds_list_mark_as_map, {outer, Num(1)});
  Invoke(ds_list_mark_as_map, {outer, Num(2)});  // outside the map table: skipped
  // The map owns the list back: a cycle.
  Invoke(ds_map_add_list, {inner, Str("back"), outer});
  // Clearing the list destroys the map, and the map in turn owns this very list. The walk must
  // stop there: the list loses its items but keeps its slot.
  Invoke(ds_list_clear, {outer});
  EXPECT_EQ(DsMap_Get(IndexOf(inner)), nullptr);
  EXPECT_NE(Ds_ListTable().Get(IndexOf(outer)), nullptr);  // the list being cleared survives
  EXPECT_EQ(Invoke(ds_list_size, {outer}).value.real, 0);
}

TEST_F(DsBuiltins, FreeAllEmptiesEveryTable) {
  Invoke(ds_list_create, {});
  Invoke(ds_map_create, {});
  Invoke(ds_grid_create, {Num(2), Num(2)});
  Invoke(ds_stack_create, {});
  Invoke(ds_queue_create, {});
  Invoke(ds_priority_create, {});
  // Points the load map at slot 0, which the map made above occupies. After everything is freed
  // that index would be stale, so it has to go back to -1.
  g_gameVars.asyncLoadMap = 0;
  Ds_FreeAll();
  int32_t h, n;
  // Only the returned counts matter; h and n are overwritten by each call. The sum is 0 when all
  // six tables are empty.
  EXPECT_EQ(Ds_GetListUsage(&h, &n) + Ds_GetMapUsage(&h, &n) + Ds_GetGridUsage(&h, &n) + Ds_GetStackUsage(&h, &n) +
                Ds_GetQueueUsage(&h, &n) + Ds_GetPriorityUsage(&h, &n),
            0);
  EXPECT_EQ(g_gameVars.asyncLoadMap, -1);
}

TEST_F(DsBuiltins, RegistrationFollowsTheTable) {
  // Ids are handed out from 0 on an empty table, so each probe's index is the name's position in
  // DS_BUILTINS. Probes sit where a family of names starts or ends, so an entry added or lost
  // shifts the ones after it.
  Function_Clear();
  Ds_RegisterBuiltins();
  const struct {
    int index;
    const char* name;
    int argc;
  } probes[] = {{0, "ds_set_precision", 1},  {1, "ds_exists", 2},        {8, "ds_stack_push", -1},
                {25, "ds_list_create", 0},   {48, "ds_map_create", 0},   {79, "ds_map_secure_save_buffer", 2},
                {80, "ds_priority_create", 0}, {96, "ds_grid_create", 2}, {136, "ds_grid_to_mp_grid", -1}};
  for (const auto& p : probes) {
    const char* name = nullptr;
    BuiltinRoutine routine = nullptr;
    // No entry is registered with 99, so a count that was never filled in shows up.
    int argc = 99;
    Function_GetInfo(p.index, &name, &routine, &argc);
    ASSERT_NE(name, nullptr) << p.index;
    EXPECT_STREQ(name, p.name);
    EXPECT_EQ(argc, p.argc) << p.name;
  }
  int id = -1;
  // One extra character must make the lookup fail: a matching beginning is not enough.
  EXPECT_FALSE(Function_Find("ds_grid_to_mp_grid_", &id));
  const char* name = nullptr;
  BuiltinRoutine routine = nullptr;
  int argc = 0;
  Function_GetInfo(137, &name, &routine, &argc);
  EXPECT_EQ(name, nullptr);  // 137 names in all
  // Selecting accessors replaces the routine inside the existing entry. The id found once stays
  // valid, and is used again after the switch back.
  DsGrid_SelectAccessors(false);
  ASSERT_TRUE(Function_Find("ds_grid_get", &id));
  Function_GetInfo(id, &name, &routine, &argc);
  EXPECT_EQ(routine, &DsGrid_GetFast);
  DsGrid_SelectAccessors(true);
  Function_GetInfo(id, &name, &routine, &argc);
  EXPECT_EQ(routine, &ds_grid_get);
  Function_Clear();
}

// Compiled code calls ds_list_size, ds_list_clear, ds_list_find_value and ds_list_delete by id,
// where direct forms answer what they can: every case answers by id exactly as the routine does
// (result, report and the lists' items afterwards), on the same lists made afresh.
TEST_F(DsBuiltins, ListCallsByIdAnswerAsTheRoutinesDo) {
  Function_Clear();
  Ds_RegisterBuiltins();
  int sizeId = -1, clearId = -1, findId = -1, deleteId = -1;
  ASSERT_TRUE(Function_Find("ds_list_size", &sizeId));
  ASSERT_TRUE(Function_Find("ds_list_delete", &deleteId));
  ASSERT_TRUE(Function_Find("ds_list_clear", &clearId));
  ASSERT_TRUE(Function_Find("ds_list_find_value", &findId));
  // Direct forms are stored by argument count first and id second, so a form is found only for
  // calls with exactly the count it was set for. Without these checks, the comparison below could
  // pass with no direct form installed.
  ASSERT_NE(g_builtinFunctions.directForms[1][sizeId], nullptr);
  ASSERT_NE(g_builtinFunctions.directForms[1][clearId], nullptr);
  ASSERT_NE(g_builtinFunctions.directForms[2][findId], nullptr);
  ASSERT_NE(g_builtinFunctions.directForms[2][deleteId], nullptr);
  // Lists 0 (a text, a number, list 1 marked as a list), 1 (a number and a map reference: items
  // that release nothing), 2 (empty) and 3 (freed).
  enum Target { kFull, kNested, kEmpty, kFreed, kFullByNumber, kEmptyByNumber, kAsMap, kOutOfRange, kText, kUndefined };
  // Handles are built from fixed indices, which works because every pass creates its lists from
  // empty tables and so gets 0 to 3 again.
  auto target = [](Target t) {
    switch (t) {
      case kFull: return Ref(DS_TYPE_LIST, 0);
      case kNested: return Ref(DS_TYPE_LIST, 1);
      case kEmpty: return Ref(DS_TYPE_LIST, 2);
      case kFreed: return Ref(DS_TYPE_LIST, 3);
      // A fraction instead of a whole number, so the conversion to an index is compared too.
      case kFullByNumber: return Num(0.75);
      case kEmptyByNumber: return Num(2);
      case kAsMap: return Ref(DS_TYPE_MAP, 0);
      // Beyond the largest int32, 2147483647, so the conversion has to deal with a number that
      // does not fit.
      case kOutOfRange: return Num(4e9);
      case kText: return Str("0");
      case kUndefined: return Undef();
    }
    return Undef();
  };
  const double nan = std::nan("");
  // One call to compare: the id, the list operand and the remaining arguments. No expected result
  // is given, because the routine's own behaviour is the expectation.
  struct Case {
    int id;
    Target list;
    std::vector<RValue> rest;
  } cases[] = {
      {sizeId, kFull, {}},          {sizeId, kFullByNumber, {}},  {sizeId, kEmpty, {}},
      {sizeId, kFreed, {}},         {sizeId, kAsMap, {}},         {sizeId, kOutOfRange, {}},
      {sizeId, kText, {}},          {sizeId, kUndefined, {}},     {clearId, kEmpty, {}},
      {clearId, kEmptyByNumber, {}}, {clearId, kFull, {}},        {clearId, kNested, {}},
      {clearId, kFreed, {}},        {clearId, kAsMap, {}},        {findId, kFull, {Num(0)}},
      {findId, kFull, {Num(1.9)}},  {findId, kFull, {Num(2)}},    {findId, kFull, {Num(3)}},
      {findId, kFull, {Num(-1)}},   {findId, kFull, {Num(nan)}},  {findId, kFull, {Num(1e10)}},
      {findId, kFull, {Str("1")}},  {findId, kFullByNumber, {Num(0)}}, {findId, kEmpty, {Num(0)}},
      {findId, kFreed, {Num(0)}},   {findId, kText, {Num(0)}},
      {deleteId, kFull, {Num(0)}},  {deleteId, kFull, {Num(1)}},  {deleteId, kFull, {Num(2)}},
      {deleteId, kFull, {Num(3)}},  {deleteId, kFull, {Num(-1)}}, {deleteId, kFull, {Num(nan)}},
      {deleteId, kFull, {Num(1e10)}}, {deleteId, kFull, {Str("1")}}, {deleteId, kNested, {Num(1)}},
      {deleteId, kNested, {Num(0.5)}}, {deleteId, kFullByNumber, {Num(1)}}, {deleteId, kEmpty, {Num(0)}},
      {deleteId, kFreed, {Num(0)}}, {deleteId, kAsMap, {Num(0)}}, {deleteId, kText, {Num(0)}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::string answers[2];
    // Pass 0 calls the routine itself and pass 1 goes through Builtin_Call by id. Clear and delete
    // change the lists, so both passes rebuild them first.
    for (int byId = 0; byId < 2; ++byId) {
      Ds_FreeAll();
      for (int k = 0; k < 4; ++k) Invoke(ds_list_create, {});
      Invoke(ds_list_add, {Ref(DS_TYPE_LIST, 0), Str("text"), Num(7), Num(1)});
      Invoke(ds_list_mark_as_list, {Ref(DS_TYPE_LIST, 0), Num(2)});
      Invoke(ds_list_add, {Ref(DS_TYPE_LIST, 1), Num(5), Ref(DS_TYPE_MAP, 5)});
      Invoke(ds_list_destroy, {Ref(DS_TYPE_LIST, 3)});
      std::vector<RValue> args{target(c.list)};
      for (const RValue& a : c.rest) {
        args.emplace_back();
        // The arguments are released after each pass, so they must be copies with their own hold
        // on strings; otherwise the second pass would use values already let go.
        RValue_CopyInit(&args.back(), &a);
      }
      // Taken only once args is complete, since growing the vector moves its elements and would
      // leave these pointers dangling.
      std::vector<RValue*> pointers;
      for (RValue& a : args) pointers.push_back(&a);
      RValue result;
      result.flags = 0;
      Value_InitUndefined(&result);
      std::string error;
      // An error is part of the answer, so it is kept as text and compared instead of ending the
      // test.
      try {
        const int argc = static_cast<int>(args.size());
        if (byId == 1) {
          Builtin_Call(nullptr, nullptr, result, argc, c.id, pointers.data());
        } else {
          const char* name = nullptr;
          BuiltinRoutine routine = nullptr;
          int registered = 0;
          Function_GetInfo(c.id, &name, &routine, &registered);
          // Calling the routine directly goes round Builtin_Call, so the entry being run is set as
          // current here by hand.
          CurrentBuiltinScope current(&g_builtinFunctions.entries[c.id]);
          routine(result, nullptr, nullptr, argc, args.data());
        }
      } catch (const VxBWSException& e) {
        error = testing_io::ThrownMessage(e.Value());
      }
      char line[96];
      // Seventeen significant digits are enough to tell any two different doubles apart.
      std::snprintf(line, sizeof line, "%u %u %.17g|", result.kind, result.flags, result.real);
      answers[byId] = line + (result.Kind() == KIND_STRING ? Text(result) : "") + "|" + error + "|";
      // List 3 was destroyed during the set-up, so only lists 0 to 2 are written out. "gone" keeps
      // a destroyed list distinct from an empty one.
      for (int k = 0; k < 3; ++k) {
        const CDS_List* l = Ds_ListTable().Get(k);
        if (l == nullptr) {
          answers[byId] += "gone,";
          continue;
        }
        for (int32_t j = 0; j < l->Size(); ++j) {
          // The raw kind is written, marks included, so a lost or added ownership mark shows up as
          // a difference.
          std::snprintf(line, sizeof line, "%x:%.17g ", l->GetItem(j)->kind, l->GetItem(j)->real);
          answers[byId] += line;
        }
        answers[byId] += ",";
      }
      RValue_ReleaseIfRef(&result);
      for (RValue& a : args) RValue_ReleaseIfRef(&a);
    }
    EXPECT_EQ(answers[1], answers[0]) << "case " << i;
  }
  // The cases own their argument values, and these stay alive until both passes of the last case
  // are done.
  for (Case& c : cases)
    for (RValue& a : c.rest) RValue_ReleaseIfRef(&a);
  Function_Clear();
}

}  // namespace bw::ds_builtins_test
