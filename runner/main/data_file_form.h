#pragma once
// The first look at a game data file, before anything in it is read: the file as a whole must be
// one FORM whose header gives its size exactly and which holds chunks. A file that is empty, cut
// short, longer than its header says, or no game data file at all is refused at once, in a
// sentence that names the file and what is wrong with it, and the launch ends with exit code 1:
// none of its scripts runs.

#include <cstdint>
#include <string>

namespace bw {

// What is wrong with the file as a whole, worded to follow its name ("is empty", "is cut short:
// ..."); empty when its size is the one its FORM header gives and the FORM holds chunks.
std::string Main_DataFileFault(const uint8_t* image, uint32_t size);

// The sentence a refused file is named in: "The game data file PATH <fault>."
std::string Main_DataFileRefusal(const std::string& path, const std::string& fault);

// Says the refusal on the error console, and in a box when one can be shown (not headless, a
// display to show it on), and waits for the box to be closed.
void Main_RefuseDataFile(const std::string& sentence);

}  // namespace bw
