/*
 * Turns JSON text into a base::Value, or into an error with a line and column. The public readers
 * go through Parse(), where Prescan() copies the text into a rewritten string and notes faults,
 * and nlohmann's SAX parser then drives a ValueBuilder over that string. The builder keeps open
 * containers on a stack and hands over the root at the end. Faults from both passes meet in one
 * Failure, which keeps the earliest, and MakeError() turns its byte position into a line and
 * column.
 */
#include "base/json/json_reader.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversion_utils.h"
#include "nlohmann/json.hpp"

namespace base {
namespace {

constexpr char kSyntaxError[] = "Syntax error.";
constexpr char kInvalidEscape[] = "Invalid escape sequence.";
constexpr char kTrailingComma[] = "Trailing comma not allowed.";
constexpr char kTooMuchNesting[] = "Too much nesting.";
constexpr char kUnexpectedDataAfterRoot[] =
    "Unexpected data after root element.";
constexpr char kUnsupportedEncoding[] =
    "Unsupported encoding. JSON must be UTF-8.";
constexpr char kUnrepresentableNumber[] = "Number cannot be represented.";

// The earliest fault so far, by byte position. A tie keeps the one recorded first, so a prescan
// fault wins over a parser fault at the same byte.
struct Failure {
  size_t position = std::numeric_limits<size_t>::max();
  const char* description = nullptr;

  void Record(size_t at, const char* what) {
    if (at < position) {
      position = at;
      description = what;
    }
  }
  bool failed() const { return description != nullptr; }
};

// The \uXXXX escape at |pos| (pointing at the backslash), or -1.
int ReadEscapedUnit(std::string_view text, size_t pos) {
  // The length test comes first because Prescan() may pass a position past the end when it looks
  // for a trail surrogate.
  if (pos + 6 > text.size() || text[pos] != '\\' || text[pos + 1] != 'u') {
    return -1;
  }
  int value = 0;
  for (size_t k = pos + 2; k < pos + 6; ++k) {
    const int digit = base::HexDigitToInt(text[k]);
    if (digit < 0) {
      return -1;
    }
    value = value * 16 + digit;
  }
  return value;
}

// Checks what nlohmann's parser does not: trailing commas, UTF-8 in strings and
// lone surrogate escapes. Rewrites them into |out| as the options allow,
// keeping byte offsets wherever it can so that error positions still point into
// the caller's text.
void Prescan(std::string_view in,
             int options,
             size_t max_depth,
             std::string* out,
             Failure* failure) {
  const bool allow_trailing_commas = options & JSON_ALLOW_TRAILING_COMMAS;
  const bool replace_invalid = options & JSON_REPLACE_INVALID_CHARACTERS;
  const bool allow_comments = options & JSON_ALLOW_COMMENTS;
  out->reserve(in.size());
  bool in_string = false;
  char last_significant = 0;
  size_t depth = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (!in_string) {
      if (allow_comments && c == '/' && i + 1 < in.size() &&
          (in[i + 1] == '/' || in[i + 1] == '*')) {
        const bool line = in[i + 1] == '/';
        const size_t end = line ? in.find('\n', i + 2) : in.find("*/", i + 2);
        const size_t stop =
            end == std::string_view::npos ? in.size() : end + (line ? 0 : 2);
        out->append(in.substr(i, stop - i));
        i = stop - 1;
        continue;
      }
      if (c == '"') {
        in_string = true;
      } else if (c == '[' || c == '{') {
        // ValueBuilder::Open() applies the same limit but knows no offset, so the position of a
        // nesting fault comes from here.
        if (++depth > max_depth) {
          failure->Record(i, kTooMuchNesting);
        }
      } else if (c == ']' || c == '}') {
        // Stays at 0 on an unmatched closing bracket, since the unsigned depth would wrap.
        depth = depth > 0 ? depth - 1 : 0;
      } else if (c == ',') {
        size_t next = i + 1;
        while (next < in.size()) {
          if (IsAsciiWhitespace(in[next])) {
            ++next;
          } else if (allow_comments && in.substr(next, 2) == "//") {
            next = std::min(in.find('\n', next), in.size());
          } else if (allow_comments && in.substr(next, 2) == "/*") {
            const size_t end = in.find("*/", next + 2);
            next = end == std::string_view::npos ? in.size() : end + 2;
          } else {
            break;
          }
        }
        const bool closes =
            next < in.size() && (in[next] == ']' || in[next] == '}');
        // A comma is trailing only when a value precedes it: "[1,]" qualifies, while "[,]" and the
        // second comma of "[1,,]" stay in the text for nlohmann to reject.
        const bool after_value =
            last_significant != 0 && last_significant != '[' &&
            last_significant != '{' && last_significant != ',' &&
            last_significant != ':';
        if (closes && after_value) {
          if (allow_trailing_commas) {
            // A space keeps later offsets unchanged: "[1,]" becomes "[1 ]".
            out->push_back(' ');
            last_significant = ' ';
            continue;
          }
          failure->Record(i, kTrailingComma);
        }
      }
      if (!IsAsciiWhitespace(c)) {
        last_significant = c;
      }
      out->push_back(c);
      continue;
    }
    if (c == '"') {
      in_string = false;
      last_significant = c;
      out->push_back(c);
      continue;
    }
    if (c == '\\') {
      const int unit = ReadEscapedUnit(in, i);
      if (unit < 0) {
        // A two-character escape (or a bad one, which nlohmann reports).
        out->push_back(c);
        // Consuming the next character too keeps an escaped quote from ending the string, and the
        // second backslash of a pair from starting another escape.
        if (i + 1 < in.size()) {
          out->push_back(in[++i]);
        }
        continue;
      }
      if (base_icu::IsLeadSurrogate(unit)) {
        // A lead surrogate needs a trail escape right after it. The pair is 12 bytes, and i moves
        // 11 because the loop adds one.
        const int trail = ReadEscapedUnit(in, i + 6);
        if (trail >= 0 && base_icu::IsTrailSurrogate(trail)) {
          out->append(in.substr(i, 12));
          i += 11;
          continue;
        }
      }
      // Reached by a lead without its trail or by a trail on its own. The replacement escape is
      // also six bytes, so offsets hold.
      if (base_icu::IsSurrogate(unit)) {
        if (replace_invalid) {
          out->append("\\uFFFD");
        } else {
          failure->Record(i, kInvalidEscape);
          out->append(in.substr(i, 6));
        }
        i += 5;
        continue;
      }
      out->append(in.substr(i, 6));
      i += 5;
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x80) {
      out->push_back(c);
      continue;
    }
    // ReadUnicodeCharacter() leaves i on the last byte it consumed, so the sequence runs from
    // start to i inclusive.
    const size_t start = i;
    base_icu::UChar32 code_point;
    if (ReadUnicodeCharacter(in.data(), in.size(), &i, &code_point)) {
      out->append(in.substr(start, i - start + 1));
    } else if (replace_invalid) {
      WriteUnicodeCharacter(kUnicodeReplacementCharacter, out);
    } else {
      failure->Record(start, kUnsupportedEncoding);
      out->append(in.substr(start, i - start + 1));
    }
  }
}

// Builds base::Values from nlohmann's SAX events, enforcing the depth limit.
class ValueBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  ValueBuilder(std::string_view text, size_t max_depth)
      : text_(text), max_depth_(max_depth) {}

  bool null() override { return Add(Value()); }
  bool boolean(bool val) override { return Add(Value(val)); }
  bool number_integer(number_integer_t val) override {
    if (val >= std::numeric_limits<int>::min() &&
        val <= std::numeric_limits<int>::max()) {
      return Add(Value(static_cast<int>(val)));
    }
    return Add(Value(static_cast<double>(val)));
  }
  bool number_unsigned(number_unsigned_t val) override {
    // 2147483647 stays an int, while 2147483648 becomes a double.
    if (val <=
        static_cast<number_unsigned_t>(std::numeric_limits<int>::max())) {
      return Add(Value(static_cast<int>(val)));
    }
    return Add(Value(static_cast<double>(val)));
  }
  bool number_float(number_float_t val, const string_t&) override {
    // Returning false ends the parse without a parse_error() call, so error_position_ stays unset
    // and aborted_at() falls back to its argument.
    if (!std::isfinite(val)) {
      description_ = kUnrepresentableNumber;
      return false;
    }
    return Add(Value(val));
  }
  bool string(string_t& val) override { return Add(Value(std::move(val))); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override {
    return Open(Value(Value::Type::DICT));
  }
  bool key(string_t& val) override {
    // Held until Add() stores the value, which for a nested container happens only when it closes.
    keys_.back() = std::move(val);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override {
    return Open(Value(Value::Type::LIST));
  }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position,
                   const std::string& last_token,
                   const nlohmann::detail::exception& ex) override {
    // nlohmann counts the characters read, so the last one read sits at position - 1.
    error_position_ = TokenStart(position > 0 ? position - 1 : 0);
    const std::string_view what = ex.what();
    // Faults are told apart by the wording of the library's exception, so these phrases must match
    // it; anything else becomes a plain syntax error.
    if (what.find("surrogate") != std::string_view::npos ||
        what.find("escape") != std::string_view::npos) {
      description_ = kInvalidEscape;
    } else if (what.find("expected end of input") != std::string_view::npos) {
      description_ = kUnexpectedDataAfterRoot;
    } else if (what.find("number overflow") != std::string_view::npos) {
      description_ = kUnrepresentableNumber;
    } else {
      description_ = kSyntaxError;
    }
    return false;
  }

  // Where the failure happened when the parse was aborted by this builder.
  size_t aborted_at(size_t bytes_read) const {
    return error_position_ != std::numeric_limits<size_t>::max()
               ? error_position_
               : bytes_read;
  }
  const char* description() const {
    return description_ ? description_ : kSyntaxError;
  }
  std::optional<Value> TakeRoot() { return std::move(root_); }

 private:
  // Each open container gets a slot in keys_, though only dictionaries use theirs. With a limit of
  // 200, the 200th nested container opens and the 201st is refused.
  bool Open(Value container) {
    if (stack_.size() >= max_depth_) {
      description_ = kTooMuchNesting;
      return false;
    }
    stack_.push_back(std::move(container));
    keys_.emplace_back();
    return true;
  }

  // The container must leave both stacks before Add() runs, so that Add() finds the parent and its
  // pending key at the back. In {"a":{"b":1}}, closing the inner object stores it under "a".
  bool Close() {
    Value done = std::move(stack_.back());
    stack_.pop_back();
    keys_.pop_back();
    return Add(std::move(done));
  }

  bool Add(Value value) {
    if (stack_.empty()) {
      root_ = std::move(value);
    } else if (stack_.back().is_dict()) {
      stack_.back().GetDict().Set(keys_.back(), std::move(value));
    } else {
      stack_.back().GetList().Append(std::move(value));
    }
    return true;
  }

  // nlohmann reports where its lexer stopped, which may be past the faulty
  // token (a newline after "tru"): step back to the token's first character.
  size_t TokenStart(size_t stop) const {
    auto is_token_char = [](char c) {
      return !IsAsciiWhitespace(c) &&
             std::string_view(",:[]{}").find(c) == std::string_view::npos;
    };
    // The parser can stop past the last byte, so the position is clamped; empty text gives 0 and
    // is never indexed.
    stop = std::min(stop, text_.empty() ? 0 : text_.size() - 1);
    if (stop > 0 && !text_.empty() && !is_token_char(text_[stop]) &&
        is_token_char(text_[stop - 1])) {
      --stop;
    }
    // For "tru" and a newline, stop arrives as 3, drops to 2 above, and walks back to 0 here.
    while (stop > 0 && !text_.empty() && is_token_char(text_[stop]) &&
           is_token_char(text_[stop - 1]) && text_[stop] != '"') {
      --stop;
    }
    return stop;
  }

  // Views the rewritten string in Parse(), which must outlive the builder.
  const std::string_view text_;
  const size_t max_depth_;
  std::vector<Value> stack_;
  std::vector<std::string> keys_;
  std::optional<Value> root_;
  const char* description_ = nullptr;
  size_t error_position_ = std::numeric_limits<size_t>::max();
};

// Counts lines and columns from 1 over the caller's text.
JSONReader::Error MakeError(std::string_view json,
                            size_t position,
                            const char* description) {
  // The position may come from the rewritten text, which can be longer than the caller's after
  // replacements.
  position = std::min(position, json.size());
  int line = 1;
  size_t line_start = 0;
  for (size_t i = 0; i < position; ++i) {
    if (json[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  JSONReader::Error error;
  error.line = line;
  error.column = static_cast<int>(position - line_start) + 1;
  error.message = StringPrintf("Line: %d, column: %d, %s", error.line,
                               error.column, description);
  return error;
}

JSONReader::Result Parse(std::string_view json, int options, size_t max_depth) {
  std::string text;
  Failure failure;
  // Parsing goes on after a prescan fault because the parser's own may lie earlier: in "[tru, 1,]"
  // the trailing comma is at byte 7, but the bad literal at byte 1 is reported.
  Prescan(json, options, max_depth, &text, &failure);
  ValueBuilder builder(text, max_depth);
  // nlohmann counts characters read; the SAX parser stops at the first fault.
  const bool ok = nlohmann::json::sax_parse(
      text, &builder, nlohmann::json::input_format_t::json,
      /*strict=*/true, (options & JSON_ALLOW_COMMENTS) != 0);
  if (ok && !failure.failed()) {
    std::optional<Value> root = builder.TakeRoot();
    if (root) {
      return std::move(*root);
    }
    return unexpected(MakeError(json, json.size(), kSyntaxError));
  }
  if (!ok) {
    // A fault found only by the builder (an unrepresentable number) has no
    // position from nlohmann; the prescan's faults, which come earlier in the
    // text, take precedence anyway.
    failure.Record(builder.aborted_at(json.size()), builder.description());
  }
  // Also reached when nlohmann accepted the text but the prescan did not; failure then already
  // holds the fault.
  return unexpected(MakeError(json, failure.position, failure.description));
}

}  // namespace

std::optional<Value> JSONReader::Read(std::string_view json,
                                      int options,
                                      size_t max_depth) {
  Result result = Parse(json, options, max_depth);
  if (!result.has_value()) {
    return std::nullopt;
  }
  return std::move(result).value();
}

std::optional<Value::Dict> JSONReader::ReadDict(std::string_view json,
                                                int options,
                                                size_t max_depth) {
  std::optional<Value> value = Read(json, options, max_depth);
  // A root of another type gives the same empty result as a parse failure.
  if (!value || !value->is_dict()) {
    return std::nullopt;
  }
  return std::move(*value).TakeDict();
}

std::optional<Value::List> JSONReader::ReadList(std::string_view json,
                                                int options,
                                                size_t max_depth) {
  std::optional<Value> value = Read(json, options, max_depth);
  if (!value || !value->is_list()) {
    return std::nullopt;
  }
  return std::move(*value).TakeList();
}

JSONReader::Result JSONReader::ReadAndReturnValueWithError(
    std::string_view json,
    int options) {
  return Parse(json, options, kStackMaxDepth);
}

}  // namespace base
