// Stacks, queues and priority queues: order, the queue's compaction, the priority scan's ties and
// the built-ins on empty containers.
#include "runner/ds/ds_priority.h"
#include "runner/ds/ds_queue.h"
#include "runner/ds/ds_stack.h"
#include "tests/fixtures/runner/builtins/ds_test_support.h"

namespace bw::ds_stack_queue_test {

using namespace ds_testing;

class DsSmall : public DsTest {};

// The two bare pops empty the stack after the first pop took 3, so the fourth pop is the one that
// runs on an empty stack and gives undefined.
TEST_F(DsSmall, StackPopsInReverseAndEmptyGivesNothing) {
  RValue s = Invoke(ds_stack_create, {}).value;
  Invoke(ds_stack_push, {s, Num(1), Num(2), Num(3)});
  EXPECT_EQ(Invoke(ds_stack_pop, {s}).value.real, 3);
  EXPECT_EQ(Invoke(ds_stack_top, {s}).value.real, 2);
  EXPECT_EQ(Invoke(ds_stack_size, {s}).value.real, 2);
  Invoke(ds_stack_pop, {s});
  Invoke(ds_stack_pop, {s});
  EXPECT_EQ(Invoke(ds_stack_pop, {s}).value.Kind(), KIND_UNDEFINED);
  Invoke(ds_stack_destroy, {s});
  // The handle is dead after the first destroy, so a second one must report the reference error.
  EXPECT_NE(Invoke(ds_stack_destroy, {s}).error.find("invalid reference to (ds_stack)"), std::string::npos);
}

TEST_F(DsSmall, QueueCompactsWhenDeadSlotsOutnumberTheLiveOnes) {
  const struct {
    // With 17 of 20 taken, 17 dead slots outnumber 3 live ones and the values move down to 0..3.
    // With 17 of 40, 23 are still live and the indices stay. With 21 of 40, 21 exceeds 19 and they
    // move again.
    int enqueued, dequeued, head, tail;
  } cases[] = {{20, 17, 0, 3}, {40, 17, 17, 40}, {40, 21, 0, 19}};
  for (const auto& c : cases) {
    CDS_Queue q;
    for (int i = 0; i < c.enqueued; ++i) {
      const RValue v = Num(i);
      q.Enqueue(&v);
    }
    RValue out;
    for (int i = 0; i < c.dequeued; ++i) ASSERT_TRUE(q.Dequeue(&out));
    EXPECT_EQ(q.HeadIndex(), c.head) << c.enqueued << "/" << c.dequeued;
    EXPECT_EQ(q.TailIndex(), c.tail);
    // The values are their own enqueue positions, so the head must equal the number dequeued
    // whether or not the slots moved.
    EXPECT_EQ(q.Head()->real, c.dequeued);
  }
}

TEST_F(DsSmall, AClearedQueueKeepsUndefinedSlots) {
  CDS_Queue fresh, used;
  const RValue v = Num(1);
  fresh.Enqueue(&v);
  used.Enqueue(&v);
  used.Enqueue(&v);
  used.Clear();
  used.Enqueue(&v);
  EXPECT_EQ(fresh.Capacity(), 16);
  EXPECT_EQ(used.Capacity(), 16);
  EXPECT_EQ(fresh.Slot(1)->Kind(), KIND_REAL);
  // Both queues hold one value here, yet their unused slots differ: a new slot is a real, one
  // emptied by Clear is undefined.
  EXPECT_EQ(used.Slot(1)->Kind(), KIND_UNDEFINED);
}

TEST_F(DsSmall, PriorityTiesGoToTheLowestPosition) {
  CDS_Priority p;
  const double priorities[] = {5, 9, 9, 1};
  for (int i = 0; i < 4; ++i) {
    const RValue v = Num(100 + i), pr = Num(priorities[i]);
    p.Add(&v, &pr);
  }
  EXPECT_EQ(p.FindMax()->real, 101);
  RValue out = Undef();
  p.DeleteMax(&out);
  EXPECT_EQ(out.real, 101);
  // Deletion doesn't keep insertion order: 100, 101, 102, 103 becomes 100, 103, 102.
  EXPECT_EQ(p.ValueAt(1)->real, 103);  // the last entry took its place
  p.DeleteMax(&out);
  EXPECT_EQ(out.real, 102);

  RValue q = Invoke(ds_priority_create, {}).value;
  // The two calls differ on an empty queue: deleting gives the real 0, finding gives undefined.
  EXPECT_EQ(Invoke(ds_priority_delete_max, {q}).value.real, 0);
  EXPECT_EQ(Invoke(ds_priority_delete_max, {q}).value.Kind(), KIND_REAL);
  EXPECT_EQ(Invoke(ds_priority_find_max, {q}).value.Kind(), KIND_UNDEFINED);
  Invoke(ds_priority_add, {q, Num(1), Num(3)});
  // Value 1 is now in twice, with priorities 3 and 4. Changing and deleting act on the first
  // match, so 3 becomes 7 and that entry goes, leaving 4.
  Invoke(ds_priority_add, {q, Num(1), Num(4)});
  Invoke(ds_priority_change_priority, {q, Num(1), Num(7)});
  EXPECT_EQ(Invoke(ds_priority_find_priority, {q, Num(1)}).value.real, 7);
  EXPECT_EQ(Invoke(ds_priority_find_priority, {q, Num(2)}).value.Kind(), KIND_UNDEFINED);
  Invoke(ds_priority_delete_value, {q, Num(1)});
  EXPECT_EQ(Invoke(ds_priority_find_priority, {q, Num(1)}).value.real, 4);
}

TEST_F(DsSmall, QueueBuiltinsGiveHeadTailAndDequeue) {
  RValue q = Invoke(ds_queue_create, {}).value;
  // One call enqueues several values in argument order.
  Invoke(ds_queue_enqueue, {q, Num(1), Num(2)});
  EXPECT_EQ(Invoke(ds_queue_head, {q}).value.real, 1);
  EXPECT_EQ(Invoke(ds_queue_tail, {q}).value.real, 2);
  EXPECT_EQ(Invoke(ds_queue_dequeue, {q}).value.real, 1);
  EXPECT_EQ(Invoke(ds_queue_size, {q}).value.real, 1);
}

}  // namespace bw::ds_stack_queue_test
