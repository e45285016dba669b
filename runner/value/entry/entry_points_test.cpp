/*
 * Drives the call entry points with small routines that record what reached them, then compares
 * the record and the result. The fixture registers five built-ins in a fixed order, and the tests
 * call them by that index, so the order of registration is part of each expectation. Calls leave
 * their trace in file-level globals, which are reset in the fixture or just before a call whose
 * absence of effect matters. Error cases compare the reported text. The unhandled-exception cases
 * end the process, so they run in a death test's child and are judged by exit code and output.
 */
#include "runner/value/entry/entry_points.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "runner/value/entry/arg_readers.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/objects/method.h"
#include "runner/value/memory/launch_exit.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/heap/script_array.h"

namespace bw::code_test {
namespace {

// A death test's child exits on purpose with the whole test program's heap in use; the leak
// check of a sanitizer build would then change its exit status and its output.
bool g_exitingDeathChild = false;

// The report ends the launch: the launch loop would return its code as the process exit code.
void ReportUnhandledInChild(const RValue& value) {
  // Set before the report, because that call leaves by an exception and the exit below starts the
  // leak check that reads this flag.
  g_exitingDeathChild = true;
  try {
    Exception_ReportUnhandled(value);
  } catch (const LaunchExit& exit) {
    // Turns the code carried by the exception into a real process status, which is what
    // ExitedWithCode compares.
    std::exit(exit.Code());
  }
}

// What the last recorded call saw.
struct CallLog {
  // Stays -1 until a recorder runs, so a test can prove that no routine was reached.
  int which = -1;
  CInstance* self = nullptr;
  CInstance* other = nullptr;
  int argc = -1;
  std::vector<double> args;
  std::string currentBuiltin;
};
// Shared by both kinds of recorder and overwritten by each call, so only the latest call can be
// inspected.
CallLog g_entryPointsLog;

// N identifies the routine twice, in the log and in the result: Recorder<2> logs 2 and returns 42.
// The arguments are read as reals without a kind check, so tests must pass only reals to it.
template <int N>
void Recorder(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  g_entryPointsLog.which = N;
  g_entryPointsLog.self = self;
  g_entryPointsLog.other = other;
  g_entryPointsLog.argc = argc;
  g_entryPointsLog.args.clear();
  for (int i = 0; i < argc; ++i) g_entryPointsLog.args.push_back(args[i].real);
  // The name has to be taken during the call, since the current built-in is put back to its
  // previous value when the call ends.
  g_entryPointsLog.currentBuiltin = BuiltinFunction_Name(Value_CurrentBuiltin());
  RValue_InitReal(&result, 40 + N);
}

// The compiled-routine counterpart of Recorder: the result comes third and the arguments arrive as
// pointers. Its marks, 100 in the log and 99 as result, cannot be confused with those of a
// built-in recorder. It leaves currentBuiltin alone.
RValue& CompiledRecorder(CInstance* self, CInstance* other, RValue& result, int argc,
                         RValue** args) {
  g_entryPointsLog.which = 100;
  g_entryPointsLog.self = self;
  g_entryPointsLog.other = other;
  g_entryPointsLog.argc = argc;
  g_entryPointsLog.args.clear();
  for (int i = 0; i < argc; ++i) g_entryPointsLog.args.push_back(args[i]->real);
  RValue_InitReal(&result, 99);
  return result;
}

// What a built-in saw of its first argument's string: its text and its record's count.
struct SeenString {
  std::string text;
  int32_t refcount = -1;
};
SeenString g_seenString;

void StringReader(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  g_seenString.text = Value_StringText(&args[0]);
  // Read while the call is running, so the count shows whether the caller has already let go of
  // the old result.
  g_seenString.refcount = args[0].str->refcount;
  RValue_InitReal(&result, 7);
}

// A direct form that answers while its first argument is a real below 100, with that real
// doubled, and otherwise declines; it counts the calls it is offered.
int g_directOffers = 0;
bool DoublingDirectForm(RValue& result, const RValue* a0, const RValue*, const RValue*, const RValue*) {
  ++g_directOffers;
  // Declining must leave the result untouched, because the routine is then run as if no offer had
  // been made. A real of 250 ends here.
  if (a0->Kind() != KIND_REAL || !(a0->real < 100)) return false;
  // The argument is read in full before the result is written, because both may be the same value:
  // with 21 in a shared value, 42 is computed first and then stored over it.
  const double twice = a0->real * 2;
  result.real = twice;
  Value_SetFlagsAndKind(&result, 0, KIND_REAL);
  return true;
}

class EntryPoints : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    g_entryPointsLog = CallLog{};
    // Indices follow the order of these calls: zero is 0, one is 1, two is 2, three is 3 and
    // reader is 4. The tests use those numbers directly, so a new entry belongs at the end.
    Function_Add("zero", Recorder<0>, 0);
    Function_Add("one", Recorder<1>, 0);
    Function_Add("two", Recorder<2>, 0);
    Function_Add("three", Recorder<3>, -1);
    Function_Add("reader", StringReader, -1);
  }
};

TEST_F(EntryPoints, BuiltinCallKeepsAResultThatIsAlsoAnArgumentUntilTheCallEnds) {
  // A compiled `s = f(s)` may write the result over its own argument: the built-in reads the
  // argument's bitwise copy, so the string the result held must stay alive through the call.
  // A second holder keeps the record readable, so its count shows whether it was let go early.
  for (int argc : {1, kBuiltinCallInlineArgs + 1}) {
    // Both counts end up in the general path, by different checks: 1 because the result holds a
    // string, 9 because it exceeds the inline argument limit.
    SCOPED_TRACE(argc);
    g_seenString = SeenString{};
    RValue s = String("kept through the call");
    RValue holder;
    RValue_CopyInit(&holder, &s);
    // Each pointer aims at the same value that also receives the result, so with nine arguments
    // the aliasing is ninefold.
    std::vector<RValue*> args(size_t(argc), &s);
    Builtin_Call(nullptr, nullptr, s, argc, 4, args.data());
    EXPECT_EQ(g_seenString.text, "kept through the call");
    // The two references are the one the result held and the holder's. The bitwise argument copies
    // add none, and a result released too early would show 1 here.
    EXPECT_EQ(g_seenString.refcount, 2) << "the result's reference is dropped after the call";
    EXPECT_EQ(s.real, 7.0);
    EXPECT_EQ(holder.str->refcount, 1) << "and dropped once";
    RValue_ReleaseIfRef(&holder);
  }
}

TEST_F(EntryPoints, BuiltinCallPassesArgumentsAndNamesTheCurrentBuiltin) {
  RValue a = Real(1.5);
  RValue b = Real(2.5);
  RValue* args[] = {&a, &b};
  // Starting from a string sends this call through the general path; the direct-form test covers
  // results without a reference.
  RValue result = String("old");
  CInstance* self = Value_AsInstance(NewStruct());
  Builtin_Call(self, nullptr, result, 2, 2, args);
  EXPECT_EQ(g_entryPointsLog.which, 2);
  EXPECT_EQ(g_entryPointsLog.self, self);
  EXPECT_EQ(g_entryPointsLog.args, (std::vector<double>{1.5, 2.5}));
  EXPECT_EQ(g_entryPointsLog.currentBuiltin, "two");
  EXPECT_EQ(result.real, 42.0);
  EXPECT_EQ(Value_CurrentBuiltin(), nullptr) << "the previous current entry comes back";
  // As an unsigned number -1 is larger than any table count, so the one range check catches
  // negative indices too.
  EXPECT_EQ(ReportedError([&] { Builtin_Call(self, nullptr, result, 0, -1, args); }),
            "attempting to call invalid function with script index -1")
      << "an unbound function reference never indexes the table";
}

// A call by id offers an entry's direct form the caller's own values first: what it answers
// needs no routine, what it declines goes to the routine as every call does, and a result
// holding a reference never reaches it, nor does a call with another argument count than the
// form was set for.
TEST_F(EntryPoints, BuiltinCallOffersTheDirectFormFirst) {
  // Success returns the entry's index, here 3. Argument counts below 0 or above kDirectFormArgs
  // are refused with -1.
  ASSERT_EQ(Value_FunctionSetDirectForm("three", 1, &DoublingDirectForm), 3);
  EXPECT_EQ(Value_FunctionSetDirectForm("three", kDirectFormArgs + 1, &DoublingDirectForm), -1);
  EXPECT_EQ(Value_FunctionSetDirectForm("three", -1, &DoublingDirectForm), -1);
  // Each row gives the call and its expected trace. With 4 and one argument the form answers 8 and
  // no routine runs. With 250 it is offered once, declines, and Recorder<3> returns 43. A string
  // result, or a count of 2 or 0, gives no offer at all, since the form was set only for one
  // argument.
  struct Case {
    double arg;
    int argc;
    bool stringResult;
    int offers;
    int routine;  // the recorder that ran, -1 for none
    double want;
  } cases[] = {
      {4, 1, false, 1, -1, 8},
      {250, 1, false, 1, 3, 43},
      {4, 1, true, 0, 3, 43},
      {4, 2, false, 0, 3, 43},
      {4, 0, false, 0, 3, 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.arg << " with " << c.argc << " arguments");
    g_entryPointsLog = CallLog{};
    g_directOffers = 0;
    RValue a = Real(c.arg);
    RValue b = Real(1);
    RValue* args[] = {&a, &b};
    RValue result = c.stringResult ? String("held") : Real(-1);
    Builtin_Call(nullptr, nullptr, result, c.argc, 3, args);
    EXPECT_EQ(g_directOffers, c.offers);
    EXPECT_EQ(g_entryPointsLog.which, c.routine);
    if (c.routine >= 0) {
      EXPECT_EQ(g_entryPointsLog.currentBuiltin, "three");
    }
    EXPECT_EQ(result.Kind(), KIND_REAL);
    EXPECT_EQ(result.flags, 0u);
    EXPECT_EQ(result.real, c.want);
    EXPECT_EQ(a.real, c.arg) << "the argument is only read";
    EXPECT_EQ(Value_CurrentBuiltin(), nullptr);
  }
  // A result that is also the argument: read before it is written.
  RValue same = Real(21);
  RValue* self[] = {&same};
  Builtin_Call(nullptr, nullptr, same, 1, 3, self);
  EXPECT_EQ(same.real, 42.0);
}

TEST_F(EntryPoints, MethodCallWithNumbersCallsBuiltinsAndScripts) {
  // A script table with one compiled script at index 0.
  static CompiledRoutineEntry routines[1];
  // The compiled routine is tied to its script by name, so this string must match the one in the
  // script entry below.
  Value_FillCompiledEntry(&routines[0], "bws_Script_Door_Open", CompiledRecorder);
  Value_SetCompiledRoutineTable(routines, 1);
  const uint8_t image[] = {0};
  // A chunk without data is refused, and the real load below still succeeds after that.
  ASSERT_TRUE(Script_LoadChunk(nullptr, 0, image, 1, nullptr, 0) == false);
  AdditionalScriptEntry extra[] = {{"bws_Script_Door_Open", 0, 0}};
  const uint8_t body[4] = {0, 0, 0, 0};
  ASSERT_TRUE(Script_LoadChunk(body, 4, image, 1, extra, 1));
  ASSERT_TRUE(Script_PrepareAll());

  CInstance* self = Value_AsInstance(NewStruct());
  CInstance* other = Value_AsInstance(NewStruct());
  RValue x = Real(7);
  RValue* args[] = {&x};
  RValue result = Undefined();

  // A callee number below 100000 is a built-in index: 3 reaches Recorder<3>, hence 43.
  Method_Call(self, other, result, 1, Real(3), args);
  EXPECT_EQ(g_entryPointsLog.which, 3);
  EXPECT_EQ(g_entryPointsLog.self, self) << "unbound: the caller's self";
  EXPECT_EQ(g_entryPointsLog.other, other);
  EXPECT_EQ(result.real, 43.0);

  RValue id;
  // Script ids start at 100000, so this is the script at index 0. It is passed as an int32 where
  // the built-in was a real, which covers both number kinds.
  Value_InitInt32(&id, 100000);
  Method_Call(self, other, result, 1, id, args);
  EXPECT_EQ(g_entryPointsLog.which, 100);
  EXPECT_EQ(g_entryPointsLog.args, std::vector<double>{7});
  EXPECT_EQ(result.real, 99.0);

  // Cleared so that the -1 checked at the end proves neither failing call below ran a routine.
  g_entryPointsLog = CallLog{};
  EXPECT_EQ(ReportedError([&] { Method_Call(self, other, result, 1, Real(-1), args); }),
            "attempting to call invalid function with script index -1");
  {
    ErrorSuppressionScope quiet;
    RValue untouched = Real(5);
    // One past the only loaded script. With errors suppressed, control returns here and the result
    // can be examined.
    Method_Call(self, other, untouched, 1, Real(100001), args);
    EXPECT_EQ(untouched.real, 5.0) << "a failed call leaves the result as it was";
  }
  EXPECT_EQ(g_entryPointsLog.which, -1);
  // The scripts and the routine table outlive the test otherwise, and later tests would find them.
  Script_Free();
  Value_SetCompiledRoutineTable(nullptr, 0);
}

TEST_F(EntryPoints, MethodCallRejectsWhatIsNotAMethod) {
  RValue result = Undefined();
  RValue ref;
  Value_InitRef(&ref, 0x1000001, 2);  // a sprite
  EXPECT_EQ(ReportedError([&] { Method_Call(nullptr, nullptr, result, 0, ref, nullptr); }),
            "argument is not a method, unable to call");
  EXPECT_EQ(ReportedError([&] {
              Method_Call(nullptr, nullptr, result, 0, Object(NewStruct()), nullptr);
            }),
            "argument is not a method, unable to call");
  EXPECT_EQ(ReportedError([&] { Method_Call(nullptr, nullptr, result, 0, String("f"), nullptr); }),
            "argument is not a method, unable to call");
}

TEST_F(EntryPoints, BoundMethodRunsOnItsSelfWithTheCallerAsOther) {
  VxObjectBase* bound = NewStruct();
  RValue m;
  // Bound to a struct that is neither the caller's self nor its other, so the three can be told
  // apart in the log.
  Method_CreateFromRoutine(&m, CompiledRecorder, bound);
  CInstance* self = Value_AsInstance(NewStruct());
  CInstance* other = Value_AsInstance(NewStruct());
  RValue result = Undefined();
  Method_Call(self, other, result, 0, m, nullptr);
  EXPECT_EQ(g_entryPointsLog.self, Value_AsInstance(bound));
  EXPECT_EQ(g_entryPointsLog.other, self);
  // With the option off, the method still runs on its bound self but receives the caller's other.
  // The flag is global, so it is set back to true below.
  g_methodOtherIsCallerSelf = false;
  Method_Call(self, other, result, 0, m, nullptr);
  EXPECT_EQ(g_entryPointsLog.other, other);
  g_methodOtherIsCallerSelf = true;
}


TEST_F(EntryPoints, LocalsAndNewStructs) {
  // Zero locals give null instead of an empty object.
  EXPECT_EQ(Locals_Create(0), nullptr);
  VxObjectBase* locals = Locals_Create(3);
  ASSERT_NE(locals, nullptr);
  EXPECT_STREQ(locals->className, "Locals");
  EXPECT_EQ(locals->prototype, nullptr);
  EXPECT_EQ(locals->slotCount, 3u);
  RValue v;
  // A nonzero mark, so that an initialiser that cleared the flags would be noticed.
  v.flags = 6;
  RValue_InitNewStruct(&v);
  EXPECT_EQ(v.kind, KIND_OBJECT);
  EXPECT_EQ(v.flags, 6u) << "flags are left as they were";
  EXPECT_EQ(v.obj->objectKind, OBJECT_KIND_STRUCT);
  EXPECT_EQ(v.obj->defaultKind, KIND_UNSET);
}

TEST_F(EntryPoints, ConstructorBodyOutsideNewIsReported) {
  VxObjectBase* created = NewStruct();
  VxObjectBase* statics = Prototype_Create();
  EXPECT_EQ(ReportedError([&] { Constructor_Begin(created, statics); }),
            "calling a constructor directly - constructors should only be called using new\n");
  // Stands in for `new`, which sets the count around a call. Constructor_Begin uses it up, so a
  // second direct call would be reported again.
  g_pendingNewCount = 1;
  Constructor_Begin(created, statics);
  EXPECT_EQ(g_pendingNewCount, 0);
  EXPECT_EQ(created->prototype, statics);
  EXPECT_STREQ(statics->className, "[[Method]]");
  EXPECT_EQ(statics->prototype, ObjectPrototype_Create());
}

TEST_F(EntryPoints, ScriptArgsFillDeclaredArgumentsWithUndefined) {
  RValue s = String("kept");
  RValue* given[] = {&s};
  ScriptArgs args;
  // One value given and three declared: the count becomes 3 and the two places left over are
  // filled with undefined.
  ScriptArgs_Build(&args, 1, 3, given);
  ASSERT_EQ(args.count, 3);
  RValue** ptrs = static_cast<RValue**>(args.storage);
  EXPECT_STREQ(Value_StringText(ptrs[0]), "kept");
  EXPECT_EQ(s.str->refcount, 2) << "the copy holds its own reference";
  EXPECT_EQ(ptrs[1]->kind, KIND_UNDEFINED);
  EXPECT_EQ(ptrs[2]->kind, KIND_UNDEFINED);
  // Drops the reference taken for the copy, bringing the string's count from 2 back to 1, and
  // resets the count to 0.
  ScriptArgs_Free(&args);
  EXPECT_EQ(s.str->refcount, 1);
  EXPECT_EQ(args.count, 0);
  RValue_Release(&s);
}

TEST_F(EntryPoints, StaticsAreMadeOncePerScript) {
  AdditionalScriptEntry extra[] = {{"bws_Script_Thing", 0x80000000u, 0}};
  const uint8_t body[4] = {0, 0, 0, 0};
  const uint8_t image[1] = {0};
  ASSERT_TRUE(Script_LoadChunk(body, 4, image, 1, extra, 1));
  // Ids below 100000 name no script and give null, as does 100001, which is one past the only
  // script loaded here.
  EXPECT_EQ(Script_GetStatics(5), nullptr);
  VxObjectBase* s = Script_GetStatics(100000);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Script_GetStatics(100000), s);
  EXPECT_EQ(Script_GetStatics(100001), nullptr);
  Script_Free();
}

// Exception structs as the error reporter builds them.
RValue ExceptionStruct() {
  RValue e;
  RValue_InitNewObject(&e);
  e.obj->className = "VxBWSException";
  RValue msg;
  msg.flags = 0;
  RValue_InitString(&msg, "ERROR in action\nboom\n");
  VxObjectBase::SetValue(e.obj, "longMessage", &msg, 7);
  RValue stack;
  stack.flags = 0;
  stack.kind = KIND_ARRAY;
  stack.arr = ScriptArray_Create();
  Value_ScriptArrayResize(stack.arr, 2);
  RValue_InitString(&stack.arr->elements[0], "bws_Script_A (line 3)");
  RValue_InitString(&stack.arr->elements[1], "bws_Script_B (line 9)");
  VxObjectBase::SetValue(e.obj, "stacktrace", &stack, 7);
  return e;
}

TEST_F(EntryPoints, UnhandledRuntimeErrorIsFramedAndExitsWithOne) {
  // The parentheses below are escaped because the expected output is matched as a regular
  // expression.
  const std::string hashes(92, '#');
  const std::string expected = hashes + "\nERROR in action\nboom\n" + hashes +
                               "\nbws_Script_A \\(line 3\\)\nbws_Script_B \\(line 9\\)\n";
  EXPECT_EXIT(ReportUnhandledInChild(ExceptionStruct()), ::testing::ExitedWithCode(1), expected);
  // A thrown value that is no exception struct is printed as plain text, without the frame of
  // hashes.
  EXPECT_EXIT(ReportUnhandledInChild(Real(2.5)), ::testing::ExitedWithCode(1), "^2.5\n$");
}

void HandlerAnswersSeven(RValue& result, CInstance*, CInstance*, int argc, RValue*) {
  // The handler must receive exactly one argument. Any other count yields -7, which shows up as a
  // different exit code.
  RValue_InitReal(&result, argc == 1 ? 7 : -7);
}

TEST_F(EntryPoints, UnhandledExceptionHandlerChoosesTheExitCode) {
  RValue handler = Object(FunctionObject_CreateNative(HandlerAnswersSeven, 1, false));
  g_unhandledExceptionHandler = handler;
  EXPECT_EXIT(ReportUnhandledInChild(Real(1)), ::testing::ExitedWithCode(7), "");
  // The report runs in the child process only, so the parent still has the handler installed and
  // must clear it for later tests.
  Value_InitUndefined(&g_unhandledExceptionHandler);
}

}  // namespace
}  // namespace bw::code_test

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer looks this function up by its unmangled name, hence the C linkage. A nonzero
// answer skips the leak check.
extern "C" int __lsan_is_turned_off() {
  return bw::code_test::g_exitingDeathChild ? 1 : 0;
}
#endif
