// The routine façade on a loaded game: values and their operators, variables by bound id, calls by
// function reference, literals and the `with` loop, as a routine body uses them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/routine.h"
#include "tests/fixtures/game/game_test_world.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/memory/stack_trace.h"
#include "runner/value/heap/value_compare.h"

namespace bw::game::routine_frame_test {

BW_VAR(FacadeTable);
BW_VAR(FacadeNeverSet);
BW_VAR(hp);
BW_FUNCTION(math_set_epsilon);
BW_FUNCTION(string_upper);
BW_FUNCTION(max);
BW_FUNCTION(FacadeTest_Twice);
BW_FUNCTION(FacadeTest_NotWritten);

BW_VAR(px);
BW_FUNCTION(FacadeTest_Point);
namespace facade_writer {
BW_VAR(hp);  // a second record of the name: one name, two caches
}  // namespace facade_writer

// A script the tests call through its reference, as another file's routine would.
BW_TEST_SCRIPT(FacadeTest_Twice) { Return(Arg(0) * Value(2) + Value(ArgCount())); }
// A constructor (the test's data file marks it so, as the game's manifest marks its own).
BW_TEST_SCRIPT(FacadeTest_Point) { Self(px) = Arg(0); }
BW_FUNCTION(FacadeTest_Where);
// What a called script sees of its call: the two innermost stack entries and its argument count.
BW_TEST_SCRIPT(FacadeTest_Where) {
  const StackTraceEntry* head = Value_StackTraceHead();
  const char* caller = head != nullptr && head->prev != nullptr ? head->prev->name : "";
  const std::string seen = std::string(head != nullptr ? head->name : "") + "|" + caller + "|" + std::to_string(ArgCount());
  Return(Value(seen.c_str()));
}

BW_FUNCTION(FacadeTest_Joined);
// Its text arguments in order, each followed by a comma; "?" for one that is no text.
BW_TEST_SCRIPT(FacadeTest_Joined) {
  std::string joined;
  for (int i = 0; i < ArgCount(); ++i) {
    const Value v = Arg(i);
    joined += v.Text() != nullptr ? v.Text() : "?";
    joined += ",";
  }
  Return(Value(joined.c_str()));
}

// A handle, as a data structure's or an instance's is held: copied out of a slot as it lies.
Value ListHandle() {
  Value handle;
  Value_ResultSetRef(*handle.Raw(), kHandleDsList, 3);
  return handle;
}

class Facade : public test::GameWorld {
 protected:
  void SetUp() override { ASSERT_TRUE(Load({}, nullptr, {"FacadeTest_Point"})); }
};

TEST_F(Facade, OperatorsFollowTheValueKinds) {
  struct Case {
    Value left, right;
    char op;
    Value expected;
    uint32_t kind;
  };
  const Case cases[] = {
      {Value(7), Value(2), '+', Value(9), KIND_REAL},
      {Value(7), Value(2), '-', Value(5), KIND_REAL},
      {Value(7), Value(2), '*', Value(14), KIND_REAL},
      {Value(7), Value(2), '/', Value(3.5), KIND_REAL},
      {Value(7), Value(2), '%', Value(1), KIND_REAL},
      {Value(int64_t{7}), Value(int64_t{2}), '+', Value(int64_t{9}), KIND_INT64},
      {Value("ab"), Value("cd"), '+', Value("abcd"), KIND_STRING},
  };
  for (const Case& c : cases) {
    Value r;
    switch (c.op) {
      case '+': r = c.left + c.right; break;
      case '-': r = c.left - c.right; break;
      case '*': r = c.left * c.right; break;
      case '/': r = c.left / c.right; break;
      default: r = c.left % c.right; break;
    }
    EXPECT_EQ(r.Kind(), c.kind) << c.op;
    EXPECT_TRUE(r == c.expected) << c.op;
  }
  const std::string text = code_test::ReportedError([] { Value("a") - Value(1); });
  EXPECT_EQ(text, "unable to convert string \"a\" to number");
}

TEST_F(Facade, ComparisonsUseTheMathEpsilonInForce) {
  RoutineFrame f(nullptr, nullptr, "test");
  EXPECT_TRUE(Value(1) == Value(1.000005));  // within the start value 0.00001
  f.Call(math_set_epsilon, 0.000001);
  EXPECT_TRUE(Value(1) == Value(1.0000005));
  EXPECT_FALSE(Value(1) == Value(1.00001));
  EXPECT_TRUE(Value(1) < Value(1.00001));
  EXPECT_TRUE(Value(1) <= Value(1.0000005));
  EXPECT_FALSE(Value(1) > Value(1.0000005));
  EXPECT_TRUE(Value(true) == Value(1));
}

TEST_F(Facade, NestedWritesGrowArraysAndSkippedPositionsReadZero) {
  RoutineFrame f(nullptr, nullptr, "test");
  f.Global(FacadeTable)[2][1] = 5;
  f.Global(FacadeTable)[2][1] += 1;
  const Value table = f.Global(FacadeTable);
  ASSERT_EQ(table.Kind(), KIND_ARRAY);
  EXPECT_EQ(table[0].Kind(), KIND_REAL);
  EXPECT_EQ(table[0].Real(), 0);
  EXPECT_EQ(table[2][0].Real(), 0);
  EXPECT_EQ(f.Global(FacadeTable)[2][1].Real(), 6);
  EXPECT_EQ(RoutineFrame::Array({}).Kind(), KIND_ARRAY);
  Value local = RoutineFrame::Array({});
  local.Set(1, Value("b"));
  EXPECT_STREQ(local[1].Text(), "b");
  EXPECT_EQ(local[0].Real(), 0);
  EXPECT_EQ(RoutineFrame::Array({Value("x"), Value(2)})[0].Text(), std::string("x"));
}

TEST_F(Facade, ReadingWhatWasNeverSetIsReported) {
  RoutineFrame f(nullptr, nullptr, "test");
  const std::string text = code_test::ReportedError([&] { f.Global(FacadeNeverSet).Get(); });
  EXPECT_EQ(text.rfind("global variable name 'FacadeNeverSet' index (", 0), 0u) << text;
  f.Global(FacadeTable) = RoutineFrame::Array({Value(1)});
  EXPECT_NE(code_test::ReportedError([&] { f.Global(FacadeTable)[3].Get(); }), "<none>");
}

// A global read whole answers what the runtime's own read of the global object answers, of every
// kind, also when the name's cache last met a struct's member of that name or another global was
// written between the reads.
TEST_F(Facade, GlobalReadsAnswerAsTheRuntimesReadWould) {
  RoutineFrame f(nullptr, nullptr, "test");
  const Value cases[] = {Value(2.5), Value(true), Value(int64_t{7}), Value("word"), RoutineFrame::Array({Value(1)}),
                         Value(), ListHandle()};
  const Value s = RoutineFrame::NewStruct();
  for (const Value& stored : cases) {
    for (bool sharedSite : {false, true}) {
      SCOPED_TRACE(std::to_string(stored.Kind()) + (sharedSite ? " after a struct's member" : ""));
      f.Global(hp) = stored;
      if (sharedSite) {
        RoutineFrame::Member(s, hp) = 4;
        f.Global(FacadeTable) = stored;
      }
      Value runtime;
      ASSERT_TRUE(GlobalVariable_Get(hp.Id(), ARRAY_INDEX_NONE, runtime.Raw(), false, false));
      const Value read = f.Global(hp).Get();
      EXPECT_EQ(read.Kind(), runtime.Kind());
      EXPECT_EQ(read.Raw()->flags, runtime.Raw()->flags);
      EXPECT_TRUE(RValue_Equals(read.Raw(), runtime.Raw()));
      if (sharedSite) { EXPECT_EQ(RoutineFrame::Member(s, hp).Real(), 4); }
    }
  }
}

// What op answers with ref on the left and what it answers with ref's whole value there: the same
// result of the same kind, or the same error.
template <typename Op>
void ExpectLeftMemberAnswersAsWhole(const VariableRef& ref, const Value& right, Op op, const char* name) {
  SCOPED_TRACE(name);
  Value byRef, byWhole;
  const std::string refError = code_test::ReportedError([&] { byRef = Value(op(ref, right)); });
  const std::string wholeError = code_test::ReportedError([&] { byWhole = Value(op(ref.Get(), right)); });
  EXPECT_EQ(refError, wholeError);
  if (refError != "<none>") return;
  EXPECT_EQ(byRef.Kind(), byWhole.Kind());
  if (byWhole.Kind() != KIND_UNDEFINED) { EXPECT_TRUE(RValue_Equals(byRef.Raw(), byWhole.Raw())); }
}

// A member read straight as a number or a truth answers what reading it whole and converting
// answers, errors included; writes of every kind pair land, a reference replacing a number and a
// number replacing a reference alike. Each case runs on a fresh struct and on one whose site was
// last used on another struct.
TEST_F(Facade, MemberReadsAndWritesAnswerAsTheWholeValueWould) {
  RoutineFrame f(nullptr, nullptr, "test");
  const Value cases[] = {Value(2.5), Value(0.4), Value(true), Value(false), Value(int64_t{7}), Value("1"),
                         Value("word"), RoutineFrame::Array({Value(1)}), Value(), ListHandle()};
  const Value other = RoutineFrame::NewStruct();
  for (const Value& stored : cases) {
    for (bool sharedSite : {false, true}) {
      SCOPED_TRACE(std::to_string(stored.Kind()) + (sharedSite ? " after another struct" : ""));
      const Value s = RoutineFrame::NewStruct();
      if (sharedSite) RoutineFrame::Member(other, hp) = 1;
      RoutineFrame::Member(s, hp) = 9;  // a number first, so the next write replaces one
      RoutineFrame::Member(s, hp) = stored;
      EXPECT_TRUE(RValue_Equals(RoutineFrame::Member(s, hp).Get().Raw(), stored.Raw()));
      const VariableRef ref = RoutineFrame::Member(s, hp);
      const std::string wholeTruth = code_test::ReportedError([&] { ref.Get().Truthy(); });
      EXPECT_EQ(code_test::ReportedError([&] { ref.Truthy(); }), wholeTruth);
      if (wholeTruth == "<none>") {
        EXPECT_EQ(ref.Truthy(), ref.Get().Truthy());
      }
      const std::string wholeReal = code_test::ReportedError([&] { ref.Get().Real(); });
      EXPECT_EQ(code_test::ReportedError([&] { ref.Real(); }), wholeReal);
      if (wholeReal == "<none>" && stored.Kind() != KIND_UNDEFINED) {
        EXPECT_EQ(ref.Real(), ref.Get().Real());
      }
      const std::string wholeInt = code_test::ReportedError([&] { ref.Get().Int(); });
      EXPECT_EQ(code_test::ReportedError([&] { ref.Int(); }), wholeInt);
      if (wholeInt == "<none>") {
        EXPECT_EQ(ref.Int(), ref.Get().Int());
      }
      // A comparison or a sum with the member on the left, against a right side of each kind.
      for (const Value& right : {Value(2.5), Value(0.4000001), Value(int64_t{7}), Value("1"), Value()}) {
        ExpectLeftMemberAnswersAsWhole(ref, right, [](const auto& l, const Value& r) { return l == r; }, "==");
        ExpectLeftMemberAnswersAsWhole(ref, right, [](const auto& l, const Value& r) { return l != r; }, "!=");
        ExpectLeftMemberAnswersAsWhole(ref, right, [](const auto& l, const Value& r) { return l < r; }, "<");
        ExpectLeftMemberAnswersAsWhole(ref, right, [](const auto& l, const Value& r) { return l > r; }, ">");
        ExpectLeftMemberAnswersAsWhole(ref, right, [](const auto& l, const Value& r) { return l <= r; }, "<=");
        ExpectLeftMemberAnswersAsWhole(ref, right, [](const auto& l, const Value& r) { return l >= r; }, ">=");
        ExpectLeftMemberAnswersAsWhole(ref, right, [](const auto& l, const Value& r) { return l + r; }, "+");
        ExpectLeftMemberAnswersAsWhole(ref, right, [](const auto& l, const Value& r) { return l - r; }, "-");
      }
      RoutineFrame::Member(s, hp) = 3;
      EXPECT_EQ(RoutineFrame::Member(s, hp).Real(), 3);
    }
  }
  // A member never set is reported the same way whichever form reads it.
  const Value s = RoutineFrame::NewStruct();
  const VariableRef never = RoutineFrame::Member(s, FacadeNeverSet);
  const std::string whole = code_test::ReportedError([&] { never.Get(); });
  EXPECT_NE(whole, "<none>");
  EXPECT_EQ(code_test::ReportedError([&] { never.Truthy(); }), whole);
  EXPECT_EQ(code_test::ReportedError([&] { never.Real(); }), whole);
  EXPECT_EQ(code_test::ReportedError([&] { never.Int(); }), whole);
  EXPECT_EQ(code_test::ReportedError([&] { (void)(never == Value(1)); }), whole);
  EXPECT_EQ(code_test::ReportedError([&] { never + Value(1); }), whole);
}

// Objects whose maps keep their members' order (as instances' do) and were written in one order
// share a layout, and a name's cache answers each of them from its position there. Every read,
// write and in-place form must answer the object's own value whichever object the cache met last:
// objects of the shared order, one of another order between them, and a slot that changes kind.
TEST_F(Facade, MembersOfObjectsOfOneOrderAnswerEachObjectsOwnValue) {
  const auto laidOut = [] {
    Value s = RoutineFrame::NewStruct();
    VxObjectBase* obj = s.Raw()->obj;
    if (obj->map == nullptr) {
      obj->map = new PropertyMap();
      obj->map->ShowTableTo(&obj->memberTable);
    }
    if (obj->map->count == 0) obj->map->layout = MemberLayout::Root();
    return s;
  };
  std::vector<Value> objects;
  for (int i = 0; i < 4; ++i) {
    objects.push_back(laidOut());
    RoutineFrame::Member(objects.back(), px) = -i;
    RoutineFrame::Member(objects.back(), hp) = i * 10;
  }
  // Another order between them.
  objects.insert(objects.begin() + 2, laidOut());
  RoutineFrame::Member(objects[2], hp) = 20;
  RoutineFrame::Member(objects[2], px) = -2;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (i == 2) continue;
    RoutineFrame::Member(objects[i], hp) = double(i * 10);
    RoutineFrame::Member(objects[i], px) = -double(i);
  }
  const size_t visits[] = {0, 1, 2, 3, 4, 1, 1, 4, 0, 2, 2, 3};
  std::vector<double> expected;
  for (size_t i = 0; i < objects.size(); ++i) expected.push_back(double(i * 10));
  for (size_t round = 0; round < 3; ++round) {
    for (const size_t i : visits) {
      SCOPED_TRACE("round " + std::to_string(round) + ", object " + std::to_string(i));
      const VariableRef ref = RoutineFrame::Member(objects[i], hp);
      const double want = expected[i];
      EXPECT_EQ(ref.Get().Real(), want);
      EXPECT_EQ(ref.Real(), want);
      EXPECT_EQ(ref.Int(), int32_t(want));
      EXPECT_EQ(ref.Truthy(), want > 0.5);
      EXPECT_TRUE(ref == Value(want));
      EXPECT_FALSE(ref < Value(want));
      EXPECT_EQ((ref + Value(1)).Real(), want + 1);
      EXPECT_EQ(RoutineFrame::Member(objects[i], px).Real(), -double(i));
      if (round == 1 && i == 3) {
        // A string over the number, read whole, then a number over the string.
        ref = Value("word");
        EXPECT_STREQ(ref.Get().Text(), "word");
        ref = want;
      }
      ref = want + 1;
      expected[i] = want + 1;
      EXPECT_EQ(ref.Get().Real(), want + 1);
    }
  }
}

// Objects of two member orders taking turns at one name (a species' instances and its parent's
// running the parent's events): the name's cache keeps both orders, and the one met last is the
// one its inline check answers, so each kind's next accesses need no lookup. Every access answers
// the object's own value.
TEST_F(Facade, ANameMetByObjectsOfTwoOrdersInTurnAnswersTheLastOneInline) {
  // A base order of the test's own: the process's first orders may all be taken by other tests.
  static MemberLayout base;
  const auto laidOut = [](bool hpFirst, double hpValue) {
    Value s = RoutineFrame::NewStruct();
    VxObjectBase* obj = s.Raw()->obj;
    if (obj->map == nullptr) {
      obj->map = new PropertyMap();
      obj->map->ShowTableTo(&obj->memberTable);
    }
    if (obj->map->count == 0) obj->map->layout = &base;
    if (hpFirst) RoutineFrame::Member(s, hp) = hpValue;
    RoutineFrame::Member(s, px) = 1;
    if (!hpFirst) RoutineFrame::Member(s, hp) = hpValue;
    return s;
  };
  const Value a = laidOut(true, 10), b = laidOut(false, 20), a2 = laidOut(true, 30), b2 = laidOut(false, 40);
  ASSERT_NE(a.Raw()->obj->map->layout, b.Raw()->obj->map->layout);
  const auto inlineSlot = [](const Value& o) {
    return Value_MemberCachedOwn(o.Raw()->obj->map, hp.Id(), hp.Site()) != nullptr;
  };
  struct Visit {
    const Value* object;
    double value;
    bool write;
  } const visits[] = {{&a, 10, false}, {&b, 20, false}, {&a2, 30, false}, {&b2, 40, true},
                      {&a, 10, true},  {&b, 20, false}, {&b2, 40, false}, {&a2, 30, true}};
  for (const Visit& v : visits) {
    const VariableRef ref = RoutineFrame::Member(*v.object, hp);
    if (v.write) {
      ref = v.value + 1;
      EXPECT_EQ(ref.Real(), v.value + 1);
      ref = v.value;
    }
    EXPECT_EQ(ref.Get().Real(), v.value);
    EXPECT_TRUE(inlineSlot(*v.object));
  }
}

// A routine's member access trusts its name's cache without asking which id filled it, so no
// cache may outlive the load that filled it (the id of a name declared built-in changes between
// loads). Layouts live for the process: an object of the next load laid out as the one the cache
// named would be answered from the old position unless the load empties the cache.
TEST_F(Facade, ALoadEmptiesTheNamesMemberCaches) {
  // Made through a second record of the name, whose cache is its own: hp's is filled only by the
  // reads below.
  const auto laidOut = [](double hpValue) {
    Value s = RoutineFrame::NewStruct();
    VxObjectBase* obj = s.Raw()->obj;
    if (obj->map == nullptr) {
      obj->map = new PropertyMap();
      obj->map->ShowTableTo(&obj->memberTable);
    }
    if (obj->map->count == 0) obj->map->layout = MemberLayout::Root();
    RoutineFrame::Member(s, facade_writer::hp) = hpValue;
    return s;
  };
  const auto cached = [](const Value& o) { return Value_MemberCachedOwnOfSite(o.Raw()->obj->map, hp.Site()) != nullptr; };
  const Value before = laidOut(5);
  EXPECT_EQ(RoutineFrame::Member(before, hp).Get().Real(), 5);
  ASSERT_TRUE(cached(before));
  const MemberLayout* layout = before.Raw()->obj->map->layout;

  TearDown();
  ASSERT_TRUE(Load({}, nullptr, {"FacadeTest_Point"}));
  const Value after = laidOut(7);
  ASSERT_EQ(after.Raw()->obj->map->layout, layout);
  EXPECT_FALSE(cached(after));
  EXPECT_EQ(RoutineFrame::Member(after, hp).Get().Real(), 7);
  EXPECT_TRUE(cached(after));
}

TEST_F(Facade, CallsReachBuiltinsAndScriptsByReferenceAndNameAnUnknownFunction) {
  RoutineFrame f(nullptr, nullptr, "test");
  EXPECT_STREQ(f.Call(string_upper, "abc").Text(), "ABC");
  EXPECT_EQ(f.Call(FacadeTest_Twice, 4, "extra").Real(), 10);
  EXPECT_EQ(code_test::ReportedError([&] { f.Call(FacadeTest_NotWritten); }), "unknown function FacadeTest_NotWritten");
  EXPECT_EQ(f.CallMethod(RoutineFrame::FunctionValue(FacadeTest_Twice), 1).Real(), 3);
  // A built-in reads the caller's own values where they lie: a text stays the caller's, one value
  // may stand for two arguments, and a call past the inline argument count answers alike.
  const Value word("abc"), two(2);
  EXPECT_STREQ(f.Call(string_upper, word).Text(), "ABC");
  EXPECT_STREQ(word.Text(), "abc");
  EXPECT_EQ(f.Call(max, two, Value(1), two, 1.5).Real(), 2);
  EXPECT_EQ(f.Call(max, 1, 2, 3, 4, 5, 6, 7, 8, 9, two).Real(), 9);
}

// A script called by reference runs in its own stack entry above the caller's, which is the
// head again once the call returns, and sees the arguments it was given, however many.
TEST_F(Facade, ACalledScriptRunsInItsOwnStackEntryAboveTheCaller) {
  RoutineFrame f(nullptr, nullptr, "test");
  const Value two(2);
  const struct {
    Value got;
    const char* want;
  } cases[] = {
      {f.Call(FacadeTest_Where), "bws_Script_FacadeTest_Where|test|0"},
      {f.Call(FacadeTest_Where, two, "b"), "bws_Script_FacadeTest_Where|test|2"},
      {f.Call(FacadeTest_Where, 1, 2, 3, 4, 5, 6, 7, 8, 9, two), "bws_Script_FacadeTest_Where|test|10"},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.got.Text(), c.want);
  ASSERT_NE(Value_StackTraceHead(), nullptr);
  EXPECT_STREQ(Value_StackTraceHead()->name, "test");
}

// A script is given its own copies of the caller's values, for every argument count a call site
// writes out and past it: it sees them all, in order, and the caller's values (texts, which are
// shared, included) are as they were after the call.
TEST_F(Facade, AScriptCallGivesEachArgumentCountItsValuesInOrder) {
  RoutineFrame f(nullptr, nullptr, "test");
  const Value a("a"), b("b"), c("c");
  const struct {
    Value got;
    const char* want;
  } cases[] = {
      {f.Call(FacadeTest_Joined), ""},
      {f.Call(FacadeTest_Joined, a), "a,"},
      {f.Call(FacadeTest_Joined, a, "x"), "a,x,"},
      {f.Call(FacadeTest_Joined, a, b, c), "a,b,c,"},
      {f.Call(FacadeTest_Joined, c, b, a, 4), "c,b,a,?,"},
      {f.Call(FacadeTest_Joined, a, b, c, a, b), "a,b,c,a,b,"},
      {f.Call(FacadeTest_Joined, a, a, a, a, a, "y"), "a,a,a,a,a,y,"},
      {f.Call(FacadeTest_Joined, a, b, c, a, b, c, a), "a,b,c,a,b,c,a,"},
      {f.Call(FacadeTest_Joined, c, c, b, b, a, a, 1, "z"), "c,c,b,b,a,a,?,z,"},
      {f.Call(FacadeTest_Joined, a, b, c, a, b, c, a, b, c), "a,b,c,a,b,c,a,b,c,"},
  };
  for (const auto& k : cases) EXPECT_STREQ(k.got.Text(), k.want);
  EXPECT_STREQ(a.Text(), "a");
  EXPECT_STREQ(b.Text(), "b");
  EXPECT_STREQ(c.Text(), "c");
}

TEST_F(Facade, NewRunsAConstructorOnANewStruct) {
  RoutineFrame f(nullptr, nullptr, "test");
  const Value p = f.New(FacadeTest_Point, 5);
  ASSERT_EQ(p.Kind(), KIND_OBJECT);
  EXPECT_EQ(RoutineFrame::Member(p, px).Real(), 5);
  EXPECT_EQ(code_test::ReportedError([&] { f.New(FacadeTest_Twice, 1); }), "target function for 'new' must be a constructor");
}

TEST_F(Facade, WithMovesSelfAndRestoresItOnEveryExit) {
  RoutineFrame f(nullptr, nullptr, "test");
  const Value a = RoutineFrame::NewStruct();
  int visits = 0;
  for (With w(f, a); w.Next();) {
    f.Self(hp) = 3;
    ++visits;
  }
  EXPECT_EQ(visits, 1);
  EXPECT_EQ(f.self, nullptr);
  EXPECT_EQ(RoutineFrame::Member(a, hp).Real(), 3);

  code_test::ReportedError([&] {
    for (With w(f, a); w.Next();) f.Global(FacadeNeverSet).Get();
  });
  EXPECT_EQ(f.self, nullptr);
  EXPECT_EQ(f.other, nullptr);
  int none = 0;
  for (With w(f, Value()); w.Next();) ++none;
  EXPECT_EQ(none, 0);
}

}  // namespace bw::game::routine_frame_test
