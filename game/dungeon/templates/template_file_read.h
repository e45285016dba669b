#pragma once
// How the two template loaders read their file (the floor plans data_d, the room templates
// data_r): the whole file through a buffer, as text, parsed as JSON. A file that cannot be read,
// an empty one, or one whose text does not parse gives one fault naming the file and why, which
// the loader reports through the game's error log like the faults its own check finds in a file
// that parses.

#include <string>

#include "game/core/routine.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::game::templates {

struct TemplateFile {
  Value parsed;
  std::string fault;  // empty when the file was read and parsed
};

// The built-ins the read calls, named once by each loader's own declarations.
struct TemplateFileCalls {
  FunctionName& bufferLoad;
  FunctionName& bufferGetSize;
  FunctionName& bufferRead;
  FunctionName& bufferDelete;
  FunctionName& jsonParse;
  FunctionName& directoryExists;
  FunctionName& fileAttributes;
  FunctionName& variableStructGet;
  FunctionName& string;
};

// path: the file as the game names it ("data\data_d"); name: how faults name it ("data_d").
inline TemplateFile ReadTemplateFile(RoutineFrame& f, const TemplateFileCalls& calls, const char* path,
                                     const char* name) {
  constexpr int kBufferString = 11;
  constexpr int kRegularFile = 32;  // the attribute every regular file has
  TemplateFile file;
  const Value buffer = f.Call(calls.bufferLoad, path);
  if (buffer == -1) {
    const char* why = f.Call(calls.directoryExists, path).Truthy() ? "a folder stands in its place"
                      : f.Call(calls.fileAttributes, path, kRegularFile) == 0
                          ? "it is missing or not a regular file"
                          : "it cannot be opened for reading";
    file.fault = std::string(name) + ": the file cannot be read: " + why;
    return file;
  }
  // A buffer of no bytes holds no text to read.
  if (f.Call(calls.bufferGetSize, buffer) == 0) {
    f.Call(calls.bufferDelete, buffer);
    file.fault = std::string(name) + ": the file is empty";
    return file;
  }
  const Value text = f.Call(calls.bufferRead, buffer, kBufferString);
  f.Call(calls.bufferDelete, buffer);
  try {
    file.parsed = f.Call(calls.jsonParse, text);
  } catch (const VxBWSException& e) {
    const Value thrown(e.Value());
    const Value message = thrown.Kind() == KIND_OBJECT ? f.Call(calls.variableStructGet, thrown, "message") : thrown;
    file.fault = std::string(name) + ": the file does not parse: " + f.Call(calls.string, message).Text();
  }
  return file;
}

}  // namespace bw::game::templates
