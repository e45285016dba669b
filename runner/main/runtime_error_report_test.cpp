/*
 * Checks the exact text of runtime error reports and the two ways a report is delivered: thrown as
 * a script exception, or printed and stored. The fixture writes the event fields of g_gameVars,
 * from which the report works out what kind of code was running. The first test asks for the
 * context line alone; the other two go through Main_RaiseRuntimeError. These fields and the shader
 * context are process-wide, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "runner/base/command_line.h"
#include "runner/base/error_report.h"
#include "runner/room/rooms.h"
#include "runner/graphics/shaders.h"
#include "runner/instance/timelines.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/objects/object_convert.h"
#include "runner/instance/object_table.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/base/room_change.h"
#include "runner/instance/object_types.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/memory/stack_trace.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/value/heap/vx_object.h"
#include "runner/base/room.h"

namespace bw::runtime_error_report_test {

class RuntimeErrorReport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The whole state is saved here, but TearDown puts back just the four event fields that
    // Event() overwrites. Other fields, such as errorLast, keep what the test left in them.
    saved_ = g_gameVars;
    object_.name = "oPlayer";
    object_.index = 7;
    // The table is handed the address of a fixture member, so TearDown has to clear it while
    // object_ still exists. Index 7 is the one object the tests can name; 99 and -1 come out as
    // <undefined>.
    Instance_ObjectTablePut(&object_);
  }
  void TearDown() override {
    Instance_ObjectTableClear();
    g_gameVars.eventType = saved_.eventType;
    g_gameVars.eventNumber = saved_.eventNumber;
    g_gameVars.eventObject = saved_.eventObject;
    g_gameVars.eventAction = saved_.eventAction;
    Graphics_ShaderCompileContext() = ShaderCompileContext();
    // Raising an error can leave state behind that outlives the test, so the aborting state, the
    // showErrors switch and the pending room change are set to fixed values here rather than to
    // saved ones.
    Base_ErrorClearAborting();
    Base_Switches().showErrors = true;
    g_pendingRoomChange = -1;
  }
  static void Event(int32_t type, int32_t number, int32_t object, int32_t action) {
    g_gameVars.eventType = type;
    g_gameVars.eventNumber = number;
    g_gameVars.eventObject = object;
    g_gameVars.eventAction = action;
  }
  static std::string Member(const RValue& e, const char* name) {
    RValue v;
    RValue_InitUnset(&v);
    JS_Get(e.obj, &v, name);  // borrowed: no reference of its own
    return Value_Text(v);
  }

  GameVariableState saved_;
  ObjectAsset object_;
};

TEST_F(RuntimeErrorReport, ContextLinesOfEachKindOfRunningCode) {
  Event(0, 0, 7, 2);
  // The stored action 2 is reported as number 3, one higher, which is also the number passed in.
  EXPECT_EQ(Main_RuntimeErrorContextLine("boom", 3),
            "ERROR in action number 3\nof Create Event for object oPlayer:\nboom");
  Event(2, 4, 99, 0);
  // Object 99 is not in the table, which gives <undefined>, and a null message leaves the text
  // after the last newline empty.
  EXPECT_EQ(Main_RuntimeErrorContextLine(nullptr, 1),
            "ERROR in action number 1\nof Alarm Event for alarm 4 for object <undefined>:\n");
  Event(-2, 0, -1, 0);
  EXPECT_EQ(Main_RuntimeErrorContextLine("bad room", 1),
            std::string("FATAL ERROR in Room Creation Code for room ") +
                Room_GetName(g_currentRoomIndex) + "\n\n\nbad room\n");
  // For type 100000 the object field carries the timeline's id and the number field the step, here
  // 30. A real timeline is needed because the report looks up its name.
  const int timeline = Timelines_Add();
  Event(100000, 30, timeline, 0);
  EXPECT_EQ(Main_RuntimeErrorContextLine("late", 1),
            std::string("ERROR in action number 1\nat time step30 of time line ") +
                Timeline_GetName(timeline) + ":\nlate");
  // TearDown does not remove timelines, so the test deletes its own.
  Timelines_Delete(timeline);
  Event(-1, 0, -1, 0);
  Graphics_ShaderCompileContext() = {true, "shBlur", true};
  EXPECT_EQ(Main_RuntimeErrorContextLine("syntax", 1),
            "FATAL ERROR in Fragment Shader compilation\n\nShaderName: shBlur\n\n\nsyntax\n");
  // Flipping this one field switches the wording from Fragment to Vertex; the shader name stays as
  // set above.
  Graphics_ShaderCompileContext().fragment = false;
  EXPECT_EQ(Main_RuntimeErrorContextLine("syntax", 1),
            "FATAL ERROR in Vertex Shader compilation\n\nShaderName: shBlur\n\n\nsyntax\n");
  // Outside any event and any shader compilation, -1 names no shader.
  Graphics_ShaderCompileContext() = ShaderCompileContext();
  EXPECT_EQ(Main_RuntimeErrorContextLine("x", 1),
            "ERROR in action number 1\nof <Unknown Event> for object <undefined>:\nx");
}

TEST_F(RuntimeErrorReport, ThrowsTheErrorStructWithReportAndStackTrace) {
  Event(3, 0, 7, 0);
  StackTraceScope outer("bws_Script_outer", 12);
  // The scopes stand outside the try block, so both are still active when the error is raised. The
  // -1 stands for no known line: this entry is expected without a "(line ...)" suffix, while outer
  // shows 12.
  StackTraceScope inner("bws_Script_inner", -1);
  try {
    Main_RaiseRuntimeError("divide by zero", true, false);
    FAIL() << "no exception";
  } catch (const VxBWSException& e) {
    const RValue& v = e.Value();
    ASSERT_EQ(v.Kind(), KIND_OBJECT);
    EXPECT_STREQ(v.obj->className, "VxBWSException");
    EXPECT_STREQ(v.obj->prototype->className, "[[VxBWSException]]");
    EXPECT_EQ(Member(v, "message"), "divide by zero");
    // The long message is the context line plus one newline. The comparison is exact, including
    // the two spaces before Step and the 0 joined to Event.
    EXPECT_EQ(Member(v, "longMessage"),
              "ERROR in action number 1\nof  Step Event0 for object oPlayer:\ndivide by zero\n");
    EXPECT_EQ(Member(v, "script"), "bws_Script_inner");
    const RValue* stack = VxObjectBase::FindSlotByName(v.obj, "stacktrace");
    // These are ASSERTs because the next lines read through the pointer and index the array. The
    // innermost scope comes first in it.
    ASSERT_TRUE(stack != nullptr && stack->Kind() == KIND_ARRAY);
    ASSERT_EQ(stack->arr->length, 2);
    EXPECT_EQ(Value_Text(stack->arr->elements[0]), "bws_Script_inner");
    EXPECT_EQ(Value_Text(stack->arr->elements[1]), "bws_Script_outer (line 12)");
  }
}

TEST_F(RuntimeErrorReport, NoThrowShowsTheReport) {
  Event(0, 0, 7, 0);
  Base_Switches().showErrors = false;
  testing::internal::CaptureStdout();
  Main_RaiseRuntimeError("quiet", false, true);
  // Ends the capture before any check runs. Even with showErrors off, the report reaches stdout,
  // with a prefix and one more newline than the copy kept in errorLast.
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "ERROR!!! :: ERROR in action number 1\nof Create Event for object oPlayer:\nquiet\n\n");
  EXPECT_STREQ(g_gameVars.errorLast->text,
               "ERROR in action number 1\nof Create Event for object oPlayer:\nquiet\n");
  EXPECT_EQ(g_pendingRoomChange, -1);
}

}  // namespace bw::runtime_error_report_test
