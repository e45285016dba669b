/*
 * Turns a fatal fault during a guard's life into a message on standard output and exit code 1. The
 * constructor saves the previous signal handlers and alternate stack, and the destructor restores
 * them from the same file-level storage, which has room for one guard.
 */
#include "platform/driver_fault_guard.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace bw {
namespace {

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
  // Signal 11 prints as "11"; signal 8 is stored as "08", and starting one character later drops
  // the zero.
  Write(signal >= 10 ? number : number + 1);
  Write(" (out of memory?)\n");
  _exit(1);
}

}  // namespace

DriverFaultGuard::DriverFaultGuard(const char* message) {
  g_message = message;
  stack_t stack{};
  stack.ss_sp = g_stack;
  stack.ss_size = sizeof g_stack;
  // Set before the handlers that ask for it through SA_ONSTACK; the destructor goes the other way
  // round, handlers first.
  sigaltstack(&stack, &g_previousStack);
  struct sigaction action {};
  action.sa_handler = &OnFault;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &action, &g_previous[i]);
}

DriverFaultGuard::~DriverFaultGuard() {
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
  sigaltstack(&g_previousStack, nullptr);
  g_message = nullptr;
}

}  // namespace bw
