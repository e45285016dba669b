#pragma once
// State lines for test runs ("-statelines LIST"): after every step, one line on standard output,
//   state STEP ITEM=VALUE ITEM=VALUE ...
// with the values LIST names, so that a program driving the game by its input frames can see
// where the game is. Every value is read the way the debugger reads one: no variable, member or
// instance is made, no script or getter of the game runs, nothing is written.
//
// LIST is a comma-separated list of items; "@FILE" stands for the list that FILE holds (a list
// longer than the 4095 characters a command-line token keeps):
//   room                 the current room's index
//   gui                  the GUI layer's width and height, joined by ':' (what the game's
//                        display_get_gui_width and display_get_gui_height answer)
//   global.NAME.MEMBER   a global variable, then members of the structs it holds
//   OBJECT.NAME.MEMBER   a variable of the first live instance of the object (or of a child)
//   #OBJECT              the number of live instances of the object and its children
//   OBJECT[NAME|NAME]    every live instance of the object and its children: the named
//                        variables of each, joined by ':', the instances joined by '/'
// A name in a path may be followed by array indexes, "Bags[0]", or by "[*]" for every element,
// "Bags[*].Slots[*].ItemClass", the values joined by '/'. Values print as numbers (the
// shortest text that reads back the same), strings in double quotes, "undefined", an array as
// "array(LENGTH)", a struct as "struct", a reference to an asset or an instance as its index; a
// path that finds nothing prints "none".

#include <memory>
#include <string>
#include <vector>

namespace bw {

// A list's items read once for the lines of many steps: each item is split into its path and
// names when the reader is made, and the variable id and object index each name was found at are
// kept and taken again while the tables still give that answer (a name not found yet is looked
// for again on every line, since code may bring it in later). An item the list names again is
// read once a line: its later places show the value its first one read.
class StateLineReader {
 public:
  explicit StateLineReader(const std::string& list);
  ~StateLineReader();
  StateLineReader(const StateLineReader&) = delete;
  StateLineReader& operator=(const StateLineReader&) = delete;
  // The line's items as Main_StateLinesFormat gives them, appended to *out.
  void AppendLine(std::string* out);

  struct Item;

 private:
  std::vector<Item> items_;
  // For each place of the list: the item read there, and where its value lies in the line.
  std::vector<size_t> itemAt_;
  std::vector<std::pair<size_t, size_t>> valueAt_;
};

// The lines of one step with the items of `list`, without the "state STEP " head: for tests of the
// reader; an empty list gives an empty text.
std::string Main_StateLinesFormat(const std::string& list);
// The list a "-statelines" value names: the value itself, or with "@FILE" the text of FILE
// without its line ends; false with the reason when FILE cannot be read.
bool Main_StateLinesSpec(const std::string& value, std::string* spec, std::string* error);
// Prints the step's line when "-statelines" was given.
void Main_StateLinesPrintStep();

}  // namespace bw
