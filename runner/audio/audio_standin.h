#pragma once
// Stand-in until runner/audio builds the sound table and the audio engine: sound names that the
// owner (or a test) fills, whether the audio system is initialised (sound names are only
// searched then), the engine's start (then the input's) when the game is prepared, and the
// engine's report and shutdown, which do nothing yet.

namespace bw {
class AssetNameTable;
AssetNameTable& Sound_Names();
bool Audio_IsInitialised();
void Audio_SetInitialised(bool on);
// When the game is prepared: Audio_Init then Input_Init.
void Prepare_AudioAndInput();
}  // namespace bw

void Audio_Quit();
// After the game starts: tells the game whether the audio engine could start.
void Audio_ReportEngineStatus();
