/*
 * Ends the process with a message on standard error and exit code 1 when a std::bad_alloc goes
 * uncaught, whichever thread threw it; the terminate handler rethrows the pending exception to
 * learn its type.
 */
#include "runner/main/out_of_memory_exit.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <new>

namespace bw {
namespace {

std::terminate_handler g_previous = nullptr;
bool g_outOfMemoryExitInstalled = false;

[[noreturn]] void Terminate() {
  // Null when std::terminate was reached without an exception, as when a joinable std::thread is
  // destroyed.
  if (const std::exception_ptr pending = std::current_exception()) {
    try {
      std::rethrow_exception(pending);
    } catch (const std::bad_alloc&) {
      // Written without the consoles, which may need memory themselves.
      static const char kText[] = "Unable to run the game: out of memory\n";
      [[maybe_unused]] const ssize_t written = write(2, kText, sizeof kText - 1);
      // Skips destructors and atexit handlers, which could need memory or meet threads still
      // running.
      std::_Exit(1);
    } catch (...) {
    }
  }
  if (g_previous != nullptr) g_previous();
  // Reached without a previous handler, or if that one returns; a terminate handler must not
  // return.
  std::abort();
}

}  // namespace

void Main_OutOfMemoryInstallExit() {
  // A second installation would save Terminate as its own previous handler, and it would then call
  // itself without end.
  if (g_outOfMemoryExitInstalled) return;
  g_outOfMemoryExitInstalled = true;
  g_previous = std::set_terminate(&Terminate);
}

}  // namespace bw
