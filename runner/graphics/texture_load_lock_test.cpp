#include "runner/graphics/texture_load_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runner/graphics/texture_load_manager.h"

namespace {

// Whether another thread can take the manager's lock right now (it blocks until it can; the
// answer is read after a short wait).
bool TakenByAnotherThreadWithin(TextureLoadManager* manager, std::thread* worker,
                                std::atomic<bool>* taken) {
  *worker = std::thread([manager, taken] {
    manager->lock.Lock();
    taken->store(true);
    manager->lock.Unlock();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  return taken->load();
}

TEST(TextureLoadLock, TheGuardHoldsTheManagersLockUntilReleased) {
  TextureLoadManager manager;
  std::atomic<bool> taken{false};
  std::thread worker;
  {
    TextureLoadLockGuard guard(&manager);
    EXPECT_EQ(guard.manager, &manager);
    EXPECT_FALSE(TakenByAnotherThreadWithin(&manager, &worker, &taken)) << "held";
    bw::LockGuard_Release(&guard);
    EXPECT_EQ(guard.manager, nullptr);
    worker.join();
    EXPECT_TRUE(taken.load()) << "released";
    bw::LockGuard_Release(&guard);  // a second release does nothing
  }  // nor does the end of the scope unlock again
  taken = false;
  {
    TextureLoadLockGuard guard(&manager);
    EXPECT_FALSE(TakenByAnotherThreadWithin(&manager, &worker, &taken));
  }  // the end of the scope releases
  worker.join();
  EXPECT_TRUE(taken.load());

  TextureLoadLockGuard none(nullptr);
  bw::LockGuard_Release(&none);
  EXPECT_EQ(none.manager, nullptr);
}

}  // namespace
