#include "runner/value/heap/literal_strings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/read_only_image.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

char g_writableText[] = "writable";

// Only the program's read-only image holds literals: a literal is there; a writable array of the
// program, the stack and the heap are not, whatever their text.
TEST(LiteralStrings, OnlyTheReadOnlyImageHoldsLiterals) {
  char onStack[] = "literal";
  const auto onHeap = std::make_unique<char[]>(8);
  std::memcpy(onHeap.get(), "literal", 8);
  EXPECT_TRUE(host::InReadOnlyImage("literal"));
  for (const char* text : {static_cast<const char*>(g_writableText), static_cast<const char*>(onStack),
                           static_cast<const char*>(onHeap.get())}) {
    EXPECT_FALSE(host::InReadOnlyImage(text)) << text;
    EXPECT_EQ(Value_LiteralStringsFind(text), nullptr) << text;
  }
  EXPECT_EQ(Value_LiteralStringsFind(nullptr), nullptr);
}

// A literal has one constant record over its own text, which its values share and never free;
// another thread keeps a record of its own.
TEST(LiteralStrings, ALiteralKeepsOneConstantRecordOverItsText) {
  static const char kText[] = "member name";
  SharedString* record = Value_LiteralStringsFind(kText);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->text, kText) << "the literal itself, not a copy";
  EXPECT_NE(record->length & SHARED_STRING_CONSTANT, 0u);
  EXPECT_EQ(Value_StringLength(record), std::strlen(kText));
  EXPECT_EQ(Value_LiteralStringsFind(kText), record);
  // Kept for the run: values made of it and released, however many, change no count, and the
  // record stays with its text; more releases than counts taken (a stray release) free nothing.
  EXPECT_EQ(record->refcount, kSharedStringKeptForRun);
  for (int i = 0; i < 3; ++i) {
    RValue v;
    v.flags = 0;
    v.kind = KIND_UNDEFINED;
    v.ptr = nullptr;
    RValue_AssignSharedString(&v, record);
    RValue w;
    RValue_CopyInit(&w, &v);
    EXPECT_EQ(record->refcount, kSharedStringKeptForRun);
    RValue_ReleaseIfRef(&w);
    RValue_ReleaseIfRef(&v);
  }
  SharedString_Release(record);
  EXPECT_EQ(record->refcount, kSharedStringKeptForRun);
  EXPECT_EQ(Value_LiteralStringsFind(kText), record);
  EXPECT_STREQ(record->text, kText);
  SharedString* other = nullptr;
  std::thread([&] { other = Value_LiteralStringsFind(kText); }).join();
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, record);
  EXPECT_EQ(other->text, kText);
}

// Many literals asked for in turn, more than a thread keeps at hand, and again in another order:
// each one's own record every time, over its own text.
TEST(LiteralStrings, EachOfManyLiteralsFindsItsOwnRecord) {
  // Texts of the read-only image, as literals are: "m0".."m699".
  static constexpr auto kTexts = [] {
    std::array<std::array<char, 8>, 700> texts{};
    for (int i = 0; i < 700; ++i) {
      int n = i, at = 1;
      texts[size_t(i)][0] = 'm';
      for (int d = n >= 100 ? 100 : n >= 10 ? 10 : 1; d > 0; d /= 10) texts[size_t(i)][size_t(at++)] = char('0' + n / d % 10);
    }
    return texts;
  }();
  std::vector<SharedString*> first(700);
  for (int i = 0; i < 700; ++i) {
    first[size_t(i)] = Value_LiteralStringsFind(kTexts[size_t(i)].data());
    ASSERT_NE(first[size_t(i)], nullptr) << i;
    EXPECT_EQ(first[size_t(i)]->text, kTexts[size_t(i)].data()) << i;
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 699; i >= 0; i -= pass == 0 ? 1 : 3) EXPECT_EQ(Value_LiteralStringsFind(kTexts[size_t(i)].data()), first[size_t(i)]) << i;
  }
  const std::string copy(kTexts[5].data());
  EXPECT_EQ(Value_LiteralStringsFind(copy.c_str()), nullptr) << "a text outside the image";
}

}  // namespace
}  // namespace bw
