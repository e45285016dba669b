#pragma once
// The runner's three consoles: the main console (game flow, "ERROR!!! :: " lines), the error
// console (start-up failures, thread-safety and crash lines) and the start-up log, which
// discards its lines unless "-debugoutput" was given.

struct tagIConsole {
  virtual ~tagIConsole() = default;
  virtual bool IsAvailable() = 0;
  virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

// Formats and writes to standard output (CR-LF and LF-CR folded into LF) and, when the matching
// option named one, appends the unchanged text to a file. The main console writes to standard
// output only its error reports ("ERROR...", "FATAL ERROR...") unless "-verbose" was given: a
// player's console is kept to what the player can act on. The error console always writes.
class TConsole : public tagIConsole {
 public:
  explicit TConsole(bool errorFile) : errorFile_(errorFile) {}
  bool IsAvailable() override { return true; }
  void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));

 private:
  bool errorFile_;  // the "-debugoutput" file, else the "-output" file
};

// A console that takes every line and writes nothing (the start-up log without "-debugoutput").
class DummyConsole : public tagIConsole {
 public:
  ~DummyConsole() override = default;
  bool IsAvailable() override { return true; }
  void Output(const char*, ...) override {}
};

namespace bw {

tagIConsole* Base_ConsoleMain();
tagIConsole* Base_ConsoleError();
tagIConsole* Base_ConsoleStartupLog();
// The start-up log writes like the main console once "-debugoutput" has been given.
void Base_ConsoleUpdateStartupLog();

// A receiver of every line a TConsole writes (the debug overlay's log window); null for none.
using ConsoleHostCallback = void (*)(const char* text);
void Base_ConsoleSetHostCallback(ConsoleHostCallback callback);

// The debug console's writer (the runtime's debugConsoleWrite hook): standard error, for error
// reports always and for the rest with "-verbose" only, as the main console.
void Base_ConsoleWriteDebug(const char* text);

// Standard output with the console's line-ending folding.
void Base_ConsoleWriteFolded(const char* text);

}  // namespace bw
