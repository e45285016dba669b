// The shared text scripts: shuffling the characters of a text, splitting at a separator into an
// array or at commas into a list, joining an array with commas, and word-wrapping a text to a
// pixel width. Positions are 1-based and count characters, as the string built-ins do.

#include <algorithm>
#include "game/core/routine.h"

namespace bw::game::string_scripts {

BW_FUNCTION(string_length);
BW_FUNCTION(string_char_at);
BW_FUNCTION(string_insert);
BW_FUNCTION(string_copy);
BW_FUNCTION(string_pos_ext);
BW_FUNCTION(string_width);
BW_FUNCTION(string_concat);
BW_FUNCTION(string);
BW_FUNCTION(real);
BW_FUNCTION(irandom);
BW_FUNCTION(array_create);
BW_FUNCTION(array_length);
BW_FUNCTION(is_array);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(draw_set_font);

BW_FUNCTION(String_Shuffle);
BW_FUNCTION(SplitStrToArray);
BW_FUNCTION(CSVToList);
BW_FUNCTION(ArrayToCSV);
BW_FUNCTION(SplitSentenceToArray);

BW_VAR_AS(String_Shuffle_var, "String_Shuffle");
BW_VAR_AS(SplitStrToArray_var, "SplitStrToArray");
BW_VAR_AS(CSVToList_var, "CSVToList");
BW_VAR_AS(ArrayToCSV_var, "ArrayToCSV");
BW_VAR_AS(SplitSentenceToArray_var, "SplitSentenceToArray");

BW_GLOBAL_SCRIPT(__String) {
  Global(String_Shuffle_var) = FunctionValue(String_Shuffle);
  Global(SplitStrToArray_var) = FunctionValue(SplitStrToArray);
  Global(CSVToList_var) = FunctionValue(CSVToList);
  Global(ArrayToCSV_var) = FunctionValue(ArrayToCSV);
  Global(SplitSentenceToArray_var) = FunctionValue(SplitSentenceToArray);
}

BW_SCRIPT(String_Shuffle) {
  const Value text = Arg(0);
  Value result = "";
  const int count = Call(string_length, text).Int();
  // Each character goes in before a random place of the partial result, 0 and 1 both meaning the
  // front: the front is twice as likely, so the order is not a uniform permutation.
  for (int i = 1; i <= count; ++i) {
    const Value ch = Call(string_char_at, text, i);
    result = Call(string_insert, ch, result, Call(irandom, i));
  }
  Return(result);
}

BW_SCRIPT(SplitStrToArray) {
  const Value text = Arg(0), separator = Arg(1);
  const bool asNumbers = Arg(2, false).Truthy();
  Value result = Call(array_create, 0);
  int index = 0;
  Value field = "";
  // The current element is rewritten after every character, so the last field needs no closing
  // separator and a separator at the very end adds no element.
  for (int i = 1; Value(i) <= Call(string_length, text); ++i) {
    const Value ch = Call(string_copy, text, i, 1);
    if (ch != separator) {
      field = field + ch;
      result.Set(index, asNumbers ? Call(real, field) : field);
    } else {
      result.Set(index, asNumbers ? Call(real, field) : field);
      ++index;
      field = "";
    }
  }
  Return(result);
}

BW_SCRIPT(CSVToList) {
  const Value text = Arg(0);
  const Value list = Call(ds_list_create);
  Call(ds_list_clear, list);
  Value field = "";
  // The test looks one character ahead, so the character right after a separating comma is taken
  // before any test: a leading comma or the second of two commas stays in a field's text.
  for (int i = 1; Value(i) <= Call(string_length, text); ++i) {
    field = field + Call(string_char_at, text, i);
    if (Call(string_char_at, text, i + 1) == ",") {
      Call(ds_list_add, list, field);
      field = "";
      ++i;
    }
  }
  Call(ds_list_add, list, field);
  Return(list);
}

BW_SCRIPT(ArrayToCSV) {
  const Value array = Arg(0);
  const int n = Call(is_array, array).Truthy() ? Call(array_length, array).Int() : 0;
  Value result = "";
  for (int i = 0; i < n; ++i) {
    const Value text = Call(string, array[i]);
    result = i != n - 1 ? Call(string_concat, result, text, ",") : Call(string_concat, result, text);
  }
  Return(result);
}

BW_SCRIPT(SplitSentenceToArray) {
  // Every word, the last included, is followed by a space.
  const Value text = Arg(0) + " ";
  const Value maxWidth = Arg(2);
  Value lines = Call(array_create, 0);
  const int len = Call(string_length, text).Int();
  int lineIndex = 0;
  int pos = 1;
  int start = pos;
  Call(draw_set_font, Arg(1));
  // A line is the longest run of words from pos narrower than maxWidth; the next line starts one
  // character after it. A word wider than maxWidth on its own is broken: the line takes as much of
  // it as fits (one character at least, so each pass moves pos forward and the wrap ends) and the
  // rest of the word starts the next line, so no text is lost.
  do {
    bool done = false;
    Value line = "";
    start = pos;
    do {
      const int spacePos = Call(string_pos_ext, " ", text, start).Int();
      const Value candidate = Call(string_copy, text, pos, spacePos - pos);
      if (Call(string_width, candidate) < maxWidth) {
        line = candidate;
        start = pos + Call(string_length, line).Int() + 1;
      } else if (line == Value("")) {
        int fits = Call(string_length, candidate).Int() - 1;
        while (fits > 1 && Call(string_width, Call(string_copy, text, pos, fits)) >= maxWidth) --fits;
        line = Call(string_copy, text, pos, std::max(fits, 1));
        pos += Call(string_length, line).Int();
        if (Call(string_char_at, text, pos) == Value(" ")) ++pos;  // the word was one character
        start = pos;
        done = true;
      } else {
        pos += Call(string_length, line).Int() + 1;
        start = pos;
        done = true;
      }
      if (done) break;
    } while (start <= len);
    lines.Set(lineIndex, line);
    ++lineIndex;
  } while (start <= len);
  Return(lines);
}

}  // namespace bw::game::string_scripts
