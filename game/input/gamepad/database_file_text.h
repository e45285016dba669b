#pragma once
// How the three controller-database loaders read their file: the whole file through a buffer, as
// text up to the first zero byte. A file that cannot be loaded, and a file of zero bytes, never
// reach the buffer's read: the loaders skip the one and read the other as empty. And which of the
// file's texts can key the loaders' dictionaries.

#include "game/core/routine.h"

namespace bw::game::gamepad {

struct DatabaseFile {
  bool loaded = false;
  Value text = Value("");
};

// skipByteOrderMark: a file of 4 bytes or more that starts with the UTF-8 mark is read after it.
inline DatabaseFile ReadDatabaseFile(RoutineFrame& f, FunctionName& bufferLoad, FunctionName& bufferGetSize,
                                     FunctionName& bufferPeek, FunctionName& bufferSeek, FunctionName& bufferRead,
                                     FunctionName& bufferDelete, const Value& path, bool skipByteOrderMark) {
  DatabaseFile file;
  const Value buffer = f.Call(bufferLoad, path);
  if (buffer < Value(0)) return file;
  file.loaded = true;
  const Value size = f.Call(bufferGetSize, buffer);
  if (size > Value(0)) {
    if (skipByteOrderMark && size >= Value(4)) {
      const int64_t head = static_cast<int64_t>(f.Call(bufferPeek, buffer, 0, 5).Real());
      if ((head & 0xFFFFFF) == 0xBFBBEF) f.Call(bufferSeek, buffer, 0, 3);
    }
    file.text = f.Call(bufferRead, buffer, 13);
  }
  f.Call(bufferDelete, buffer);
  return file;
}

// Whether a text can name a struct member: names that begin with "@@" are the runtime's own and
// refused, so a database entry keyed by one is skipped.
inline bool StorableKey(const Value& key) {
  const char* t = key.Text();
  return t != nullptr && t[0] != '\0' && !(t[0] == '@' && t[1] == '@');
}

}  // namespace bw::game::gamepad
