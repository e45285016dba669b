#include "runner/value/objects/globals.h"

#include <gtest/gtest.h>

#include <string>

#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/method.h"
#include "tests/fixtures/runner/value/objects/globals_test_support.h"
#include "tests/fixtures/runner/value/objects/registries_test_support.h"

namespace {

using bw::registries_test::RaisedError;
using bw::registries_test::Real;
using bw::registries_test::Unset;

void GlobalsTestRoutine(RValue&, CInstance*, CInstance*, int, RValue*) {}

using Globals = bw::globals_test::GlobalsWorld;

TEST_F(Globals, FlagsCoverTenThousandIdsFromTheFirstUserId) {
  GlobalVariableFlags.bytes[0] = 1;
  GlobalVariableFlags.bytes[9999] = 1;
  EXPECT_EQ(bw::GlobalVariable_GetFlag(100000), 1);
  EXPECT_EQ(bw::GlobalVariable_GetFlag(109999), 1);
  EXPECT_EQ(bw::GlobalVariable_GetFlag(99999), 0);
  EXPECT_EQ(bw::GlobalVariable_GetFlag(110000), 0);
  EXPECT_EQ(bw::GlobalVariable_GetFlag(-5), 0);
}

TEST_F(Globals, WritesKeepTheSlotFlagsAndFreshSlotsGetSeven) {
  Write(100000, Real(1));
  EXPECT_EQ(global_->FindMapSlot(100000)->flags, 7u);
  global_->FindMapSlot(100000)->flags = 2;
  Write(100000, Real(5));
  EXPECT_EQ(global_->FindMapSlot(100000)->flags, 2u);
  EXPECT_EQ(Read(100000).real, 5);
  global_->slotCount = 0;  // a global object without slots reads and writes nothing
  RValue out = Unset();
  EXPECT_FALSE(bw::GlobalVariable_Get(100000, ARRAY_INDEX_NONE, &out, false, false));
}

TEST_F(Globals, AnUnsetGlobalNamedLikeABuiltinReadsAsAMethod) {
  bw::Function_Add("show_message", GlobalsTestRoutine, 1);
  const int32_t id = bw::Variable_GetOrAddId("show_message");
  RValue v = Read(id);
  ASSERT_EQ(v.Kind(), KIND_OBJECT);
  ASSERT_EQ(v.obj->objectKind, OBJECT_KIND_METHOD);
  EXPECT_EQ(static_cast<CScriptRef*>(v.obj)->builtin, &GlobalsTestRoutine);
  const int32_t plain = bw::Variable_GetOrAddId("not_a_function");
  EXPECT_EQ(Read(plain).Kind(), KIND_UNSET);
}

TEST_F(Globals, ByReferenceReadTurnsTheGlobalIntoAnArray) {
  Write(100001, Real(3));
  RValue out = Unset();
  EXPECT_TRUE(bw::GlobalVariable_Get(100001, 1, &out, true, true));
  EXPECT_EQ(global_->FindMapSlot(100001)->Kind(), KIND_ARRAY);
  EXPECT_EQ(out.Kind(), KIND_PTR);
}

}  // namespace
