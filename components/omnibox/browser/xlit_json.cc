/*
 * Parses JSON text under a nesting limit and looks up members of the result by key and type.
 * Parsing takes two passes over the same text: a SAX pass that stores no values and stops at the
 * first error or excess level, then one that builds the tree. Failures come back as nullopt or a
 * null pointer, so callers test the result instead of catching exceptions.
 */
#include "components/omnibox/browser/xlit_json.h"

#include <limits>
#include <string>

namespace {

// Counts nesting only; a second pass builds the value once the depth is known
// to be acceptable.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_array() override { return Leave(); }
  bool parse_error(std::size_t,
                   const std::string&,
                   const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // Returning false makes sax_parse stop and fail. The depth is raised before the comparison, so
  // exactly kXlitJsonMaxDepth open levels pass and one more fails.
  bool Enter() { return ++depth_ <= kXlitJsonMaxDepth; }
  bool Leave() {
    --depth_;
    return true;
  }

  int depth_ = 0;
};

}  // namespace

std::optional<nlohmann::json> ParseXlitJson(std::string_view text) {
  DepthCheck depth_check;
  if (!nlohmann::json::sax_parse(text.begin(), text.end(), &depth_check,
                                 nlohmann::json::input_format_t::json,
                                 /*strict=*/true, /*ignore_comments=*/false)) {
    return std::nullopt;
  }
  nlohmann::json value =
      nlohmann::json::parse(text.begin(), text.end(), /*cb=*/nullptr,
                            /*allow_exceptions=*/false,
                            /*ignore_comments=*/false);
  // With exceptions off, a failed parse yields a discarded value instead of throwing.
  if (value.is_discarded()) {
    return std::nullopt;
  }
  return value;
}

// Accepts integers from 0 to 2147483647. A missing key, a negative number, 2147483648 or a float
// such as 3.0 gives nullopt.
std::optional<int64_t> GetXlitNonNegativeInt(const nlohmann::json& object,
                                             std::string_view key) {
  auto it = object.find(key);
  if (it == object.end()) {
    return std::nullopt;
  }
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // Tested first because is_number_integer() is also true for unsigned values. Comparing before
  // the cast keeps values above the int64_t range from turning negative.
  if (it->is_number_unsigned()) {
    uint64_t value = it->get<uint64_t>();
    if (value <= static_cast<uint64_t>(kMax)) {
      return static_cast<int64_t>(value);
    }
    return std::nullopt;
  }
  if (it->is_number_integer()) {
    int64_t value = it->get<int64_t>();
    if (value >= 0 && value <= kMax) {
      return value;
    }
  }
  return std::nullopt;
}

// The type must match exactly: a parsed 5 is number_unsigned, so asking for number_integer returns
// null. The pointer refers into `object` and lasts only as long as that member does.
const nlohmann::json* FindXlitMember(const nlohmann::json& object,
                                     std::string_view key,
                                     nlohmann::json::value_t type) {
  auto it = object.find(key);
  if (it == object.end() || it->type() != type) {
    return nullptr;
  }
  return &*it;
}
