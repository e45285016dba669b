#pragma once
// The process asked to end from outside: SIGTERM, SIGINT and SIGHUP. The main loop takes the request at
// its next pass and ends the game as its own quit does, with nothing saved on the way. Where the
// main loop cannot take it, the process ends without its teardown, which writes nothing either:
// at once while a modal message box holds the main thread (the box's own loop never returns to
// the game), else once a bounded grace has passed (the game stuck in a loop or a wait).

namespace bw {

// The grace the main loop has to end the game after a signal, in milliseconds.
constexpr int kEndSignalGraceMs = 5000;

// Installs the handlers and the thread that keeps the grace, once per process. Called before the
// windowing library starts, which then leaves the signals to them.
void EndSignals_Install();

// The signal that asked the process to end, 0 while none has.
int EndSignals_Requested();

// Held while the main thread waits in a modal box: a signal then ends the process at once, as
// does one that came just before the wait. A process forked meanwhile (the box's own) ends when
// the game's process ends, however it ends.
class EndSignals_ModalWait {
 public:
  EndSignals_ModalWait();
  ~EndSignals_ModalWait();
  EndSignals_ModalWait(const EndSignals_ModalWait&) = delete;
  EndSignals_ModalWait& operator=(const EndSignals_ModalWait&) = delete;
};

}  // namespace bw
