#pragma once
// The runner's own start-up ini: "options.ini" beside the game data file. The loader finds it,
// it becomes the runner's start-up ini, and its settings are applied before the graphics start:
// the runner settings of section "Windows" and the start-up settings of section "DEFAULT".

#include <string>

class IniFile;

namespace bw {

// When the file at path exists it replaces the start-up ini ("INIFile %s Exists, loading....\n"
// on the main console); then the start-up ini is applied. Without a file there the previous
// start-up ini, if any, stays and is applied again.
void Main_GameDataUseOptionsIni(const std::string& path);
// The start-up ini; null until an options.ini has been found.
IniFile* Main_OptionsIniCurrent();

// Before the graphics start (nothing for null): every section with a "PreGraphicsInitFile" key,
// in section order, has its library's "PreGraphicsInitialisation" called with the section's
// "PreGraphicsInitArg"; then the runner settings, each skipped when its command-line option was
// given: "VertexBufferMethod" ("-multivb", "-novb"), "AlternateSyncMethod" ("-manualvsync") and
// "SleepMargin" ("-sleepmargin"), all in section "Windows" and read as decimal integers.
void Options_ApplyPreGraphicsIni(IniFile* ini);
}  // namespace bw
