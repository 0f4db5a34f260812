/*
 * Serialises a Value tree to JSON by recursive descent, appending to one string. The public
 * functions all lead to JSONWriter::WriteWithOptions, which empties the output and runs a
 * temporary Writer over the root. Within it, WriteValue, WriteDict and WriteList call one another,
 * passing the depth down and a success flag up. A failed child does not stop its siblings from
 * being written, so the flag, not the text, tells whether the output is usable.
 */
#include "base/json/json_writer.h"

#include "base/json/string_escape.h"
#include "base/strings/string_number_conversions.h"

namespace base {
namespace {

constexpr char kIndent[] = "   ";

// Holds the decoded options and a borrowed output string, which must outlive it. It only ever
// appends.
class Writer {
 public:
  Writer(int options, size_t max_depth, std::string* out)
      : omit_binary_((options & JSONWriter::OPTIONS_OMIT_BINARY_VALUES) != 0),
        omit_double_type_(
            (options & JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION) != 0),
        pretty_((options & JSONWriter::OPTIONS_PRETTY_PRINT) != 0),
        max_depth_(max_depth),
        out_(out) {}

  // The root starts at depth 0. A view that is neither dictionary nor list is dereferenced as a
  // Value, so value() must be non-null then.
  bool Build(ValueView node) {
    bool ok;
    if (node.dict()) {
      ok = WriteDict(*node.dict(), 0);
    } else if (node.list()) {
      ok = WriteList(*node.list(), 0);
    } else {
      ok = WriteValue(*node.value(), 0);
    }
    if (pretty_) {
      out_->push_back('\n');
    }
    return ok;
  }

 private:
  void Indent(size_t depth) {
    for (size_t i = 0; i < depth; ++i) {
      out_->append(kIndent);
    }
  }

  bool WriteValue(const Value& node, size_t depth) {
    switch (node.type()) {
      case Value::Type::NONE:
        out_->append("null");
        return true;
      case Value::Type::BOOLEAN:
        out_->append(node.GetBool() ? "true" : "false");
        return true;
      case Value::Type::INTEGER:
        out_->append(NumberToString(node.GetInt()));
        return true;
      case Value::Type::DOUBLE: {
        // Whole numbers come out without a point, such as "3000000000", and get ".0" so that the
        // reader does not see an integer. "1e+21" already has an exponent and stays as it is.
        std::string text = NumberToString(node.GetDouble());
        // Keep the double a double when read back.
        if (!omit_double_type_ &&
            text.find_first_of(".eE") == std::string::npos) {
          text.append(".0");
        }
        out_->append(text);
        return true;
      }
      case Value::Type::STRING:
        EscapeJSONString(node.GetString(), true, out_);
        return true;
      case Value::Type::BINARY:
        // With omission on, containers skip blobs before getting here, so success without any text
        // concerns a blob at the root.
        return omit_binary_;
      case Value::Type::DICT:
        return WriteDict(node.GetDict(), depth);
      case Value::Type::LIST:
        return WriteList(node.GetList(), depth);
    }
    return false;
  }

  bool WriteDict(const Value::Dict& dict, size_t depth) {
    // depth is the number of containers around this one, so a limit of 200 admits 200 levels and
    // refuses the 201st. With a limit of 0 scalars can still be written. The check precedes the
    // brace, so a refused container adds nothing itself.
    if (depth >= max_depth_) {
      return false;
    }
    bool ok = true;
    out_->push_back('{');
    if (pretty_) {
      out_->push_back('\n');
    }
    bool first = true;
    for (const auto [key, value] : dict) {
      // Skipping comes before the comma logic and leaves first untouched, so a blob followed by
      // "k" gives {"k":1} with no stray comma.
      if (omit_binary_ && value.is_blob()) {
        continue;
      }
      if (!first) {
        out_->push_back(',');
        if (pretty_) {
          out_->push_back('\n');
        }
      }
      first = false;
      if (pretty_) {
        Indent(depth + 1);
      }
      EscapeJSONString(key, true, out_);
      out_->push_back(':');
      if (pretty_) {
        out_->push_back(' ');
      }
      // WriteValue stands left of && so that it runs even after an earlier failure; swapped, the
      // remaining values would be missing after their keys.
      ok = WriteValue(value, depth + 1) && ok;
    }
    if (pretty_) {
      // An empty dictionary already has the newline after its brace and gets no second one.
      if (!first) {
        out_->push_back('\n');
      }
      Indent(depth);
    }
    out_->push_back('}');
    return ok;
  }

  bool WriteList(const Value::List& list, size_t depth) {
    if (depth >= max_depth_) {
      return false;
    }
    bool ok = true;
    out_->push_back('[');
    // Lists stay on one line even when pretty printing; an empty one becomes "[  ]" with two
    // spaces.
    if (pretty_) {
      out_->push_back(' ');
    }
    bool first = true;
    for (const Value& value : list) {
      if (omit_binary_ && value.is_blob()) {
        continue;
      }
      if (!first) {
        out_->push_back(',');
        if (pretty_) {
          out_->push_back(' ');
        }
      }
      first = false;
      ok = WriteValue(value, depth + 1) && ok;
    }
    if (pretty_) {
      out_->push_back(' ');
    }
    out_->push_back(']');
    return ok;
  }

  const bool omit_binary_;
  const bool omit_double_type_;
  const bool pretty_;
  const size_t max_depth_;
  std::string* const out_;
};

}  // namespace

bool JSONWriter::Write(ValueView node, std::string* json, size_t max_depth) {
  return WriteWithOptions(node, 0, json, max_depth);
}

bool JSONWriter::WriteWithOptions(ValueView node,
                                  int options,
                                  std::string* json,
                                  size_t max_depth) {
  // Writer appends, so text from an earlier call has to go first.
  json->clear();
  return Writer(options, max_depth, json).Build(node);
}

std::optional<std::string> WriteJson(ValueView node, size_t max_depth) {
  return WriteJsonWithOptions(node, 0, max_depth);
}

std::optional<std::string> WriteJsonWithOptions(ValueView node,
                                                uint32_t options,
                                                size_t max_depth) {
  std::string json;
  if (!JSONWriter::WriteWithOptions(node, static_cast<int>(options), &json,
                                    max_depth)) {
    // The partial text is dropped with the local string.
    return std::nullopt;
  }
  return json;
}

}  // namespace base
