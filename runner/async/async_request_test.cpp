/*
 * Checks how request records are inserted, walked, reported and destroyed. The callbacks write a
 * line to g_log for each step, so a test compares the exact order of events, cleanups and per-pass
 * calls with an expected list. Leaks are found by counting the live maps against the number taken
 * in SetUp. Records are made directly with the state a test needs, without any transfer behind
 * them.
 */
#include "runner/async/async_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/io/buffer_table.h"
#include "runner/ds/ds_access.h"

namespace bw {
namespace {

std::vector<std::string> g_log;

// Maps alive in the data-structure table (its slots are reused first-free, so the low indexes
// cover every map these tests make).
int32_t LiveMaps() {
  int32_t n = 0;
  for (int32_t i = 0; i < 4096; ++i) n += ds_access::MapExists(i) ? 1 : 0;
  return n;
}

// Also checks that the load map is -1 on entry, so nothing leaks over from the previous event. The
// new map is left for the pass to destroy.
int32_t LogProcess(HTTP_REQ_CONTEXT* record, void*, int32_t* asyncLoad) {
  EXPECT_EQ(*asyncLoad, -1);
  g_log.push_back(std::string("event ") + record->m_pName);
  *asyncLoad = ds_access::MapFromTriples(1, "id", double(record->m_Id), nullptr);
  return 63;
}

void LogPerPass(HTTP_REQ_CONTEXT* record) { g_log.push_back(std::string("pass ") + record->m_pName); }

void LogCleanup(HTTP_REQ_CONTEXT* record) { g_log.push_back(std::string("cleanup ") + record->m_pName); }

class AsyncRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    // Drops whatever the list held without deleting it, so each test starts from an empty list.
    AsyncRequestList = nullptr;
    // Maps left by earlier tests are part of this base and do not disturb the comparisons.
    baseMaps_ = LiveMaps();
  }
  void TearDown() override {
    while (AsyncRequestList) {
      HTTP_REQ_CONTEXT* r = AsyncRequestList;
      // The head moves on before the delete, because the destructor does not unlink. Cleanup
      // callbacks are not run here.
      AsyncRequestList = r->m_pNext;
      delete r;
    }
  }
  // The record belongs to the list; a test may use the pointer only until a pass reports it.
  HTTP_REQ_CONTEXT* Make(const char* name, bool append, int32_t state) {
    auto* r = new HTTP_REQ_CONTEXT(name, 0, LogProcess, LogCleanup, nullptr, append);
    r->m_State = state;
    return r;
  }
  int32_t baseMaps_ = 0;
};

TEST_F(AsyncRequests, RecordFieldsAndInsertionOrder) {
  auto* a = new HTTP_REQ_CONTEXT("http://a", 16, nullptr, nullptr, nullptr, false);
  auto* b = new HTTP_REQ_CONTEXT(nullptr, 0, nullptr, nullptr, nullptr, false);
  auto* c = new HTTP_REQ_CONTEXT("tail", 0, nullptr, nullptr, nullptr, true);
  // "a" and then "b" go to the head and "c" to the tail, which gives b, a, c.
  EXPECT_EQ(AsyncRequestList, b);
  EXPECT_EQ(b->m_pNext, a);
  EXPECT_EQ(a->m_pNext, c);
  EXPECT_EQ(b->m_Id, a->m_Id + 1);
  EXPECT_STREQ(a->m_pName, "http://a");
  EXPECT_EQ(a->m_pData[15], 0xFF);
  EXPECT_EQ(a->m_Capacity, 16);
  EXPECT_EQ(b->m_pData, nullptr);
  EXPECT_EQ(a->m_State.load(), ASYNC_CREATED);
  EXPECT_EQ(a->m_HttpStatus, 200);
  EXPECT_EQ(a->m_ContentLength, -1);
  EXPECT_EQ(LiveMaps(), baseMaps_ + 3);  // one headers map each
}

TEST_F(AsyncRequests, FinishedRecordsFireInListOrderAndPostedEventsLast) {
  // After the four calls the list reads running, head, posted1, posted2. The running record is
  // stepped over, so the first event comes from "head" although "posted1" was made earlier.
  Make("posted1", true, ASYNC_FINISHED);
  Make("head", false, ASYNC_FINISHED);
  Make("running", false, ASYNC_CREATED);
  Make("posted2", true, ASYNC_FINISHED);
  Async_ProcessRequests();
  const std::vector<std::string> want = {"event head", "cleanup head", "event posted1", "cleanup posted1",
                                         "event posted2", "cleanup posted2"};
  EXPECT_EQ(g_log, want);
  ASSERT_NE(AsyncRequestList, nullptr);
  EXPECT_STREQ(AsyncRequestList->m_pName, "running");
  EXPECT_EQ(AsyncRequestList->m_pNext, nullptr);
  EXPECT_EQ(bw::Async_GetLoadMap(), -1);
  EXPECT_EQ(LiveMaps(), baseMaps_ + 1);  // only the running record's headers
}

TEST_F(AsyncRequests, WalkRestartsAfterEveryFinishedRecord) {
  Make("done", false, ASYNC_FINISHED);
  HTTP_REQ_CONTEXT* body = Make("body", false, ASYNC_HEADERS_READ);  // before "done"
  // Progress events do not call LogProcess, so this callback is what makes each visit to "body"
  // visible in the log.
  body->m_PerPass = LogPerPass;
  body->m_ContentLength = 100;
  Async_ProcessRequests();
  // "body" is visited (and raises its progress event) before and after "done" is reported.
  const std::vector<std::string> want = {"pass body", "event done", "cleanup done", "pass body"};
  EXPECT_EQ(g_log, want);
  body->m_Active = 0;
  g_log.clear();
  Async_ProcessRequests();
  EXPECT_TRUE(g_log.empty());  // inactive records are passed over
}

int32_t PostFromEvent(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad) {
  LogProcess(record, userData, asyncLoad);
  // The outer record is already unlinked at this point, so the list is empty and the inner record
  // becomes its head even with append set.
  auto* inner = new HTTP_REQ_CONTEXT("inner", 0, LogProcess, nullptr, nullptr, true);
  inner->m_State = ASYNC_FINISHED;
  return 75;
}

TEST_F(AsyncRequests, EventPostedDuringAnEventFiresInTheSamePass) {
  auto* outer = new HTTP_REQ_CONTEXT("outer", 0, PostFromEvent, nullptr, nullptr, true);
  outer->m_State = ASYNC_FINISHED;
  Async_ProcessRequests();
  const std::vector<std::string> want = {"event outer", "event inner"};
  EXPECT_EQ(g_log, want);
  // Both records are gone after a single pass: the restart from the head found the inner one.
  EXPECT_EQ(AsyncRequestList, nullptr);
}

TEST_F(AsyncRequests, PostedEventsFreeTheirMapAndAttachedBuffer) {
  const int32_t buffer = Buffer_Create(8, 0, 1);
  ASSERT_NE(Buffer_Get(buffer), nullptr);
  const int32_t map = ds_access::MapFromTriples(2, "type", 3.0, nullptr, "ip", 0.0, "127.0.0.1");
  Async_PostEventWithBuffer(map, buffer, 68);
  // Subtype 99 lies outside the raised range, which shows that cleanup does not depend on an event
  // being raised.
  Async_PostEvent(ds_access::MapFromTriples(0), 99);  // no instance hears 99; its map still goes
  EXPECT_EQ(AsyncRequestList->m_State.load(), ASYNC_FINISHED);
  Async_ProcessRequests();
  EXPECT_EQ(Buffer_Get(buffer), nullptr);
  // Covers four maps: the two posted ones and the response header map of each record.
  EXPECT_EQ(LiveMaps(), baseMaps_);
  EXPECT_EQ(AsyncRequestList, nullptr);
}

TEST(AsyncSubtypes, RaisedSet) {
  const struct {
    int32_t subtype;
    // The cases sit on both sides of each edge: 59/60, 65/66, 75/76, 79/80 and 80/81.
    bool raised;
  } cases[] = {{59, false}, {60, true}, {62, true}, {65, false}, {66, true}, {75, true},
               {76, false}, {79, false}, {80, true}, {81, false}};
  for (auto c : cases) EXPECT_EQ(bw::Async_SubtypeRaised(c.subtype), c.raised) << c.subtype;
}

}  // namespace
}  // namespace bw
