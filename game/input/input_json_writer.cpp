// The JSON writer of the library's exports: compact or indented text, struct members optionally
// in name order. Reals are written in fixed point with up to ten decimals; the values fixed point
// cannot carry (infinities, NaN, magnitudes whose fixed form runs past 255 characters) are
// written in the forms the runner's JSON reader turns back into the same number, so an export
// holding one imports unchanged.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/core/routine.h"
#include "runner/value/heap/vx_object.h"

namespace bw::game::input_json_writer {

BW_VAR(__root);
BW_VAR(__pretty);
BW_VAR(__alphabetise);
BW_VAR(__result);
BW_VAR(__indent);
BW_VAR(__value);
BW_VAR(__parse_struct);
BW_VAR(__parse_array);
BW_VAR(__write_value);
BW_FUNCTION(__input_snap_to_json_parser);
BW_FUNCTION(variable_struct_get_names);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(array_length);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_array);
BW_FUNCTION(is_string);
BW_FUNCTION(is_bool);
BW_FUNCTION(is_real);
BW_FUNCTION(is_method);
BW_FUNCTION(string);
BW_FUNCTION(show_error);

namespace {

// A null text pointer becomes an empty string, because building a std::string from a null pointer
// is undefined.
std::string TextOf(const Value& v) { return v.Text() != nullptr ? v.Text() : ""; }

// Escapes the backslash, the double quote, newline, carriage return and tab, and copies other
// bytes unchanged, so multi-byte characters pass through as they are. The surrounding quotes are
// added by WriteValue.
std::string EscapeString(const std::string& in) {
  std::string out;
  out.reserve(in.size() + 2);
  for (char c : in) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '"': out += "\\\""; break;
      default: out += c;
    }
  }
  return out;
}

// Fixed point with ten decimals, trailing zeros and a bare point dropped.
std::string RealText(double value) {
  // The special values come first because printf would write them as words such as nan or inf,
  // which are not JSON. The quotes are part of the returned text, so the caller appends it as it
  // stands.
  if (std::isnan(value)) return "\"@@nan$$\"";
  if (std::isinf(value)) return value > 0 ? "\"@@infinity$$\"" : "\"@@-infinity$$\"";
  // The longest fixed form of a double has a sign, 309 digits, the point and ten decimals, 321
  // characters in all, so 400 holds it whole before the length is judged.
  char text[400];
  const int length = std::snprintf(text, sizeof text, "%.10f", value);
  // 1e300 in fixed form has 301 digits, a point and ten decimals, 312 characters, so it is written
  // with an exponent instead. Seventeen significant digits are enough to get the same double back.
  if (length < 0 || length > 255) {
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
  }
  std::string out(text);
  // Trimming stops at the first character that is not a zero, and the point shields the zeros of
  // the whole part: 100 prints as 100.0000000000, shrinks to "100." and then to "100". 2.5 ends as
  // "2.5", and 1e-11, too small for ten decimals, ends as "0".
  size_t i = out.size();
  while (i >= 1 && out[i - 1] == '0') --i;
  if (i >= 1 && out[i - 1] == '.') --i;
  out.resize(i);
  return out;
}

// Builds the text in one growing buffer by recursion: WriteValue picks the form for a value and
// hands structs and arrays to Struct and ArrayOf, which call WriteValue for each member or
// element. Each level adds four spaces to indent_ and takes them off before its closing bracket,
// so the indentation is back where it was when a call returns. It keeps a reference to the frame,
// which must outlive it. Nothing here detects a cycle, so the value must be a finite tree.
class Writer {
 public:
  Writer(RoutineFrame& f, bool pretty, bool alphabetise, std::string indent = "")
      : f_(f), pretty_(pretty), alphabetise_(alphabetise), indent_(std::move(indent)) {}

  // Appends one struct. Members holding methods are left out together with their names, unlike in
  // arrays, where a method becomes null. With pretty and name order on, {b: 1, a: [2]} gives "a"
  // first, its 2 indented by eight spaces, then "b" : 1 at four.
  void Struct(const Value& s) {
    const Value namesValue = f_.Call(variable_struct_get_names, s);
    const int n = f_.Call(array_length, namesValue).Int();
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(TextOf(namesValue[i]));
    // The comparison is by bytes: capitals sort before small letters, and "item10" before "item2".
    // Without it the names keep the order variable_struct_get_names returned.
    if (alphabetise_) std::sort(names.begin(), names.end());
    if (pretty_) {
      if (n == 0) {
        out_ += "{}";
        return;
      }
      out_ += "{\n";
      indent_ += "    ";
      // Tracks whether a member was really written. n cannot tell, since it also counts the
      // methods that are skipped, and cutting a separator that was never added would eat the
      // opening brace.
      bool any = false;
      for (const std::string& name : names) {
        const Value value = f_.Call(variable_struct_get, s, name.c_str());
        if (f_.Call(is_method, value).Truthy()) continue;
        out_ += indent_ + "\"" + name + "\" : ";
        WriteValue(value);
        out_ += ",\n";
        any = true;
      }
      indent_.resize(indent_.size() - 4);
      // Each member ended with a comma and a newline; the last pair goes, since JSON allows no
      // trailing comma. The newline is added again before the closing brace.
      if (any) out_.resize(out_.size() - 2);
      out_ += "\n" + indent_ + "}";
    } else {
      out_ += "{";
      bool any = false;
      for (const std::string& name : names) {
        const Value value = f_.Call(variable_struct_get, s, name.c_str());
        if (f_.Call(is_method, value).Truthy()) continue;
        out_ += "\"" + name + "\":";
        WriteValue(value);
        out_ += ",";
        any = true;
      }
      if (any) out_.resize(out_.size() - 1);
      out_ += "}";
    }
  }

  // Appends one array. Every element is written, a method as null, so the positions of the others
  // do not shift.
  void ArrayOf(const Value& a) {
    const int n = f_.Call(array_length, a).Int();
    if (pretty_) {
      if (n == 0) {
        out_ += "[]";
        return;
      }
      out_ += "[\n";
      indent_ += "    ";
      for (int i = 0; i < n; ++i) {
        out_ += indent_;
        WriteValue(a[i]);
        out_ += ",\n";
      }
      indent_.resize(indent_.size() - 4);
      // The empty array has already returned, so at least one element was written and its comma
      // and newline are there to remove.
      out_.resize(out_.size() - 2);
      out_ += "\n" + indent_ + "]";
    } else {
      out_ += "[";
      for (int i = 0; i < n; ++i) {
        WriteValue(a[i]);
        out_ += ",";
      }
      if (n > 0) out_.resize(out_.size() - 1);
      out_ += "]";
    }
  }

  void WriteValue(const Value& v) {
    // The runtime counts a method as a struct too; a method has no JSON form and is written as null.
    if (f_.Call(is_method, v).Truthy()) {
      out_ += "null";
    } else if (f_.Call(is_struct, v).Truthy()) {
      Struct(v);
    } else if (f_.Call(is_array, v).Truthy()) {
      ArrayOf(v);
    } else if (f_.Call(is_string, v).Truthy()) {
      out_ += "\"" + EscapeString(TextOf(v)) + "\"";
    } else if (v.IsUndefined()) {
      out_ += "null";
    } else if (f_.Call(is_bool, v).Truthy()) {
      out_ += v.Truthy() ? "true" : "false";
    } else if (f_.Call(is_real, v).Truthy()) {
      out_ += RealText(v.Real());
    } else {
      // Whatever none of the tests above claimed is written as string() gives it, without quotes
      // or escaping.
      out_ += TextOf(f_.Call(string, v));
    }
  }

  const std::string& Text() const { return out_; }

 private:
  RoutineFrame& f_;
  bool pretty_;
  bool alphabetise_;
  std::string indent_;
  std::string out_;
};

// The writer object's methods: each appends the text of its value to the object's `__result` at
// the object's indentation, in the object's form.
enum class Piece { kStruct, kArray, kValue };

// One body serves the three methods, with the piece fixed at compile time. It starts a fresh
// Writer at the object's stored indentation, so the text fits into what __result already holds.
template <Piece piece>
RValue& WriterMethod(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  static const char* const kNames[] = {"__input_snap_to_json_parser.__parse_struct",
                                       "__input_snap_to_json_parser.__parse_array",
                                       "__input_snap_to_json_parser.__write_value"};
  ScriptFrame f(self, other, result, argc, args, kNames[int(piece)]);
  Writer writer(f, f.Self(__pretty).Truthy(), f.Self(__alphabetise).Truthy(), TextOf(f.Self(__indent)));
  if (piece == Piece::kStruct) {
    writer.Struct(f.Arg(0));
  } else if (piece == Piece::kArray) {
    writer.ArrayOf(f.Arg(0));
  } else {
    // This method takes its value from the object's __value instead of an argument, so the caller
    // has to set that member first.
    writer.WriteValue(f.Self(__value));
  }
  // Appends to the earlier result, so repeated calls build up one text. The object's __indent is
  // only read; the deeper levels exist in the Writer alone.
  f.Self(__result) = Value(f.Self(__result)) + Value(writer.Text().c_str());
  return result;
}

// Wraps a native routine as a method value with no bound object; the initialised RValue is handed
// over to the Value through Adopt.
Value MethodOf(CompiledRoutine routine) {
  RValue v;
  Value_InitUndefined(&v);
  RValue_InitMethod(&v, routine, nullptr);
  return Value::Adopt(v);
}

}  // namespace

// Constructor (root, pretty, alphabetise): writes the whole text while it is constructed.
BW_SCRIPT(__input_snap_to_json_parser) {
  const Value statics = StaticsOf(__input_snap_to_json_parser);
  // The methods live on the constructor's statics and are installed by the first construction
  // only. The presence of __parse_struct stands for all three, so they must be added together.
  if (statics.Raw()->obj->FindMapSlot(__parse_struct.Id()) == nullptr) {
    Member(statics, __parse_struct) = MethodOf(&WriterMethod<Piece::kStruct>);
    Member(statics, __parse_array) = MethodOf(&WriterMethod<Piece::kArray>);
    Member(statics, __write_value) = MethodOf(&WriterMethod<Piece::kValue>);
  }
  Self(__root) = Arg(0);
  Self(__pretty) = Arg(1);
  Self(__alphabetise) = Arg(2);
  // These members need values before any of the object's methods runs, since each of those reads
  // __indent and __result.
  Self(__result) = "";
  Self(__indent) = "";
  Self(__value) = Value();
  const Value root = Arg(0);
  Writer writer(*this, Arg(1, false).Truthy(), Arg(2, false).Truthy());
  // A method also passes is_struct, so it is excluded here; as a root it ends in the error branch
  // and the result is an empty string.
  if (Call(is_struct, root).Truthy() && !Call(is_method, root).Truthy()) {
    writer.Struct(root);
  } else if (Call(is_array, root).Truthy()) {
    writer.ArrayOf(root);
  } else {
    Call(show_error, "__value not struct or array. Returning empty string\n ", false);
  }
  Self(__result) = writer.Text().c_str();
}

BW_SCRIPT(__input_snap_to_json) {
  // The constructor has done all the work by the time New returns, so the finished text only has
  // to be read from the object.
  const Value writer = New(__input_snap_to_json_parser, Arg(0), Arg(1, false), Arg(2, false));
  Return(Member(writer, __result));
}

}  // namespace bw::game::input_json_writer
