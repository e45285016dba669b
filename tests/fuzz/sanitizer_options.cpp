// The sanitizer's options for every fuzz target, linked into each of them.
//
// A fuzz target keeps what the game loads for the whole run (the data file's assets, fonts, paths,
// literal strings, variable names, element pools), and the process's exit-time teardown drops some
// of the tables that hold them before the sanitizer's exit check reads the heap: that check would
// report the run's own data as lost on every run. The check that finds a reader's leaks is
// libFuzzer's after each input (-detect_leaks, on by default), which this leaves on: only the
// check at exit is off.
extern "C" const char* __asan_default_options() { return "leak_check_at_exit=0"; }
