#include "runner/main/out_of_memory_exit.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <new>

namespace bw::out_of_memory_exit_detail {

std::terminate_handler g_previous = nullptr;
bool g_installed = false;

[[noreturn]] void Terminate() {
  if (const std::exception_ptr pending = std::current_exception()) {
    try {
      std::rethrow_exception(pending);
    } catch (const std::bad_alloc&) {
      // Written without the consoles, which may need memory themselves.
      static const char kText[] = "Unable to run the game: out of memory\n";
      [[maybe_unused]] const ssize_t written = write(2, kText, sizeof kText - 1);
      std::_Exit(1);
    } catch (...) {
    }
  }
  if (g_previous != nullptr) g_previous();
  std::abort();
}

}  // namespace bw::out_of_memory_exit_detail

namespace bw {

void Main_OutOfMemoryInstallExit() {
  namespace d = out_of_memory_exit_detail;
  if (d::g_installed) return;
  d::g_installed = true;
  d::g_previous = std::set_terminate(&d::Terminate);
}

}  // namespace bw
