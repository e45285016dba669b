/*
 * Checks that scripts can read, write, list and remove named members of structs, instances and
 * globals, and that the different spellings of one operation agree. The tests call built-ins by
 * name through CallNamed, which returns the value and any error text, and keep the structs and
 * results they reuse in Held. What one built-in writes is read back through another, by name or by
 * variable id, so a disagreement between two forms shows up as a wrong value or member count. The
 * last test also calls the routines directly and compares the two results down to their reference
 * counts.
 */
#include "runner/builtins/variable_builtins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fixtures/runner/builtins/misc_test_support.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/heap/variable_names.h"

namespace bw::variable_builtins_test {

using namespace bw::misc_test;

// Both helpers are static and touch no fixture state. Set goes through struct_set, so a test that
// prepares its members with it relies on that built-in working.
class Variables : public MiscWorld {
 protected:
  // s.name = value through the table.
  static void Set(const RValue& target, const char* name, RValue value) {
    RValue t;
    // The call gets its own copy of the target, which leaves the caller's hold on the struct as it
    // was; value is handed on as it came.
    RValue_CopyInit(&t, &target);
    CallNamed("struct_set", {t, Str(name), value});
  }
  static std::vector<std::string> Names(const RValue& array) {
    std::vector<std::string> out;
    // The kind is not checked, so the caller must pass an array value. A null arr gives an empty
    // list, and the names keep the array's own order.
    for (int32_t i = 0; array.arr != nullptr && i < array.arr->length; ++i)
      out.push_back(TextOf(array.arr->elements[i]));
    return out;
  }
};

// The names that share one routine answer alike, and the by-hash forms read and write what the
// by-name forms do.
TEST_F(Variables, TwinsByNameAndByHashBehaveIdentically) {
  Held s(NewStruct());
  // One member holds a number and one holds undefined, so that a member holding undefined can be
  // told from a missing one.
  Set(s.v, "hp", Num(7));
  Set(s.v, "maybe", Undef());
  const double hash = CallNamed("variable_get_hash", {Str("hp")}).real();
  // The hash a script receives is the variable's id as a real, which is why it can be handed back
  // to the from_hash forms below.
  EXPECT_EQ(hash, Variable_FindId("hp"));
  for (const char* get : {"variable_instance_get", "variable_struct_get", "struct_get"}) {
    EXPECT_EQ(CallNamed(get, {s.Copy(), Str("hp")}).real(), 7) << get;
    // Reading a missing member gives undefined and so looks just like reading "maybe"; the exists
    // built-ins are what tells them apart.
    EXPECT_EQ(CallNamed(get, {s.Copy(), Str("never")}).value.Kind(), KIND_UNDEFINED) << get;
  }
  EXPECT_EQ(CallNamed("struct_get_from_hash", {s.Copy(), Num(hash)}).real(), 7);
  EXPECT_EQ(CallNamed("struct_get_from_hash", {s.Copy(), Num(-1)}).value.Kind(), KIND_UNDEFINED);
  for (const char* exists : {"variable_instance_exists", "variable_struct_exists", "struct_exists"}) {
    EXPECT_TRUE(CallNamed(exists, {s.Copy(), Str("maybe")}).value.i64) << exists;  // holds undefined
    EXPECT_FALSE(CallNamed(exists, {s.Copy(), Str("never")}).value.i64) << exists;
  }
  EXPECT_TRUE(CallNamed("struct_exists_from_hash", {s.Copy(), Num(hash)}).value.i64);
  EXPECT_FALSE(CallNamed("struct_exists_from_hash", {s.Copy(), Num(-1)}).value.i64);
  // n runs 1, 2, 3 over the three setters, so a setter that wrote nothing would leave its
  // predecessor's number (or the first 7) and fail the comparison.
  int n = 0;
  for (const char* set : {"variable_instance_set", "variable_struct_set", "struct_set"}) {
    CallNamed(set, {s.Copy(), Str("hp"), Num(++n)});
    EXPECT_EQ(CallNamed("struct_get", {s.Copy(), Str("hp")}).real(), n) << set;
  }
  CallNamed("struct_set_from_hash", {s.Copy(), Num(hash), Num(40)});
  EXPECT_EQ(CallNamed("variable_struct_get", {s.Copy(), Str("hp")}).real(), 40);
  // A write under -1 has to be dropped: the count stays at 2, for "hp" and "maybe".
  CallNamed("struct_set_from_hash", {s.Copy(), Num(-1), Num(41)});
  EXPECT_EQ(CallNamed("struct_names_count", {s.Copy()}).real(), 2);
  for (const char* count : {"variable_instance_names_count", "variable_struct_names_count", "struct_names_count"})
    EXPECT_EQ(CallNamed(count, {s.Copy()}).real(), 2) << count;
  for (const char* names : {"variable_instance_get_names", "variable_struct_get_names", "struct_get_names"}) {
    Held list(CallNamed(names, {s.Copy()}));
    std::vector<std::string> got = Names(list.v);
    // Sorted because the order in which a struct lists its names is not part of what is checked
    // here.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"hp", "maybe"})) << names;
  }
  // A name of the internal @@ form gets -1, the same value that the from_hash forms above treat as
  // no member.
  EXPECT_EQ(CallNamed("variable_get_hash", {Str("@@Dispose@@")}).real(), -1);
  // Asking for a new name's hash gives it an id.
  const double fresh = CallNamed("variable_get_hash", {Str("brand_new_name")}).real();
  EXPECT_EQ(fresh, Variable_FindId("brand_new_name"));
}

// The table covers refused names, the rest the returned values. An empty name given to
// variable_struct_set_post is reported under the name variable_struct_set, and the rows hold to
// that wording.
TEST_F(Variables, SettersCheckNamesAndReportTheValueBeforeOrAfter) {
  Held s(NewStruct());
  struct Case {
    const char* builtin;
    const char* name;
    const char* error;
  } cases[] = {
      {"variable_struct_set", "@@x", "illegal to use internal names (names that start with @@)"},
      {"variable_struct_set", "", "variable_struct_set: illegal to use empty names"},
      {"variable_struct_set_post", "", "variable_struct_set: illegal to use empty names"},
      {"variable_struct_set_pre", "", "illegal to use empty names"},
      {"variable_struct_set_pre", "@@x", "illegal to use internal names (names that start with @@)"},
  };
  for (const Case& c : cases) {
    // The expected text is searched for inside the error, so the message may carry more around it.
    EXPECT_NE(CallNamed(c.builtin, {s.Copy(), Str(c.name), Num(1)}).error.find(c.error), std::string::npos)
        << c.builtin << " '" << c.name << "'";
  }
  Set(s.v, "m", Num(4));
  // The post form returns what the member held before, the pre form what it holds after, as i++
  // and ++i do: m is 4, post writes 5 and returns 4, then pre writes 6 and returns 6.
  EXPECT_EQ(CallNamed("variable_struct_set_post", {s.Copy(), Str("m"), Num(5)}).real(), 4);
  EXPECT_EQ(CallNamed("struct_get", {s.Copy(), Str("m")}).real(), 5);
  EXPECT_EQ(CallNamed("variable_struct_set_pre", {s.Copy(), Str("m"), Num(6)}).real(), 6);
  EXPECT_EQ(CallNamed("struct_get", {s.Copy(), Str("m")}).real(), 6);
  // A member that did not exist reads as undefined before the set.
  EXPECT_EQ(CallNamed("variable_struct_set_post", {s.Copy(), Str("fresh"), Num(1)}).value.Kind(), KIND_UNDEFINED);
  // A string value keeps its reference across the set.
  Held text(CallNamed("variable_struct_set_pre", {s.Copy(), Str("label"), Str("abc")}));
  // The result and the member are both read after the set, so each needs a reference of its own to
  // "abc".
  EXPECT_EQ(TextOf(text.v), "abc");
  EXPECT_EQ(CallNamed("struct_get", {s.Copy(), Str("label")}).text(), "abc");
}

TEST_F(Variables, ListingRemovalAndRemovalFromCollidingEntries) {
  Held empty(NewStruct());
  Held names(CallNamed("variable_struct_get_names", {empty.Copy()}));
  // An assertion that stops the test, since the next line follows arr.
  ASSERT_EQ(names.v.Kind(), KIND_ARRAY);
  EXPECT_EQ(names.v.arr->length, 0);
  // With no instance selected the count is -1 rather than 0, while the list of names is still an
  // array, only empty.
  EXPECT_EQ(CallNamed("variable_instance_names_count", {Num(kTargetNoone)}).real(), -1);
  EXPECT_EQ(CallNamed("variable_struct_get_names", {Num(kTargetNoone)}).value.arr->length, 0);

  // Ids eight apart share a home entry in a map of eight entries.
  Held s(NewStruct());
  std::vector<std::string> members;
  // All nine names are given ids in one go, so that the first and the last come out eight apart.
  // This holds only if none of them had an id before; the assertion below makes sure of it.
  for (int i = 0; i < 9; ++i) members.push_back("collide_" + std::to_string(i));
  for (const std::string& m : members) Variable_GetOrAddId(m.c_str());
  // collide_0 is set first and takes the shared home entry, so collide_8 has to settle elsewhere.
  Set(s.v, members[0].c_str(), Num(0));
  Set(s.v, members[8].c_str(), Num(8));
  ASSERT_EQ(Variable_FindId(members[8].c_str()) - Variable_FindId(members[0].c_str()), 8);
  CallNamed("variable_struct_remove", {s.Copy(), Str(members[0].c_str())});
  EXPECT_FALSE(CallNamed("struct_exists", {s.Copy(), Str(members[0].c_str())}).value.i64);
  // Removing the member at the home entry must not cut off the search for the one that was
  // displaced from it.
  EXPECT_EQ(CallNamed("struct_get", {s.Copy(), Str(members[8].c_str())}).real(), 8);
  EXPECT_EQ(CallNamed("struct_names_count", {s.Copy()}).real(), 1);
  // Added again, the member gets a new entry.
  Set(s.v, members[0].c_str(), Num(10));
  EXPECT_EQ(CallNamed("struct_get", {s.Copy(), Str(members[0].c_str())}).real(), 10);
  EXPECT_EQ(CallNamed("struct_names_count", {s.Copy()}).real(), 2);
  // Of these three removals only the first finds a member: the count goes from 2 to 1, and neither
  // -1 nor a name that no struct holds changes it.
  CallNamed("struct_remove_from_hash", {s.Copy(), Num(Variable_FindId(members[8].c_str()))});
  CallNamed("struct_remove_from_hash", {s.Copy(), Num(-1)});
  CallNamed("struct_remove", {s.Copy(), Str("never_named_anything")});
  EXPECT_EQ(CallNamed("struct_names_count", {s.Copy()}).real(), 1);
  EXPECT_EQ(CallNamed("struct_get", {s.Copy(), Str(members[0].c_str())}).real(), 10);
  // The entry-point form removes as the built-in does.
  Direct_variable_struct_remove(nullptr, nullptr, &s.v, members[0].c_str());
  EXPECT_EQ(CallNamed("struct_names_count", {s.Copy()}).real(), 0);
  Direct_variable_struct_set(nullptr, nullptr, &s.v, "direct", &empty.v);
  // The object's address is compared, so the struct must have been stored by reference and not
  // duplicated.
  EXPECT_EQ(CallNamed("struct_get", {s.Copy(), Str("direct")}).value.obj, empty.v.obj);
}

TEST_F(Variables, GlobalsAndInstancesByTarget) {
  EXPECT_EQ(CallNamed("variable_global_get", {Str("x")}).value.Kind(), KIND_UNDEFINED);
  // A global built-in reads through its getter.
  RValue room;
  // The value is made a valid undefined before the getter is handed it to fill.
  room.flags = 0;
  Value_InitUndefined(&room);
  ASSERT_TRUE(BuiltinVariable_Get(nullptr, BuiltinVariable_Find("room"), ARRAY_INDEX_NONE, &room));
  CallResult viaName = CallNamed("variable_global_get", {Str("room")});
  // The kind and the raw 64-bit payload are compared, so the check holds whatever kind of value
  // the getter gives for "room".
  EXPECT_EQ(viaName.value.Kind(), room.Kind());
  EXPECT_EQ(viaName.value.i64, room.i64);
  CallNamed("variable_global_set", {Str("x"), Num(3)});  // an instance built-in: nothing
  EXPECT_FALSE(CallNamed("variable_global_exists", {Str("score_total")}).value.i64);
  CallNamed("variable_global_set", {Str("score_total"), Num(12)});
  EXPECT_TRUE(CallNamed("variable_global_exists", {Str("score_total")}).value.i64);
  EXPECT_EQ(CallNamed("variable_global_get", {Str("score_total")}).real(), 12);
  // The global target number reaches the same member that the variable_global forms wrote.
  EXPECT_EQ(CallNamed("variable_instance_get", {Num(kTargetGlobal), Str("score_total")}).real(), 12);

  // Targets below are either the object's index, 3, which selects both instances, or an instance
  // id, 100010 or 100011, which selects one.
  ObjectAsset* object = AddObject(3, "oPlayer");
  CInstance* a = AddInstance(object, 100010);
  CInstance* b = AddInstance(object, 100011);
  EXPECT_FALSE(CallNamed("variable_instance_exists", {Num(100010), Str("speed_bonus")}).value.i64);
  CallNamed("variable_instance_set", {Num(100011), Str("speed_bonus"), Num(2)});
  // Existence asks every active instance the target selects; a read takes the first.
  EXPECT_TRUE(CallNamed("variable_instance_exists", {Num(3), Str("speed_bonus")}).value.i64);
  // Only b was given speed_bonus. Target 3 therefore answers that it exists, because b has it, but
  // reading through target 3 takes a, the first instance, and gives undefined.
  EXPECT_FALSE(CallNamed("variable_instance_exists", {Num(100010), Str("speed_bonus")}).value.i64);
  EXPECT_EQ(CallNamed("variable_instance_get", {Num(100011), Str("speed_bonus")}).real(), 2);
  EXPECT_EQ(CallNamed("variable_instance_get", {Num(3), Str("speed_bonus")}).value.Kind(), KIND_UNDEFINED);
  // Self as target, and an instance built-in through its getter.
  CallNamed("variable_instance_set", {Num(kTargetSelf), Str("x"), Num(64)}, a);
  EXPECT_EQ(a->x, 64);
  // Here b is self and a is other, so kTargetOther leads to a and its x of 64 written just before.
  EXPECT_EQ(CallNamed("variable_instance_get", {Num(kTargetOther), Str("x")}, b, a).real(), 64);
  EXPECT_TRUE(CallNamed("variable_instance_exists", {Num(kTargetSelf), Str("x")}, a).value.i64);
  EXPECT_EQ(CallNamed("variable_instance_get", {Num(kTargetNoone), Str("x")}).value.Kind(), KIND_UNDEFINED);
}

TEST_F(Variables, StaticStructsAndTheirCycles) {
  // The chain built here is s to proto; the tests after it try to close that chain into a ring.
  Held proto(NewStruct());
  Held s(NewStruct());
  Set(proto.v, "shared", Num(1));
  CallNamed("static_set", {s.Copy(), proto.Copy()});
  EXPECT_EQ(CallNamed("static_get", {s.Copy()}).value.obj, proto.v.obj);
  // A member of the prototype counts as the struct's own.
  EXPECT_TRUE(CallNamed("variable_struct_exists", {s.Copy(), Str("shared")}).value.i64);
  EXPECT_EQ(CallNamed("struct_get", {s.Copy(), Str("shared")}).real(), 1);

  const char* loop = "static_set :: infinite loop detected, unable to set";
  // The first attempt makes s its own prototype, a ring of one. The second would give s to proto
  // to s, which can only be found by following the chain further than one step.
  EXPECT_NE(CallNamed("static_set", {s.Copy(), s.Copy()}).error.find(loop), std::string::npos);
  EXPECT_NE(CallNamed("static_set", {proto.Copy(), s.Copy()}).error.find(loop), std::string::npos);
  // A refused call must leave the old prototype in place, not report the error after storing the
  // new one.
  EXPECT_NE(proto.v.obj->prototype, s.v.obj);
  EXPECT_NE(CallNamed("static_set", {s.Copy(), Num(3)}).error.find("needs to be a struct"), std::string::npos);
  EXPECT_EQ(CallNamed("static_get", {Num(5)}).value.Kind(), KIND_UNDEFINED);
}

TEST_F(Variables, ForeachVisitsEveryMemberWithNameAndValue) {
  Held s(NewStruct());
  Set(s.v, "a", Num(1));
  Set(s.v, "b", Str("two"));
  // The visitor becomes a plain routine pointer and so cannot capture; a static local can be
  // reached without a capture. It is cleared because it would keep its contents if the test ran
  // again in the same process.
  static std::vector<std::string> seen;
  seen.clear();
  RValue visitor;
  visitor.flags = 0;
  Method_CreateFromRoutine(
      &visitor,
      [](CInstance*, CInstance*, RValue& result, int argc, RValue** args) -> RValue& {
        // Only calls with exactly a name and a value are recorded, so a visit with another
        // argument count shows up as a missing entry.
        if (argc == 2) {
          seen.push_back(TextOf(*args[0]) + "=" +
                         (args[1]->Kind() == KIND_STRING ? TextOf(*args[1]) : std::to_string(int(args[1]->real))));
        }
        return result;
      },
      nullptr);
  CallNamed("struct_foreach", {s.Copy(), visitor});
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"a=1", "b=two"}));
  EXPECT_NE(CallNamed("struct_foreach", {Num(1), Num(0)}).error.find("struct_foreach :: argument 0 should be of type struct"),
            std::string::npos);
}

// A struct's names listed as strings, as a copy or a walk by name reads them: each name is one
// record for the run, however many structs list it, and the names read and write the members
// they came from, a member named like a built-in variable among them, after the built-in
// variables' table is made anew too.
TEST_F(Variables, ListedNamesAreOneRecordEachAndNameTheirMembers) {
  Held s(NewStruct());
  // "x" is also the name of a built-in variable, and "speed" holds a string, so the copies below
  // cover both a shared name and a counted value.
  Set(s.v, "hp", Num(1));
  Set(s.v, "x", Num(2));
  Set(s.v, "speed", Str("fast"));
  Held first(CallNamed("variable_struct_get_names", {s.Copy()}));
  Held again(CallNamed("struct_get_names", {s.Copy()}));
  // The loop below indexes three elements, so a wrong length has to stop the test here.
  ASSERT_EQ(first.v.arr->length, 3);
  // Two listings of an unchanged struct must come in the same order, or the element by element
  // comparison that follows would mean nothing.
  ASSERT_EQ(Names(first.v), Names(again.v));
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(first.v.arr->elements[i].str, again.v.arr->elements[i].str) << Names(first.v)[size_t(i)];

  // Copies an element out, so that a call is given a value of its own and not the one the array
  // holds.
  const auto element = [](const Held& names, int32_t i) {
    RValue c;
    RValue_CopyInit(&c, &names.v.arr->elements[i]);
    return c;
  };
  // Rebuilds s member by member using only the listed names, then reads the copy back by freshly
  // made strings in a fixed order. The result thus does not depend on the listing order, and a
  // listed name that led to another id would lose its member.
  const auto copyByNames = [&](const Held& names) {
    RValue copy = NewStruct();
    Held held(copy);
    for (int32_t i = 0; i < names.v.arr->length; ++i) {
      const CallResult member = CallNamed("variable_struct_get", {s.Copy(), element(names, i)});
      EXPECT_TRUE(member.error.empty()) << member.error;
      CallNamed("variable_struct_set", {held.Copy(), element(names, i), member.value});
    }
    std::vector<std::string> members;
    for (const char* name : {"hp", "x", "speed"}) {
      const Held v(CallNamed("struct_get", {held.Copy(), Str(name)}));
      members.push_back(std::string(name) + "=" + (v.v.Kind() == KIND_STRING ? TextOf(v.v) : std::to_string(int(v.v.real))));
    }
    // Three and no more: a name stored under a second id would add a member.
    EXPECT_EQ(CallNamed("struct_names_count", {held.Copy()}).real(), 3);
    return members;
  };
  const std::vector<std::string> expected = {"hp=1", "x=2", "speed=fast"};
  EXPECT_EQ(copyByNames(first), expected);
  // Registering the variables again must not move the ids behind names that were already listed,
  // so first is used once more before a new listing is taken.
  Main_RunnerRegisterVariables();
  EXPECT_EQ(Names(first.v), Names(again.v));
  EXPECT_EQ(copyByNames(first), expected) << "names listed before the built-in table was made anew";
  Held later(CallNamed("variable_struct_get_names", {s.Copy()}));
  EXPECT_EQ(Names(later.v), Names(first.v));
  EXPECT_EQ(copyByNames(later), expected);
}

// The reads by a constant name that calls answer without the routine answer as the routine does:
// members at their home entries or off them, of every kind, missing, inherited, named like a
// built-in variable, by a constant name or a copied one, on a struct, on its prototype and on a
// target that is no struct.
TEST_F(Variables, ReadsByAConstantNameAnswerAsTheRoutineDoes) {
  // Among the thirteen names, "inherited" lives only on the prototype, "never_named_by_anything"
  // on nothing, "maybe" holds undefined, and the f names are samples of the fillers.
  static const char* const kNames[] = {"hp", "label", "inner", "list", "x", "maybe", "inherited",
                                       "never_named_by_anything", "f0", "f3", "f7", "f12", "f19"};
  static const char* const kFillers[] = {"f0", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9",
                                         "f10", "f11", "f12", "f13", "f14", "f15", "f16", "f17", "f18", "f19"};
  Held proto(NewStruct());
  Set(proto.v, "inherited", Num(9));
  Held s(NewStruct());
  Set(s.v, "hp", Num(7));
  Set(s.v, "label", Str("abc"));
  Set(s.v, "inner", NewStruct());
  RValue list;
  list.flags = 0;
  list.kind = KIND_ARRAY;
  list.arr = ScriptArray_Create();
  Set(s.v, "list", list);
  Set(s.v, "x", Num(3));
  Set(s.v, "maybe", Undef());
  // Enough members that some sit off their home entries.
  for (int i = 0; i < 20; ++i) Set(s.v, kFillers[i], Num(i));
  CallNamed("static_set", {s.Copy(), proto.Copy()});
  // A target that is no struct selects instances, of which there are none.
  Held noone(Num(kTargetNoone));
  // A counted result shows its count while it is held: a read that took none, or one too many,
  // shows another count than the routine's.
  const auto shown = [](const RValue& v) {
    // Turns a result into text that can be compared. Strings show their content and count, objects
    // their address, arrays their address, count and stamp, and other kinds their number and
    // flags.
    switch (v.Kind()) {
      case KIND_STRING: return "S" + TextOf(v) + "#" + std::to_string(v.str->refcount);
      case KIND_OBJECT: return "O" + std::to_string(reinterpret_cast<uintptr_t>(v.obj));
      case KIND_ARRAY:
        return "A" + std::to_string(reinterpret_cast<uintptr_t>(v.arr)) + "#" + std::to_string(v.arr->refcount) +
               "@" + std::to_string(v.arr->stamp);
      default: return std::to_string(v.Kind()) + ":" + std::to_string(v.real) + "/" + std::to_string(v.flags);
    }
  };
  // Six script names share two routines, so each is checked against the routine it should end in.
  const std::pair<const char*, BuiltinRoutine> routines[] = {
      {"variable_struct_get", &variable_instance_get},       {"struct_get", &variable_instance_get},
      {"variable_instance_get", &variable_instance_get},     {"variable_struct_exists", &variable_instance_exists},
      {"struct_exists", &variable_instance_exists},          {"variable_instance_exists", &variable_instance_exists}};
  // Six built-ins, three targets, thirteen names and two ways of making the name give 468
  // comparisons.
  for (const auto& [builtin, routine] : routines) {
    for (const Held* target : {&s, &proto, &noone}) {
      for (const char* name : kNames) {
        for (const bool constant : {true, false}) {
          // A lambda, because the call by name and the direct call each need a fresh name value.
          const auto nameArg = [&] {
            RValue v;
            v.flags = 0;
            if (constant) RValue_InitConstString(&v, name);
            else v = Str(name);
            return v;
          };
          std::string viaCall;
          {
            // The block ends the first result's life before the direct call. Were it still held,
            // the second result would show a count one higher.
            const Held called(CallNamed(builtin, {target->Copy(), nameArg()}));
            viaCall = shown(called.v);
          }
          RValue args[2] = {target->Copy(), nameArg()};
          RValue direct;
          direct.flags = 0;
          // Starts as undefined, so a routine that leaves its result alone still gives a value
          // that can be shown.
          Value_InitUndefined(&direct);
          routine(direct, nullptr, nullptr, 2, args);
          const Held byRoutine(direct);
          // No table stands between here and the routine, so the arguments are released by hand,
          // and before the result is shown, so that their references do not enter its count.
          for (RValue& a : args) RValue_ReleaseIfRef(&a);
          EXPECT_EQ(viaCall, shown(byRoutine.v))
              << builtin << " " << name << (constant ? " (constant)" : "")
              << (target == &s ? "" : target == &proto ? " of the prototype" : " of noone");
        }
      }
    }
  }
}

}  // namespace bw::variable_builtins_test
