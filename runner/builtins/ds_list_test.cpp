// The list container: growth, positions, search with the ds precision, sorting mixed values,
// copies that keep marks, and clearing that destroys the containers marked items own.
#include "runner/ds/ds_list.h"

#include <utility>
#include <vector>


#include "runner/ds/ds_map.h"
#include "runner/io/random_gen.h"
#include "tests/fixtures/runner/builtins/ds_test_support.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/script_array.h"

namespace bw::ds_list_test {

using namespace ds_testing;

class DsList : public DsTest {};

TEST_F(DsList, AddGrowsByAnEighthOrSixteen) {
  CDS_List l;
  const RValue one = Num(1);
  const struct {
    int adds;
    int capacity;
  } steps[] = {{1, 16}, {17, 32}, {113, 128}, {129, 144}, {145, 162}};
  int done = 0;
  for (const auto& s : steps) {
    while (done < s.adds) {
      l.Add(&one);
      ++done;
    }
    EXPECT_EQ(l.Capacity(), s.capacity) << "after " << s.adds << " adds";
  }
}

TEST_F(DsList, PositionsOutsideTheListAreIgnoredOrReported) {
  CDS_List l;
  const RValue a = Num(1), b = Num(2);
  l.Insert(0, &a);  // index = count appends
  l.Insert(2, &b);  // count + 1: nothing
  EXPECT_EQ(l.Size(), 1);
  l.Delete(0);
  EXPECT_EQ(l.Size(), 0);
  EXPECT_EQ(l.GetItem(0), nullptr);

  RValue s = Str("s");
  l.Set(5, &s, nullptr);
  ASSERT_EQ(l.Size(), 6);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(l.GetItem(i)->kind, uint32_t(KIND_REAL));
  EXPECT_EQ(Text(*l.GetItem(5)), "s");
  RValue_ReleaseIfRef(&s);

  auto replace = Call(ds_list_replace, {Num(0), Num(0), Num(1)});  // no such list: report
  EXPECT_NE(replace.error, "");
  try {
    l.Replace(6, &a);
    ADD_FAILURE() << "no error";
  } catch (const VxBWSException& e) {
    EXPECT_EQ(testing_io::ThrownMessage(e.Value()), "ds_list_replace :: Trying to access an out-of-bounds index [| 6]");
  }
}

TEST_F(DsList, FindIndexUsesTheDsPrecision) {
  CDS_List l;
  const RValue v = Num(0.3), probe = Num(0.300000005);
  l.Add(&v);
  EXPECT_EQ(l.FindIndex(&probe), 0);
  Ds_SetPrecision(1e-9);
  EXPECT_EQ(l.FindIndex(&probe), -1);
  EXPECT_DOUBLE_EQ(Ds_SetPrecision(-0.5), 0.5);
  const RValue one = Num(1), near = Num(1.4);
  l.Add(&one);
  EXPECT_EQ(l.FindIndex(&near), 1);
}

TEST_F(DsList, SortOrdersNumbersAndNumericStringsByValue) {
  CDS_List l;
  RValue items[] = {Num(3), Str("10"), Num(2)};
  for (RValue& v : items) l.Add(&v);
  l.Sort(true);
  EXPECT_EQ(l.GetItem(0)->real, 2);
  EXPECT_EQ(l.GetItem(1)->real, 3);
  EXPECT_EQ(Text(*l.GetItem(2)), "10");
  l.Sort(false);
  EXPECT_EQ(Text(*l.GetItem(0)), "10");
  EXPECT_EQ(l.GetItem(2)->real, 2);
  for (RValue& v : items) RValue_ReleaseIfRef(&v);
}

TEST_F(DsList, SortingValuesWithNoDefinedOrderStaysInsideTheList) {
  // Strings against numbers and undefined against anything answer "greater" or "lower" from both
  // sides; the sort must still end with the same items.
  CDS_List l;
  for (int i = 0; i < 2000; ++i) {
    RValue v = i % 3 == 0 ? Str("x") : i % 3 == 1 ? Num(i) : Undef();
    l.Add(&v);
    RValue_ReleaseIfRef(&v);
  }
  l.Sort(true);
  l.Sort(false);
  int strings = 0, numbers = 0, undefined = 0;
  for (int i = 0; i < l.Size(); ++i) {
    const uint32_t k = l.GetItem(i)->Kind();
    strings += k == KIND_STRING;
    numbers += k == KIND_REAL;
    undefined += k == KIND_UNDEFINED;
  }
  EXPECT_EQ(strings, 667);
  EXPECT_EQ(numbers, 667);
  EXPECT_EQ(undefined, 666);
}

TEST_F(DsList, ShuffleOfOneItemDrawsSixteenNumbers) {
  CDS_List l;
  const RValue v = Num(7);
  l.Add(&v);
  l.Shuffle();
  EXPECT_EQ(l.GetItem(0)->real, 7);
  EXPECT_EQ(l.Size(), 1);
}

// The order a shuffle leaves and the generator's state after it are those of 8 x size swaps of
// two places drawn one after the other, whatever the size (the draws come in batches).
TEST_F(DsList, ShuffleSwapsEightTimesPerItemInTheOrderOfItsDraws) {
  for (int size : {1, 2, 17, 137, 300}) {
    CDS_List l;
    std::vector<double> expected;
    for (int i = 0; i < size; ++i) {
      const RValue v = Num(i);
      l.Add(&v);
      expected.push_back(i);
    }
    Random_SetSeed(static_cast<uint32_t>(size));
    for (int n = 8 * size; n > 0; --n) {
      const uint32_t a = Random_IntBelow(size);
      const uint32_t b = Random_IntBelow(size);
      std::swap(expected[a], expected[b]);
    }
    bw::RandomState after;
    Io_RandomSave(after);
    Random_SetSeed(static_cast<uint32_t>(size));
    l.Shuffle();
    for (int i = 0; i < size; ++i) ASSERT_EQ(l.GetItem(i)->real, expected[size_t(i)]) << size << " at " << i;
    bw::RandomState end;
    Io_RandomSave(end);
    EXPECT_EQ(end.index, after.index) << size;
    for (int w = 0; w < 16; ++w) EXPECT_EQ(end.words[w], after.words[w]) << size;
  }
}

TEST_F(DsList, ACopyKeepsMarksAndClearingItDestroysTheMarkedMap) {
  RValue m = Invoke(ds_map_create, {}).value;
  const int32_t map = IndexOf(m);
  CDS_List source;
  RValue marked = Num(map);
  marked.kind |= DS_MARK_MAP;
  source.Add(&marked);
  CDS_List copy;
  copy.Copy(&source);
  EXPECT_EQ(copy.GetItem(0)->kind, DS_MARK_MAP | KIND_REAL);
  copy.Clear();
  EXPECT_EQ(Ds_MapTable().Get(map), nullptr);
  source.Clear();  // finds the slot empty
  EXPECT_EQ(source.Size(), 0);
}

TEST_F(DsList, ProxyFollowsManagedValues) {
  CDS_List l;
  RValue num = Num(1), text = Str("t");
  l.Add(&num);
  l.Add(&text);
  EXPECT_EQ(l.Proxy(), nullptr);
  RValue array;
  array.flags = 0;
  array.kind = KIND_ARRAY;
  array.arr = ScriptArray_Create();
  l.Add(&array);
  ASSERT_NE(l.Proxy(), nullptr);
  DS_GCProxy* proxy = l.Proxy();
  EXPECT_EQ(proxy->containerKind, DS_KIND_LIST);
  l.Clear();
  EXPECT_EQ(l.Proxy(), nullptr);
  EXPECT_EQ(proxy->containerKind, DS_KIND_DETACHED);
  l.Add(&array);
  EXPECT_NE(l.Proxy(), nullptr);
  RValue_ReleaseIfRef(&text);
  RValue_ReleaseIfRef(&array);
}

// A clear resets only the slots in use; with the rest already the real 0, a list that grows
// back after a clear shows 0 in every new slot. An empty list that still tracks values drops
// the tracking when cleared.
TEST_F(DsList, AClearedListGrowsBackWithZerosAndDropsItsTracking) {
  CDS_List l;
  RValue text = Str("t"), num = Num(9);
  for (int i = 0; i < 20; ++i) l.Add(i % 2 == 0 ? &text : &num);
  l.Delete(3);
  l.Insert(1, &num);
  l.Clear();
  l.Set(24, &num, nullptr);
  ASSERT_EQ(l.Size(), 25);
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(l.GetItem(i)->kind, uint32_t(KIND_REAL)) << i;
    EXPECT_EQ(l.GetItem(i)->i64, 0) << i;
  }
  RValue_ReleaseIfRef(&text);

  CDS_List tracked;
  RValue array;
  array.flags = 0;
  array.kind = KIND_ARRAY;
  array.arr = ScriptArray_Create();
  tracked.Add(&array);
  tracked.Delete(0);
  ASSERT_EQ(tracked.Size(), 0);
  DS_GCProxy* proxy = tracked.Proxy();
  ASSERT_NE(proxy, nullptr);
  tracked.Clear();
  EXPECT_EQ(tracked.Proxy(), nullptr);
  EXPECT_EQ(proxy->containerKind, DS_KIND_DETACHED);
  RValue_ReleaseIfRef(&array);
}

// The collision lists movers empty before every query hold numbers and instance references: such
// a list is emptied in place, its slots back at the real 0, and is found so again after it grows
// back. A list holding anything a clear must release, destroy or detach is left as it was by the
// plain clear, for the whole one.
TEST_F(DsList, APlainClearEmptiesOnlyListsWhoseItemsFreeNothing) {
  RValue marked = Num(3);
  marked.kind |= DS_MARK_LIST;
  RValue array;
  array.flags = 0;
  array.kind = KIND_ARRAY;
  array.arr = ScriptArray_Create();
  struct Case {
    const char* what;
    std::vector<RValue> items;
    bool plain;
  } cases[] = {
      {"empty", {}, true},
      {"numbers", {Num(1), Num(-2.5)}, true},
      {"instance references", {Ref(kHandleInstance, 100001), Ref(kHandleInstance, 100007)}, true},
      {"a string among numbers", {Num(1), Str("t")}, false},
      {"a marked item", {Ref(kHandleInstance, 100001), marked}, false},
      {"an array", {array}, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDS_List l;
    for (const RValue& v : c.items) l.Add(&v);
    const DS_GCProxy* proxy = l.Proxy();
    ASSERT_EQ(l.ClearPlain(), c.plain);
    if (!c.plain) {
      ASSERT_EQ(l.Size(), int32_t(c.items.size()));
      EXPECT_EQ(l.Proxy(), proxy);
      for (size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(l.GetItem(int32_t(i))->kind, c.items[i].kind) << i;
      l.Clear();
    }
    EXPECT_EQ(l.Size(), 0);
    EXPECT_EQ(l.Proxy(), nullptr);
    l.Set(3, &c.items.emplace_back(Num(5)), nullptr);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(l.GetItem(i)->kind, uint32_t(KIND_REAL)) << i;
      EXPECT_EQ(l.GetItem(i)->i64, 0) << i;
    }
    EXPECT_TRUE(l.ClearPlain());
  }
  for (Case& c : cases)
    for (RValue& v : c.items) RValue_ReleaseIfRef(&v);
}

}  // namespace bw::ds_list_test
