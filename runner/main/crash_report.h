#pragma once
// Crash reports: on a fatal signal the runner writes a text report with a backtrace into the
// "-minidumpdir" folder (else the save area), named by a fresh UUID and ending in ".dmp".

#include <string>

namespace bw {

// Installs the handlers for the fatal signals; the report's path is fixed at installation.
void Main_CrashReportInstall();
// The file a crash would be written to ("%s%s.dmp" when the folder ends in a separator, else
// "%s/%s.dmp").
std::string Main_CrashReportPathFor(const std::string& folder, const std::string& uuid);
std::string Main_UuidNewText();

// Prints "Error type %d at %s line %d in %s" and ends the process with code 1.
[[noreturn]] void RuntimeCheck_Fail(int type, const char* file, int line, const char* module);
}  // namespace bw
