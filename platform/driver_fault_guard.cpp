#include "platform/driver_fault_guard.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace bw::driver_fault_guard_detail {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

const char* g_message = nullptr;
struct sigaction g_previous[kSignalCount];
// The handler runs on a stack of its own: the fault may be the main stack running out.
alignas(16) char g_stack[64 * 1024];
stack_t g_previousStack;

void Write(const char* text) {
  ssize_t r = write(1, text, std::strlen(text));
  (void)r;
}

void OnFault(int signal) {
  // Only async-signal-safe calls from here on.
  char number[4] = {static_cast<char>('0' + signal / 10 % 10), static_cast<char>('0' + signal % 10), 0, 0};
  Write(g_message != nullptr ? g_message : "The graphics driver failed");
  Write(": the graphics driver stopped with signal ");
  Write(signal >= 10 ? number : number + 1);
  Write(" (out of memory?)\n");
  _exit(1);
}

}  // namespace bw::driver_fault_guard_detail

namespace bw {

namespace dfg = driver_fault_guard_detail;

DriverFaultGuard::DriverFaultGuard(const char* message) {
  dfg::g_message = message;
  stack_t stack{};
  stack.ss_sp = dfg::g_stack;
  stack.ss_size = sizeof dfg::g_stack;
  sigaltstack(&stack, &dfg::g_previousStack);
  struct sigaction action {};
  action.sa_handler = &dfg::OnFault;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < dfg::kSignalCount; ++i) sigaction(dfg::kSignals[i], &action, &dfg::g_previous[i]);
}

DriverFaultGuard::~DriverFaultGuard() {
  for (int i = 0; i < dfg::kSignalCount; ++i) sigaction(dfg::kSignals[i], &dfg::g_previous[i], nullptr);
  sigaltstack(&dfg::g_previousStack, nullptr);
  dfg::g_message = nullptr;
}

}  // namespace bw
