// The container text form, byte for byte, its older versions and encodings, and damaged texts.
#include "runner/ds/ds_text_format.h"

#include <cstdlib>

#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_priority.h"
#include "runner/ds/ds_queue.h"
#include "runner/ds/ds_stack.h"
#include "tests/fixtures/runner/builtins/ds_test_support.h"
#include "runner/value/heap/script_array.h"

namespace bw::ds_text_format_test {

using namespace ds_testing;

class DsText : public DsTest {};

template <class C>
std::string Written(const C& c) {
  // The text is a C allocation that the caller owns, so it is copied and then released with free.
  char* t = c.WriteToText();
  std::string s = t;
  std::free(t);
  return s;
}

TEST_F(DsText, ListsWriteTheirBytes) {
  CDS_List l;
  // Numbers are written as little-endian bytes in hex: the header 2F010000, then a count of 0.
  EXPECT_EQ(Written(l), "2F01000000000000");
  const RValue one = Num(1);
  l.Add(&one);
  // A real is a 4-byte kind of 0 followed by its 8-byte double, and 1.0 ends in F03F.
  EXPECT_EQ(Written(l), "2F0100000100000000000000000000000000F03F");
  CDS_List s;
  RValue ab = Str("ab");
  s.Add(&ab);
  // A string is kind 1, its byte length 2 and then the bytes 61 62, with no terminator.
  EXPECT_EQ(Written(s), "2F0100000100000001000000020000006162");
  RValue_ReleaseIfRef(&ab);
}

TEST_F(DsText, ContainersRoundTripInTheirLayouts) {
  CDS_Queue q;
  for (int i = 0; i < 3; ++i) {
    const RValue v = Num(i);
    q.Enqueue(&v);
  }
  const std::string queue = Written(q);
  EXPECT_EQ(queue.substr(0, 32), "CB000000030000000000000010000000");  // 203, tail 3, head 0, 16 slots
  // The whole capacity is written, not just the three live values. Each slot takes 12 bytes, a
  // kind and a double, which is 24 hex digits.
  EXPECT_EQ(queue.size(), 32u + 16u * 24u);
  CDS_Array2D g(2, 1);
  const RValue one = Num(1), two = Num(2);
  g.StoreAt(0, 0, &one);
  g.StoreAt(1, 0, &two);
  // Header, width 2, height 1, then the cells along x: 1.0 at (0, 0) and 2.0 at (1, 0).
  EXPECT_EQ(Written(g), "5B020000020000000100000000000000000000000000F03F000000000000000000000040");

  CDS_Stack s;
  s.Push(&one);
  s.Push(&two);
  CDS_Stack s2;
  ASSERT_TRUE(s2.ReadFromText(Written(s).c_str(), false));
  EXPECT_EQ(s2.Top()->real, 2);
  CDS_Priority p;
  // The value is 1 and its priority 2, so a reader that swapped the two would fail the lookup
  // below.
  p.Add(&one, &two);
  CDS_Priority p2;
  ASSERT_TRUE(p2.ReadFromText(Written(p).c_str(), false));
  EXPECT_EQ(p2.FindPriority(&one)->real, 2);
  CDS_Queue q2;
  ASSERT_TRUE(q2.ReadFromText(queue.c_str(), false));
  EXPECT_EQ(q2.Size(), 3);
  EXPECT_EQ(q2.Capacity(), 16);
}

TEST_F(DsText, ReadersAcceptLowerCaseAndIgnoreTrailingCharacters) {
  CDS_List l;
  // The count of 1 decides where reading stops, so the non-hex ZZ and the odd digit after the
  // value do no harm.
  ASSERT_TRUE(l.ReadFromText("2f0100000100000000000000000000000000f03fZZ7", false));
  ASSERT_EQ(l.Size(), 1);
  EXPECT_EQ(l.GetItem(0)->real, 1);
}

TEST_F(DsText, LegacyAndVersionTwoEncodings) {
  // Legacy: kind, double and string for every value.
  CDS_List l;
  // The last argument selects the legacy form. Kind 0 makes the double 5 the value, and the string
  // length of 0 that follows still has to be present.
  ASSERT_TRUE(l.ReadFromText("2F01000001000000" "00000000" "0000000000001440" "00000000", true));
  EXPECT_EQ(l.GetItem(0)->real, 5);
  // Version 2: an array count of 1 is followed by the real count (one-dimensional) ...
  ASSERT_TRUE(l.ReadFromText("2E01000001000000" "02000000" "01000000" "03000000"
                             "00000000000000000000F03F" "00000000000000000000F03F" "00000000000000000000F03F",
                             false));
  ASSERT_EQ(l.GetItem(0)->Kind(), KIND_ARRAY);
  EXPECT_EQ(l.GetItem(0)->arr->length, 3);
  // ... any other count gives row arrays.
  ASSERT_TRUE(l.ReadFromText("2E01000001000000" "02000000" "02000000" "00000000" "01000000"
                             "00000000000000000000F03F",
                             false));
  ASSERT_EQ(l.GetItem(0)->arr->length, 2);
  EXPECT_EQ(l.GetItem(0)->arr->elements[1].arr->length, 1);
}

TEST_F(DsText, MapsReadTheColonFormAndKeepTheFirstOfARepeatedKey) {
  CDS_Dictionary m;
  // The key is the hex of its characters, 41 for A, and the double is written with its high byte
  // first, unlike in the binary form.
  ASSERT_TRUE(m.ReadFromText("1:41:3FF0000000000000"));
  EXPECT_EQ(m.FindText("A")->value.real, 1);
  ASSERT_TRUE(m.ReadFromText("1:41:3FF0000000000000,1:41:4000000000000000"));
  // The colon form counts both entries of a repeated key, whereas the written form below comes
  // back with one.
  EXPECT_EQ(m.Size(), 2);
  CDS_Dictionary twice;
  RValue a = Str("A");
  const RValue one = Num(1), two = Num(2);
  twice.AppendRaw(&a, &one);
  twice.AppendRaw(&a, &two);
  ASSERT_TRUE(m.ReadFromText(Written(twice).c_str()));
  EXPECT_EQ(m.Size(), 1);
  // The first pair wins, so the later 2 is dropped.
  EXPECT_EQ(m.FindText("A")->value.real, 1);
  RValue_ReleaseIfRef(&a);
}

TEST_F(DsText, UnsupportedKindsAreReportedAndComeBackUndefined) {
  CDS_List l;
  RValue structValue;
  structValue.flags = 0;
  // This kind has no text form. Writing still yields a text that can be read, with an undefined in
  // its place.
  structValue.kind = KIND_VEC3;
  structValue.ptr = nullptr;
  l.Add(&structValue);
  const std::string text = Written(l);
  // An exact match, so the value must be reported once and nothing else may reach the debug
  // console.
  EXPECT_EQ(g_debugConsole, "Attempting to WriteValue for unsupported type 4\n");
  CDS_List back;
  ASSERT_TRUE(back.ReadFromText(text.c_str(), false));
  EXPECT_EQ(back.GetItem(0)->Kind(), KIND_UNDEFINED);
}

TEST_F(DsText, DamagedTextsAreRefusedAndLeaveTheContainer) {
  const char* damaged[] = {
      "2F01000000000080",                  // negative count
      "2F010000FFFFFF7F",                  // two billion values promised by eight bytes
      "2F0100000100000002000000FFFFFF7F",  // an array promising two billion elements
      "CB000000050000000600000004000000",  // queue head above tail
      "5B020000FFFF0000FFFF0000",          // grid of four billion cells
      "2C01000000000000",                  // another container's header
  };
  // Every text goes to a list here. The queue and grid texts already fail on their header in this
  // loop, so they are given to their own readers further down.
  for (const char* text : damaged) {
    CDS_List l;
    const RValue keep = Num(42);
    // A value already in the list shows that a refused text neither clears nor partly fills it.
    l.Add(&keep);
    EXPECT_FALSE(l.ReadFromText(text, false)) << text;
    ASSERT_EQ(l.Size(), 1) << text;
    EXPECT_EQ(l.GetItem(0)->real, 42);
  }
  CDS_Queue q;
  EXPECT_FALSE(q.ReadFromText(damaged[3], false));
  CDS_Array2D g(1, 1);
  EXPECT_FALSE(g.ReadFromText(damaged[4], false));
  EXPECT_EQ(g.Width(), 1);
  // Arrays nested deeper than any save holds.
  std::string deep = "2F01000001000000";
  // Each pass adds an array of one element, so the text asks for 1000 nested levels.
  for (int i = 0; i < 1000; ++i) deep += "0200000001000000";
  CDS_List l;
  EXPECT_FALSE(l.ReadFromText(deep.c_str(), false));
  CDS_Dictionary m;
  EXPECT_FALSE(m.ReadFromText("1:4:3FF00"));  // odd digits
  EXPECT_EQ(m.Size(), 0);
}

TEST_F(DsText, ShortTextsReadMissingValuesAsZero) {
  CDS_List l;
  // Three values are promised and no bytes follow. A small count like this is filled with real
  // zeros, while the count of two billion above is refused.
  ASSERT_TRUE(l.ReadFromText("2F01000003000000", false));
  ASSERT_EQ(l.Size(), 3);
  EXPECT_EQ(l.GetItem(2)->kind, uint32_t(KIND_REAL));
  EXPECT_EQ(l.GetItem(2)->real, 0);
}

}  // namespace bw::ds_text_format_test
