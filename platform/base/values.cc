/*
 * Implements a JSON-like tree: a Value holds one alternative of a variant, and its Dict and List
 * alternatives hold further Values. Lookups hand out pointers or references into the tree, which
 * the tree goes on owning, while Extract and the Take methods move content out. The Find and GetIf
 * families report a missing key or a wrong type as null or nullopt; the plain Get accessors treat
 * a wrong type as a fatal error. Dotted-path methods walk nested dictionaries one key at a time on
 * top of the single-key methods. Deep copies are made through Clone(), which recurses through both
 * containers.
 */
#include "base/values.h"

#include <cmath>
#include <ostream>

#include "base/check.h"
#include "base/json/json_writer.h"
#include "base/strings/utf_string_conversions.h"

namespace base {
namespace {

// Splits "a.b.c" into "a" and "b.c".
std::pair<std::string_view, std::string_view> SplitFirst(
    std::string_view path) {
  // Without a dot the second half has a null data pointer, which callers use to recognise the last
  // key. For "a." the second half is empty but not null, so one more key, the empty one, still
  // follows.
  const size_t dot = path.find('.');
  if (dot == std::string_view::npos) {
    return {path, std::string_view()};
  }
  return {path.substr(0, dot), path.substr(dot + 1)};
}

// Binary values are left out of the text, so two values that differ only in a blob can print the
// same.
std::string ToDebugString(ValueView view) {
  std::string json;
  JSONWriter::WriteWithOptions(
      view,
      JSONWriter::OPTIONS_PRETTY_PRINT | JSONWriter::OPTIONS_OMIT_BINARY_VALUES,
      &json);
  return json;
}

}  // namespace

// Dict
// ---------------------------------------------------------------------------------------

Value::Dict::Dict() = default;
Value::Dict::Dict(Dict&&) noexcept = default;
Value::Dict& Value::Dict::operator=(Dict&&) noexcept = default;
Value::Dict::~Dict() = default;

// Every entry gets a newly allocated Value, so changes to the copy never reach the original.
Value::Dict Value::Dict::Clone() const {
  Dict copy;
  for (const auto& [key, value] : storage_) {
    copy.storage_.emplace(key, std::make_unique<Value>(value->Clone()));
  }
  return copy;
}

// Entries of the argument win, except that two dictionaries under the same key are merged
// recursively. Merging {a: {y: 3}, b: {z: 4}} into {a: {x: 1}, b: 2} gives {a: {x: 1, y: 3}, b:
// {z: 4}}. Lists are replaced, not joined.
void Value::Dict::Merge(Dict dict) {
  for (auto& [key, value] : dict.storage_) {
    if (value->is_dict()) {
      if (Dict* existing = FindDict(key)) {
        existing->Merge(std::move(*value).TakeDict());
        continue;
      }
    }
    SetValue(key, std::move(*value));
  }
}

// Null means that the key is absent; a key that holds a NONE value still yields a pointer. Each
// Value has its own allocation, so the pointer survives the insertion of other keys and ends with
// the removal of its own entry.
const Value* Value::Dict::Find(std::string_view key) const {
  const auto it = storage_.find(key);
  return it == storage_.end() ? nullptr : it->second.get();
}

Value* Value::Dict::Find(std::string_view key) {
  const auto it = storage_.find(key);
  return it == storage_.end() ? nullptr : it->second.get();
}

// An absent key and a value of another type both give nullopt; a caller that must tell them apart
// uses Find().
std::optional<bool> Value::Dict::FindBool(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfBool() : std::nullopt;
}

std::optional<int> Value::Dict::FindInt(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfInt() : std::nullopt;
}

// Accepts integers too, by way of GetIfDouble(): a stored 3 is found as 3.0, whereas FindInt()
// does not find a stored 3.0.
std::optional<double> Value::Dict::FindDouble(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfDouble() : std::nullopt;
}

const std::string* Value::Dict::FindString(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfString() : nullptr;
}

std::string* Value::Dict::FindString(std::string_view key) {
  Value* v = Find(key);
  return v ? v->GetIfString() : nullptr;
}

const Value::BlobStorage* Value::Dict::FindBlob(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfBlob() : nullptr;
}

const Value::Dict* Value::Dict::FindDict(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfDict() : nullptr;
}

Value::Dict* Value::Dict::FindDict(std::string_view key) {
  Value* v = Find(key);
  return v ? v->GetIfDict() : nullptr;
}

const Value::List* Value::Dict::FindList(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfList() : nullptr;
}

Value::List* Value::Dict::FindList(std::string_view key) {
  Value* v = Find(key);
  return v ? v->GetIfList() : nullptr;
}

// An existing entry is assigned in place, so a Value pointer obtained earlier for this key stays
// valid and sees the new content. Pointers into the old content, such as one from FindDict(), must
// not be used after that.
Value* Value::Dict::SetValue(std::string_view key, Value&& value) {
  auto it = storage_.find(key);
  if (it != storage_.end()) {
    *it->second = std::move(value);
    return it->second.get();
  }
  // The key is copied into an owned string only here, when a new entry is made.
  auto [inserted, unused] = storage_.emplace(
      std::string(key), std::make_unique<Value>(std::move(value)));
  return inserted->second.get();
}

// Destroys the whole subtree under the key, and with it whatever earlier lookups pointed to there.
bool Value::Dict::Remove(std::string_view key) {
  const auto it = storage_.find(key);
  if (it == storage_.end()) {
    return false;
  }
  storage_.erase(it);
  return true;
}

std::optional<Value> Value::Dict::Extract(std::string_view key) {
  const auto it = storage_.find(key);
  if (it == storage_.end()) {
    return std::nullopt;
  }
  // Moved out first, because erasing the entry destroys the Value it owns.
  Value value = std::move(*it->second);
  storage_.erase(it);
  return value;
}

// For "a.b.c" this looks up "a" here, "b" in that dictionary and "c" in the next. Each dot
// separates keys, so a key that itself contains a dot can be reached with Find() but not from
// here.
const Value* Value::Dict::FindByDottedPath(std::string_view path) const {
  const Dict* current = this;
  while (true) {
    const auto [head, rest] = SplitFirst(path);
    const Value* v = current->Find(head);
    // Stops at a missing key or after the last one. The test is for a null pointer and not for
    // emptiness, so "a." goes on to look for the empty key inside "a".
    if (!v || rest.data() == nullptr) {
      return v;
    }
    // A value in the middle of the path that is not a dictionary ends the search as if the path
    // were absent.
    current = v->GetIfDict();
    if (!current) {
      return nullptr;
    }
    path = rest;
  }
}

Value* Value::Dict::FindByDottedPath(std::string_view path) {
  // std::as_const picks the const overload; without it this method would call itself forever.
  // Casting the const away is valid because this dictionary is not const.
  return const_cast<Value*>(std::as_const(*this).FindByDottedPath(path));
}

std::optional<bool> Value::Dict::FindBoolByDottedPath(
    std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfBool() : std::nullopt;
}

std::optional<int> Value::Dict::FindIntByDottedPath(
    std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfInt() : std::nullopt;
}

// As with FindDouble(), an integer at the end of the path is accepted and widened.
std::optional<double> Value::Dict::FindDoubleByDottedPath(
    std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfDouble() : std::nullopt;
}

const std::string* Value::Dict::FindStringByDottedPath(
    std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfString() : nullptr;
}

const Value::Dict* Value::Dict::FindDictByDottedPath(
    std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfDict() : nullptr;
}

Value::Dict* Value::Dict::FindDictByDottedPath(std::string_view path) {
  Value* v = FindByDottedPath(path);
  return v ? v->GetIfDict() : nullptr;
}

const Value::List* Value::Dict::FindListByDottedPath(
    std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfList() : nullptr;
}

Value::List* Value::Dict::FindListByDottedPath(std::string_view path) {
  Value* v = FindByDottedPath(path);
  return v ? v->GetIfList() : nullptr;
}

// Creates the dictionaries that the path needs and returns the stored value, which stays owned by
// the tree.
Value* Value::Dict::SetValueByDottedPath(std::string_view path, Value&& value) {
  Dict* current = this;
  while (true) {
    const auto [head, rest] = SplitFirst(path);
    if (rest.data() == nullptr) {
      return current->SetValue(head, std::move(value));
    }
    Value* next = current->Find(head);
    // A value that is in the way is replaced, not kept: setting "a.b" in {a: 5} loses the 5 and
    // leaves {a: {b: value}}.
    if (!next || !next->is_dict()) {
      next = current->SetValue(head, Value(Type::DICT));
    }
    current = &next->GetDict();
    path = rest;
  }
}

bool Value::Dict::RemoveByDottedPath(std::string_view path) {
  // The extracted value is a temporary and is destroyed at once, which does the removing.
  return ExtractByDottedPath(path).has_value();
}

std::optional<Value> Value::Dict::ExtractByDottedPath(std::string_view path) {
  const size_t last_dot = path.rfind('.');
  if (last_dot == std::string_view::npos) {
    return Extract(path);
  }
  // Cuts at the last dot: "a.b.c" takes "c" out of the dictionary at "a.b". A parent left empty by
  // this stays in the tree.
  Dict* parent = FindDictByDottedPath(path.substr(0, last_dot));
  return parent ? parent->Extract(path.substr(last_dot + 1)) : std::nullopt;
}

std::string Value::Dict::DebugString() const {
  return ToDebugString(*this);
}

// Walks both dictionaries in step, relying on equal sets of keys being iterated in the same order.
bool operator==(const Value::Dict& lhs, const Value::Dict& rhs) {
  // Has to come first: with equal sizes, the second iterator cannot run past its end in the loop.
  if (lhs.size() != rhs.size()) {
    return false;
  }
  auto r = rhs.storage_.begin();
  for (const auto& [key, value] : lhs.storage_) {
    // Compares the Values behind the pointers; the pointers themselves always differ between two
    // dictionaries.
    if (key != r->first || !(*value == *r->second)) {
      return false;
    }
    ++r;
  }
  return true;
}

// List
// ---------------------------------------------------------------------------------------

Value::List::List() = default;
Value::List::List(List&&) noexcept = default;
Value::List& Value::List::operator=(List&&) noexcept = default;
Value::List::~List() = default;

// An empty list is a fatal error here and in back(), where the bare container would have undefined
// behaviour.
Value& Value::List::front() {
  CHECK(!storage_.empty());
  return storage_.front();
}
const Value& Value::List::front() const {
  CHECK(!storage_.empty());
  return storage_.front();
}
Value& Value::List::back() {
  CHECK(!storage_.empty());
  return storage_.back();
}
const Value& Value::List::back() const {
  CHECK(!storage_.empty());
  return storage_.back();
}

Value& Value::List::operator[](size_t index) {
  // The index is unsigned, so a negative number passed by a caller arrives as a huge one and fails
  // this check as well.
  CHECK_LT(index, storage_.size());
  return storage_[index];
}

const Value& Value::List::operator[](size_t index) const {
  CHECK_LT(index, storage_.size());
  return storage_[index];
}

// Growing appends NONE values; shrinking destroys the elements at the end.
void Value::List::resize(size_t new_size) {
  storage_.resize(new_size);
}

// Matches type as well as content: a list holding the integer 1 does not contain the double 1.0.
bool Value::List::contains(const Value& value) const {
  for (const Value& v : storage_) {
    if (v == value) {
      return true;
    }
  }
  return false;
}

// Removes every equal element, not just the first, and returns how many there were; 0 means that
// the list is unchanged.
size_t Value::List::EraseValue(const Value& value) {
  return std::erase_if(storage_,
                       [&value](const Value& v) { return v == value; });
}

Value::List Value::List::Clone() const {
  List copy;
  copy.storage_.reserve(storage_.size());
  for (const Value& v : storage_) {
    copy.storage_.push_back(v.Clone());
  }
  return copy;
}

// Returns the position of the new element. Iterators and references taken earlier may be invalid
// afterwards, since the storage may have been reallocated.
Value::List::iterator Value::List::Insert(const_iterator pos, Value&& value) {
  return storage_.insert(pos, std::move(value));
}

std::string Value::List::DebugString() const {
  return ToDebugString(*this);
}

// Order counts: lists with the same elements in a different order are unequal.
bool operator==(const Value::List& lhs, const Value::List& rhs) {
  return lhs.storage_ == rhs.storage_;
}

// Value
// --------------------------------------------------------------------------------------

Value::Value() noexcept = default;
// A moved-from Value keeps its type, because a variant keeps its alternative; only the content has
// been taken. A moved-from string Value still answers as a string.
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

// Gives each type its zero or empty value. NONE needs no step, because it is the state in which
// data_ starts.
Value::Value(Type type) {
  switch (type) {
    case Type::NONE:
      break;
    case Type::BOOLEAN:
      data_.emplace<bool>(false);
      break;
    case Type::INTEGER:
      data_.emplace<int>(0);
      break;
    case Type::DOUBLE:
      data_.emplace<double>(0.0);
      break;
    case Type::STRING:
      data_.emplace<std::string>();
      break;
    case Type::BINARY:
      data_.emplace<BlobStorage>();
      break;
    case Type::DICT:
      data_.emplace<Dict>();
      break;
    case Type::LIST:
      data_.emplace<List>();
      break;
  }
}

// Naming the alternative in these constructors rules out a conversion that would pick another one.
Value::Value(bool value) : data_(std::in_place_type<bool>, value) {}
Value::Value(int value) : data_(std::in_place_type<int>, value) {}
// Infinity and NaN become 0.0. A stored NaN would make a Value unequal even to itself.
Value::Value(double value)
    : data_(std::in_place_type<double>, std::isfinite(value) ? value : 0.0) {
  // The caller's number is lost: say so rather than let a 0 pass for it.
  LOG_IF(ERROR, !std::isfinite(value))
      << "base::Value: a non-finite double (" << value << ") is stored as 0";
}
Value::Value(std::string_view value)
    : data_(std::in_place_type<std::string>, value) {}
// Text is held as UTF-8 whichever way it came in, so GetString() returns the converted form.
Value::Value(std::u16string_view value)
    : data_(std::in_place_type<std::string>, UTF16ToUTF8(value)) {}
// Without this overload a string literal would become a boolean, since the built-in conversion
// from pointer to bool is preferred over one to string_view. The pointer must not be null.
Value::Value(const char* value) : Value(std::string_view(value)) {}
Value::Value(const char16_t* value) : Value(std::u16string_view(value)) {}
Value::Value(std::string&& value) noexcept
    : data_(std::in_place_type<std::string>, std::move(value)) {}
Value::Value(const std::string& value)
    : data_(std::in_place_type<std::string>, value) {}
// A vector of char counts as bytes: the result has type BINARY, not STRING.
Value::Value(const std::vector<char>& value)
    : data_(std::in_place_type<BlobStorage>, value.begin(), value.end()) {}
Value::Value(span<const uint8_t> value)
    : data_(std::in_place_type<BlobStorage>, value.begin(), value.end()) {}
Value::Value(BlobStorage&& value) noexcept
    : data_(std::in_place_type<BlobStorage>, std::move(value)) {}
Value::Value(Dict&& value) noexcept
    : data_(std::in_place_type<Dict>, std::move(value)) {}
Value::Value(List&& value) noexcept
    : data_(std::in_place_type<List>, std::move(value)) {}

// Scalars and strings are copied by their constructors, and containers through their own Clone(),
// so the recursion reaches every nested value.
Value Value::Clone() const {
  switch (type()) {
    case Type::NONE:
      return Value();
    case Type::BOOLEAN:
      return Value(GetBool());
    case Type::INTEGER:
      return Value(GetInt());
    case Type::DOUBLE:
      return Value(GetDouble());
    case Type::STRING:
      return Value(GetString());
    case Type::BINARY:
      // The blob is copied explicitly, and the temporary is then moved into the new Value.
      return Value(BlobStorage(GetBlob()));
    case Type::DICT:
      return Value(GetDict().Clone());
    case Type::LIST:
      return Value(GetList().Clone());
  }
  return Value();
}

// These names end up in the messages of failed type checks and in streamed types. They are not
// always the enumerator's name: NONE is "null" and DICT is "dictionary".
const char* Value::GetTypeName(Type type) {
  switch (type) {
    case Type::NONE:
      return "null";
    case Type::BOOLEAN:
      return "boolean";
    case Type::INTEGER:
      return "integer";
    case Type::DOUBLE:
      return "double";
    case Type::STRING:
      return "string";
    case Type::BINARY:
      return "binary";
    case Type::DICT:
      return "dictionary";
    case Type::LIST:
      return "list";
  }
  return "unknown";
}

std::optional<bool> Value::GetIfBool() const {
  return is_bool() ? std::optional<bool>(std::get<bool>(data_)) : std::nullopt;
}
std::optional<int> Value::GetIfInt() const {
  return is_int() ? std::optional<int>(std::get<int>(data_)) : std::nullopt;
}
std::optional<double> Value::GetIfDouble() const {
  // Integers are widened on request, so a number written without a fraction can be read as a
  // double. It does not work the other way: GetIfInt() on 3.0 gives nullopt.
  if (is_int()) {
    return std::get<int>(data_);
  }
  return is_double() ? std::optional<double>(std::get<double>(data_))
                     : std::nullopt;
}
// std::get_if gives null when another alternative is held, so these pointer accessors need no type
// test of their own. The pointer is lost when the Value is destroyed or assigned.
const std::string* Value::GetIfString() const {
  return std::get_if<std::string>(&data_);
}
std::string* Value::GetIfString() {
  return std::get_if<std::string>(&data_);
}
const Value::BlobStorage* Value::GetIfBlob() const {
  return std::get_if<BlobStorage>(&data_);
}
const Value::Dict* Value::GetIfDict() const {
  return std::get_if<Dict>(&data_);
}
Value::Dict* Value::GetIfDict() {
  return std::get_if<Dict>(&data_);
}
const Value::List* Value::GetIfList() const {
  return std::get_if<List>(&data_);
}
Value::List* Value::GetIfList() {
  return std::get_if<List>(&data_);
}

// Stops the program on a wrong type and names both: GetInt() on a string reports "Value is string,
// not integer". As a macro it expands within each accessor, so the failure is reported from there.
#define WELM_CHECK_TYPE(expected)                                             \
  CHECK(type() == expected) << "Value is " << GetTypeName(type()) << ", not " \
                            << GetTypeName(expected)

bool Value::GetBool() const {
  WELM_CHECK_TYPE(Type::BOOLEAN);
  return std::get<bool>(data_);
}
int Value::GetInt() const {
  WELM_CHECK_TYPE(Type::INTEGER);
  return std::get<int>(data_);
}
double Value::GetDouble() const {
  // Has to come before the type check, which would otherwise reject integers.
  if (is_int()) {
    return std::get<int>(data_);
  }
  WELM_CHECK_TYPE(Type::DOUBLE);
  return std::get<double>(data_);
}
const std::string& Value::GetString() const {
  WELM_CHECK_TYPE(Type::STRING);
  return std::get<std::string>(data_);
}
std::string& Value::GetString() {
  WELM_CHECK_TYPE(Type::STRING);
  return std::get<std::string>(data_);
}
const Value::BlobStorage& Value::GetBlob() const {
  WELM_CHECK_TYPE(Type::BINARY);
  return std::get<BlobStorage>(data_);
}
const Value::Dict& Value::GetDict() const {
  WELM_CHECK_TYPE(Type::DICT);
  return std::get<Dict>(data_);
}
Value::Dict& Value::GetDict() {
  WELM_CHECK_TYPE(Type::DICT);
  return std::get<Dict>(data_);
}
const Value::List& Value::GetList() const {
  WELM_CHECK_TYPE(Type::LIST);
  return std::get<List>(data_);
}
Value::List& Value::GetList() {
  WELM_CHECK_TYPE(Type::LIST);
  return std::get<List>(data_);
}

// Callable on an rvalue only, as in std::move(value).TakeString(), so giving up the content is
// visible at the call. Inside, the object is an lvalue, which selects the non-const GetString()
// with its type check, and the result is move-constructed from that reference.
std::string Value::TakeString() && {
  return std::move(GetString());
}
Value::Dict Value::TakeDict() && {
  return std::move(GetDict());
}
Value::List Value::TakeList() && {
  return std::move(GetList());
}

#undef WELM_CHECK_TYPE

std::string Value::DebugString() const {
  return ToDebugString(*this);
}

// The variant compares the alternative first and then the content. The integer 1 and the double
// 1.0 are therefore unequal, although GetDouble() returns 1.0 for both. Nested containers recurse
// through their own operators.
bool operator==(const Value& lhs, const Value& rhs) {
  return lhs.data_ == rhs.data_;
}

std::ostream& operator<<(std::ostream& out, const Value& value) {
  return out << value.DebugString();
}
std::ostream& operator<<(std::ostream& out, const Value::Dict& dict) {
  return out << dict.DebugString();
}
std::ostream& operator<<(std::ostream& out, const Value::List& list) {
  return out << list.DebugString();
}
std::ostream& operator<<(std::ostream& out, Value::Type type) {
  return out << Value::GetTypeName(type);
}

}  // namespace base
