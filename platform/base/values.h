// Stand-in for the platform's base::Value: a move-only JSON-like value (none,
// bool, int, double, string, binary, dictionary with sorted keys, list).
#ifndef BASE_VALUES_H_
#define BASE_VALUES_H_

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/containers/span.h"

namespace base {

// The active alternative of data_ is both the content and the type tag, so the two cannot
// disagree. Ownership runs strictly from parent to child: a Dict holds its children through
// unique_ptr and a List holds them in a vector. Copying is deleted on Value, Dict and List alike,
// so duplicating a tree takes an explicit Clone() and everything else is a move.
class Value {
 public:
  using BlobStorage = std::vector<uint8_t>;

  // The order is fixed by data_: type() casts the variant's index straight to this enum.
  // std::string is alternative 4 there and STRING is 4 here, so a new type has to be added at the
  // same position in both.
  enum class Type : unsigned char {
    NONE = 0,
    BOOLEAN,
    INTEGER,
    DOUBLE,
    STRING,
    BINARY,
    DICT,
    LIST,
  };

  class Dict;
  class List;

  // Keys in sorted order, as the platform's dictionaries are.
  class Dict {
   private:
    using Storage = std::map<std::string, std::unique_ptr<Value>, std::less<>>;

    // Wraps a map iterator so that callers see a key and a Value reference instead of the
    // unique_ptr in between. The pair is built afresh on each dereference, so loops take it by
    // value; `const auto [key, value]` still refers to the stored entry.
    template <typename StorageIterator, typename ValueRef>
    class IteratorImpl {
     public:
      using value_type = std::pair<const std::string&, ValueRef>;
      using reference = value_type;
      using difference_type = std::ptrdiff_t;
      using iterator_category = std::bidirectional_iterator_tag;

      // operator-> has to end in a real pointer, but the pair is a temporary. Arrow keeps it alive
      // until the end of the full expression, so `it->second` works while a saved pointer to the
      // pair would dangle.
      struct Arrow {
        value_type pair;
        const value_type* operator->() const { return &pair; }
      };

      IteratorImpl() = default;
      explicit IteratorImpl(StorageIterator it) : it_(it) {}
      // Lets an iterator become a const_iterator. The opposite direction fails to compile, because
      // the map's const_iterator does not convert to its iterator.
      template <typename OtherIt, typename OtherRef>
      IteratorImpl(const IteratorImpl<OtherIt, OtherRef>& other)
          : it_(other.it_) {}

      // Follows the unique_ptr without a test, so each stored pointer must be non-null and the
      // iterator must not be end().
      value_type operator*() const { return {it_->first, *it_->second}; }
      Arrow operator->() const { return Arrow{**this}; }
      IteratorImpl& operator++() {
        ++it_;
        return *this;
      }
      IteratorImpl operator++(int) {
        IteratorImpl copy = *this;
        ++it_;
        return copy;
      }
      IteratorImpl& operator--() {
        --it_;
        return *this;
      }
      // A template, so that iterator and const_iterator can be compared with each other, for
      // example begin() of a mutable dictionary with cend().
      template <typename OtherIt, typename OtherRef>
      bool operator==(const IteratorImpl<OtherIt, OtherRef>& other) const {
        return it_ == other.it_;
      }

     private:
      // erase() needs the wrapped map iterator; the template friendship below serves the
      // converting constructor and the mixed comparison, which read it_ of another instantiation.
      friend class Dict;
      template <typename, typename>
      friend class IteratorImpl;
      StorageIterator it_;
    };

   public:
    using iterator = IteratorImpl<Storage::iterator, Value&>;
    using const_iterator = IteratorImpl<Storage::const_iterator, const Value&>;

    Dict();
    Dict(Dict&&) noexcept;
    Dict& operator=(Dict&&) noexcept;
    Dict(const Dict&) = delete;
    Dict& operator=(const Dict&) = delete;
    ~Dict();

    bool empty() const { return storage_.empty(); }
    size_t size() const { return storage_.size(); }
    iterator begin() { return iterator(storage_.begin()); }
    iterator end() { return iterator(storage_.end()); }
    const_iterator begin() const { return const_iterator(storage_.begin()); }
    const_iterator end() const { return const_iterator(storage_.end()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    // The map's transparent std::less<> lets find() compare a string_view directly, without
    // building a std::string for the lookup.
    bool contains(std::string_view key) const {
      return storage_.find(key) != storage_.end();
    }
    void clear() { storage_.clear(); }
    // Returns the entry after the erased one, which is what a loop must continue from, as |pos| is
    // invalid afterwards. Iterators to other entries stay valid.
    iterator erase(iterator pos) { return iterator(storage_.erase(pos.it_)); }
    iterator erase(const_iterator pos) {
      return iterator(storage_.erase(pos.it_));
    }

    [[nodiscard]] Dict Clone() const;
    // Recursively merges |dict| into this one: nested dictionaries merge,
    // everything else is replaced by |dict|'s value.
    void Merge(Dict dict);

    // The Find* getters return null/nullopt when the key is missing or holds
    // another type; FindDouble also accepts an integer.
    const Value* Find(std::string_view key) const;
    // The pointer refers into this dictionary, which keeps ownership. Adding other keys does not
    // move an existing entry, but removing the entry or clearing the dictionary leaves the pointer
    // dangling.
    Value* Find(std::string_view key);
    // Testing the result in an `if` asks whether a boolean is present, not whether it is true: a
    // stored false gives an engaged optional. Compare with true or use value_or().
    std::optional<bool> FindBool(std::string_view key) const;
    std::optional<int> FindInt(std::string_view key) const;
    std::optional<double> FindDouble(std::string_view key) const;
    const std::string* FindString(std::string_view key) const;
    std::string* FindString(std::string_view key);
    const BlobStorage* FindBlob(std::string_view key) const;
    const Dict* FindDict(std::string_view key) const;
    Dict* FindDict(std::string_view key);
    const List* FindList(std::string_view key) const;
    List* FindList(std::string_view key);

    // Stores |value| (anything a Value is constructible from) and returns where
    // it now lives.
    template <typename T>
    Value* Set(std::string_view key, T&& value) & {
      // Converting to Value here allows its explicit constructors to be used, and leaves a single
      // non-template function to do the storing.
      return SetValue(key, Value(std::forward<T>(value)));
    }
    // Chosen on temporaries, so that Dict().Set("a", 1).Set("b", 2) stays an rvalue and can be
    // handed straight to a Dict&& parameter. The result refers to the same object, not to a new
    // one, so it must be consumed before the full expression ends.
    template <typename T>
    Dict&& Set(std::string_view key, T&& value) && {
      SetValue(key, Value(std::forward<T>(value)));
      return std::move(*this);
    }

    bool Remove(std::string_view key);
    // Unlike Remove(), this hands the entry's value to the caller as it leaves the dictionary.
    std::optional<Value> Extract(std::string_view key);

    // "a.b.c" walks nested dictionaries. Keys that themselves contain dots
    // cannot be reached.
    const Value* FindByDottedPath(std::string_view path) const;
    Value* FindByDottedPath(std::string_view path);
    std::optional<bool> FindBoolByDottedPath(std::string_view path) const;
    std::optional<int> FindIntByDottedPath(std::string_view path) const;
    std::optional<double> FindDoubleByDottedPath(std::string_view path) const;
    const std::string* FindStringByDottedPath(std::string_view path) const;
    const Dict* FindDictByDottedPath(std::string_view path) const;
    Dict* FindDictByDottedPath(std::string_view path);
    const List* FindListByDottedPath(std::string_view path) const;
    List* FindListByDottedPath(std::string_view path);
    // Creates missing dictionaries on the way and replaces non-dictionaries in
    // the way.
    template <typename T>
    Value* SetByDottedPath(std::string_view path, T&& value) & {
      // Can discard data: with {"x": 5}, setting "x.y" turns x into a dictionary and the 5 is
      // lost.
      return SetValueByDottedPath(path, Value(std::forward<T>(value)));
    }
    template <typename T>
    Dict&& SetByDottedPath(std::string_view path, T&& value) && {
      SetValueByDottedPath(path, Value(std::forward<T>(value)));
      return std::move(*this);
    }
    // Only the last key goes. Removing "a.b.c" leaves "a.b" in place even if it is now empty.
    bool RemoveByDottedPath(std::string_view path);
    std::optional<Value> ExtractByDottedPath(std::string_view path);

    std::string DebugString() const;

    friend bool operator==(const Dict& lhs, const Dict& rhs);

   private:
    Value* SetValue(std::string_view key, Value&& value);
    Value* SetValueByDottedPath(std::string_view path, Value&& value);

    Storage storage_;
  };

  // Elements sit directly in the vector, so growth may move them. Unlike with Dict, a pointer,
  // reference or iterator to an element must not be kept across an Append() or Insert().
  class List {
   public:
    using iterator = std::vector<Value>::iterator;
    using const_iterator = std::vector<Value>::const_iterator;
    using value_type = Value;

    List();
    List(List&&) noexcept;
    List& operator=(List&&) noexcept;
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    ~List();

    bool empty() const { return storage_.empty(); }
    size_t size() const { return storage_.size(); }
    iterator begin() { return storage_.begin(); }
    iterator end() { return storage_.end(); }
    const_iterator begin() const { return storage_.begin(); }
    const_iterator end() const { return storage_.end(); }
    const_iterator cbegin() const { return storage_.cbegin(); }
    const_iterator cend() const { return storage_.cend(); }
    Value& front();
    const Value& front() const;
    Value& back();
    const Value& back() const;
    // Bounds are checked.
    Value& operator[](size_t index);
    const Value& operator[](size_t index) const;
    void reserve(size_t capacity) { storage_.reserve(capacity); }
    void resize(size_t new_size);
    void clear() { storage_.clear(); }
    // Later elements shift down by one, so iterators from |pos| onwards are invalid; continue from
    // the returned one.
    iterator erase(const_iterator pos) { return storage_.erase(pos); }
    iterator erase(const_iterator first, const_iterator last) {
      return storage_.erase(first, last);
    }
    bool contains(const Value& value) const;
    // Removes every element equal to |value|; returns how many.
    size_t EraseValue(const Value& value);
    // Elements are shifted while |pred| is still being called, so it must neither change them nor
    // touch the list.
    template <typename Predicate>
    size_t EraseIf(Predicate pred) {
      return std::erase_if(storage_, pred);
    }

    [[nodiscard]] List Clone() const;

    // emplace_back constructs the Value in place, which permits the explicit constructors:
    // Append(1) stores an integer and Append("two") a string.
    template <typename T>
    void Append(T&& value) & {
      storage_.emplace_back(std::forward<T>(value));
    }
    // Keeps a temporary list an rvalue, so List().Append(1) can be passed directly to Dict::Set().
    template <typename T>
    List&& Append(T&& value) && {
      storage_.emplace_back(std::forward<T>(value));
      return std::move(*this);
    }
    iterator Insert(const_iterator pos, Value&& value);

    std::string DebugString() const;

    friend bool operator==(const List& lhs, const List& rhs);

   private:
    std::vector<Value> storage_;
  };

  Value() noexcept;
  // noexcept matters to List: elements cannot be copied, so if a move threw while the vector was
  // reallocating, the list would be left in an unspecified state.
  Value(Value&&) noexcept;
  Value& operator=(Value&&) noexcept;
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;
  ~Value();

  // A default value of |type|.
  explicit Value(Type type);
  explicit Value(bool value);
  // Prevents pointers from converting to bool.
  explicit Value(const void*) = delete;
  // Narrower integers promote to int, but int64_t or unsigned arguments are equally close to bool,
  // int and double, so the call is ambiguous and does not compile. Callers must choose the
  // conversion themselves.
  explicit Value(int value);
  // Non-finite doubles are stored as 0.0, with an error line: JSON cannot hold
  // them, so callers keep their numbers finite.
  explicit Value(double value);
  explicit Value(std::string_view value);
  explicit Value(std::u16string_view value);
  // Needed for string literals: without it they would prefer the deleted const void* overload to
  // the string_view one and fail to compile.
  explicit Value(const char* value);
  explicit Value(const char16_t* value);
  explicit Value(std::string&& value) noexcept;
  explicit Value(const std::string& value);
  explicit Value(const std::vector<char>& value);
  // The bytes are copied, since data_ owns its storage; the overload below takes over an existing
  // vector instead.
  explicit Value(span<const uint8_t> value);
  explicit Value(BlobStorage&& value) noexcept;
  // Dict and List convert implicitly, unlike the scalars and strings, but only from rvalues. A
  // named one needs std::move() or Clone().
  Value(Dict&& value) noexcept;
  Value(List&& value) noexcept;

  [[nodiscard]] Value Clone() const;

  Type type() const { return static_cast<Type>(data_.index()); }
  static const char* GetTypeName(Type type);

  bool is_none() const { return type() == Type::NONE; }
  bool is_bool() const { return type() == Type::BOOLEAN; }
  bool is_int() const { return type() == Type::INTEGER; }
  bool is_double() const { return type() == Type::DOUBLE; }
  bool is_string() const { return type() == Type::STRING; }
  bool is_blob() const { return type() == Type::BINARY; }
  bool is_dict() const { return type() == Type::DICT; }
  bool is_list() const { return type() == Type::LIST; }

  std::optional<bool> GetIfBool() const;
  std::optional<int> GetIfInt() const;
  // Integers convert.
  std::optional<double> GetIfDouble() const;
  const std::string* GetIfString() const;
  std::string* GetIfString();
  const BlobStorage* GetIfBlob() const;
  const Dict* GetIfDict() const;
  Dict* GetIfDict();
  const List* GetIfList() const;
  List* GetIfList();

  // These CHECK the type.
  bool GetBool() const;
  int GetInt() const;
  double GetDouble() const;
  const std::string& GetString() const;
  std::string& GetString();
  const BlobStorage& GetBlob() const;
  const Dict& GetDict() const;
  Dict& GetDict();
  const List& GetList() const;
  List& GetList();

  // The && qualifier forces callers to write std::move(value).TakeString(), which shows at the
  // call site that the value is given up.
  std::string TakeString() &&;
  Dict TakeDict() &&;
  List TakeList() &&;

  // Pretty-printed JSON, for logs and test failures.
  std::string DebugString() const;

  friend bool operator==(const Value& lhs, const Value& rhs);
  // The type test comes first because GetBool() CHECKs; a value of another type compares unequal
  // instead of crashing.
  friend bool operator==(const Value& lhs, bool rhs) {
    return lhs.is_bool() && lhs.GetBool() == rhs;
  }
  friend bool operator==(const Value& lhs, int rhs) {
    return lhs.is_int() && lhs.GetInt() == rhs;
  }
  // is_double() shuts out the integer conversion that GetDouble() would make, so Value(2) == 2.0
  // is false.
  friend bool operator==(const Value& lhs, double rhs) {
    return lhs.is_double() && lhs.GetDouble() == rhs;
  }
  friend bool operator==(const Value& lhs, std::string_view rhs) {
    return lhs.is_string() && lhs.GetString() == rhs;
  }
  // Without this overload a const char* would convert to bool in preference to string_view, and
  // the comparison would be with true. |rhs| must not be null.
  friend bool operator==(const Value& lhs, const char* rhs) {
    return lhs == std::string_view(rhs);
  }
  friend bool operator==(const Value& lhs, const Dict& rhs) {
    return lhs.is_dict() && lhs.GetDict() == rhs;
  }
  friend bool operator==(const Value& lhs, const List& rhs) {
    return lhs.is_list() && lhs.GetList() == rhs;
  }

 private:
  // The index of each alternative is its Type.
  std::variant<std::monostate,
               bool,
               int,
               double,
               std::string,
               BlobStorage,
               Dict,
               List>
      data_;
};

// A non-owning view of something the JSON writer can serialise.
class ValueView {
 public:
  // Each constructor sets one of the three pointers and leaves the others null, so a reader finds
  // the kind by testing them. Nothing is copied: the viewed object must outlive the view, and a
  // temporary lasts only for the full expression.
  ValueView(const Value& value) : value_(&value) {}
  ValueView(const Value::Dict& dict) : dict_(&dict) {}
  ValueView(const Value::List& list) : list_(&list) {}

  const Value* value() const { return value_; }
  const Value::Dict* dict() const { return dict_; }
  const Value::List* list() const { return list_; }

 private:
  const Value* value_ = nullptr;
  const Value::Dict* dict_ = nullptr;
  const Value::List* list_ = nullptr;
};

std::ostream& operator<<(std::ostream& out, const Value& value);
std::ostream& operator<<(std::ostream& out, const Value::Dict& dict);
std::ostream& operator<<(std::ostream& out, const Value::List& list);
std::ostream& operator<<(std::ostream& out, Value::Type type);

}  // namespace base

#endif  // BASE_VALUES_H_
