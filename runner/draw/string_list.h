#pragma once
// A text cut into lines: the decoded code points of the whole text in one owned buffer, and a
// chain of line nodes that point into it. Line breaking writes a 0 at the end of each line, so
// every node's text is a 0-terminated run inside the buffer.

#include <cstdint>

struct TextLine {
  TextLine* next = nullptr;
  uint32_t* text = nullptr;  // into the list's buffer
  float xOffset = 0.0f;
  float yOffset = 0.0f;
  float extraSpaceWidth = 0.0f;  // added at each space when a line is stretched to its frame
  float width = 0.0f;
  bool endsParagraph = false;
  int32_t wordCount = 0;
};

class TStringList {
 public:
  TStringList() = default;
  ~TStringList() { Clear(); }
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;

  // Frees every node and the buffer.
  void Clear();
  // Decodes the UTF-8 text (null reads as empty) into the owned buffer, 0-terminated; returns
  // the number of code points before the terminator.
  int32_t Decode(const char* text);
  // Appends a node for the text starting at `text` (inside the buffer) and returns it.
  TextLine* Append(uint32_t* text);

  TextLine* first = nullptr;
  TextLine* last = nullptr;
  int32_t count = 0;
  uint32_t* buffer = nullptr;  // owned
  int32_t length = 0;          // code points before the buffer's terminator
};
