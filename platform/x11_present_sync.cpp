#include "platform/x11_present_sync.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <mutex>

#include "platform/lazy_library.h"

namespace bw::host {
namespace {

struct State {
  std::mutex mutex;
  unsigned long window = 0;
  // The display whose last put of the window is not yet known to be read, and that put's serial.
  void* owedOn = nullptr;
  unsigned long owedSerial = 0;
  X11PresentCalls calls{};
  bool faked = false;
  int64_t deferred = 0, waitsMade = 0, seenRead = 0;
};

State& S() {
  static State s;
  return s;
}

// The put of the window this thread made last, when its next call is the sync that follows it.
thread_local void* t_putOn = nullptr;

// The X libraries' own calls. The window's video driver has them loaded already; this only finds
// the calls in them.
const X11PresentCalls& LibraryCalls() {
  static const X11PresentCalls calls = [] {
    static LazyLibrary xlib("libX11.so.6"), xext("libXext.so.6");
    X11PresentCalls c{};
    c.put = reinterpret_cast<decltype(c.put)>(xext.Find("XShmPutImage", nullptr));
    c.sync = reinterpret_cast<decltype(c.sync)>(xlib.Find("XSync", nullptr));
    c.flush = reinterpret_cast<decltype(c.flush)>(xlib.Find("XFlush", nullptr));
    c.nextRequest = reinterpret_cast<decltype(c.nextRequest)>(xlib.Find("XNextRequest", nullptr));
    c.lastKnownProcessed =
        reinterpret_cast<decltype(c.lastKnownProcessed)>(xlib.Find("XLastKnownRequestProcessed", nullptr));
    c.eventsQueued = reinterpret_cast<decltype(c.eventsQueued)>(xlib.Find("XEventsQueued", nullptr));
    return c;
  }();
  return calls;
}

const X11PresentCalls& Calls() {
  State& s = S();
  return s.faked ? s.calls : LibraryCalls();
}

bool CanDefer(const X11PresentCalls& c) {
  return c.sync != nullptr && c.flush != nullptr && c.nextRequest != nullptr && c.lastKnownProcessed != nullptr;
}

}  // namespace

void X11PresentSync_Watch(unsigned long window) {
  X11PresentSync_Settle(nullptr);
  std::lock_guard<std::mutex> lock(S().mutex);
  S().window = window;
}

void X11PresentSync_Settle(void* display) {
  State& s = S();
  std::unique_lock<std::mutex> lock(s.mutex);
  void* on = s.owedOn;
  if (on == nullptr || (display != nullptr && display != on)) return;
  const unsigned long serial = s.owedSerial;
  const X11PresentCalls& c = Calls();
  // Serials only grow (the library keeps them 64 bits wide): an answer to this request or a later
  // one means the server is past the put.
  if (c.lastKnownProcessed(on) >= serial) {
    s.owedOn = nullptr;
    return;
  }
  // The put's completion may be on the connection already: read what is there, without waiting
  // for more. Its serial is the put's, so the library then knows the server is past it.
  if (c.eventsQueued != nullptr) {
    lock.unlock();
    c.eventsQueued(on, QueuedAfterReading);
    lock.lock();
    if (s.owedOn == nullptr) return;  // settled meanwhile
    if (c.lastKnownProcessed(on) >= serial) {
      ++s.seenRead;
      if (s.owedOn == on && s.owedSerial == serial) s.owedOn = nullptr;
      return;
    }
  }
  ++s.waitsMade;
  lock.unlock();
  c.sync(on, False);
  lock.lock();
  // A put sent while this waited is owed still.
  if (s.owedOn == on && s.owedSerial == serial) s.owedOn = nullptr;
}

void X11PresentSync_SetCalls(const X11PresentCalls* calls) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.faked = calls != nullptr;
  s.calls = calls != nullptr ? *calls : X11PresentCalls{};
  s.owedOn = nullptr;
}

int64_t X11PresentSync_Deferred() { return S().deferred; }
int64_t X11PresentSync_WaitsMade() { return S().waitsMade; }
int64_t X11PresentSync_SeenRead() { return S().seenRead; }

}  // namespace bw::host

// The process's definitions of the X library's shared-memory put and sync, which the GL driver's
// GLX library binds to.
extern "C" __attribute__((visibility("default"))) Bool XShmPutImage(Display* display, Drawable drawable, GC gc,
                                                                    XImage* image, int srcX, int srcY, int dstX,
                                                                    int dstY, unsigned int width, unsigned int height,
                                                                    Bool sendEvent) {
  namespace d = bw::host;
  const d::X11PresentCalls& c = d::Calls();
  d::t_putOn = nullptr;
  // Without the library there is no display either: a status of failure.
  if (c.put == nullptr) return False;
  bool watched = false;
  {
    std::lock_guard<std::mutex> lock(d::S().mutex);
    watched = drawable != 0 && drawable == d::S().window;
  }
  // A present of the window whose wait may be owed asks the server to say when it has read the
  // pixels; a caller that asked for that itself reads its own event and waits as it chooses.
  const bool deferrable = watched && !sendEvent;
  const bool askRead = deferrable && c.eventsQueued != nullptr;
  const int status =
      c.put(display, drawable, gc, image, srcX, srcY, dstX, dstY, width, height, askRead ? True : sendEvent);
  if (status != 0 && deferrable) d::t_putOn = display;
  return status;
}

extern "C" __attribute__((visibility("default"))) int XSync(Display* display, Bool discard) {
  namespace d = bw::host;
  d::State& s = d::S();
  const d::X11PresentCalls& c = d::Calls();
  void* const putOn = d::t_putOn;
  d::t_putOn = nullptr;
  if (c.sync == nullptr) return 0;
  if (putOn != nullptr && putOn == display && !discard && d::CanDefer(c)) {
    // The put is sent now; the server reads the pixels while the game goes on.
    const unsigned long serial = c.nextRequest(display) - 1;
    c.flush(display);
    // A put owed on another display is waited for first: one owed wait at a time.
    void* owedElsewhere = nullptr;
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      if (s.owedOn != display) owedElsewhere = s.owedOn;
    }
    if (owedElsewhere != nullptr) bw::host::X11PresentSync_Settle(owedElsewhere);
    std::lock_guard<std::mutex> lock(s.mutex);
    s.owedOn = display;
    s.owedSerial = serial;
    ++s.deferred;
    return 1;
  }
  // Any other sync waits for everything sent before it, an owed put with it.
  unsigned long before = 0;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.owedOn == display && c.nextRequest != nullptr) before = c.nextRequest(display);
  }
  const int result = c.sync(display, discard);
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.owedOn == display && before != 0 && s.owedSerial < before) s.owedOn = nullptr;
  return result;
}
