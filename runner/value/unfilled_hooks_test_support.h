#pragma once
// Test support: runs each test with the runtime hook table as a process that fills none of it sees
// it, then puts the program's table back.

#include <gtest/gtest.h>

#include "runner/value/runtime_hooks.h"

namespace bw::testing_hooks {

class UnfilledRuntimeHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Runtime_Hooks();
    Runtime_Hooks() = RuntimeHooks{};
  }
  void TearDown() override { Runtime_Hooks() = saved_; }
  RuntimeHooks saved_;
};

}  // namespace bw::testing_hooks
