/*
 * Looks words up in a mapped file without copying its lists. Parse() reads the header, checks that
 * each language's offset table lies inside the file, and keeps only its position and count.
 * Records are not checked there: Lookup() bounds each one it visits during the binary search and
 * gives up on a bad one. Words must be sorted by unsigned bytes, or the search can miss them.
 */
#include "components/omnibox/browser/xlit_word_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/json/json_reader.h"
#include "base/values.h"
#include "components/omnibox/browser/xlit_file_header.h"

namespace {

constexpr char kMagic[] = "WXLW";
// A four-byte score and a two-byte text length, which precede the word's bytes.
constexpr size_t kRecordHeaderSize = 6;

// Bytewise as unsigned bytes; a prefix sorts first.
int Compare(const uint8_t* text, size_t length, std::string_view word) {
  const size_t common = std::min(length, word.size());
  int order = common ? std::memcmp(text, word.data(), common) : 0;
  if (order != 0) {
    return order;
  }
  return length < word.size() ? -1 : (length > word.size() ? 1 : 0);
}

}  // namespace

// Members are initialised in declaration order, so file_ already owns the mapping when data_ and
// length_ are read from it; the parameter is null by then.
XlitWordList::XlitWordList(std::unique_ptr<base::MemoryMappedFile> file)
    : file_(std::move(file)), data_(file_->data()), length_(file_->length()) {}

XlitWordList::~XlitWordList() = default;

// static
std::unique_ptr<XlitWordList> XlitWordList::Parse(
    std::unique_ptr<base::MemoryMappedFile> file) {
  if (!file || !file->IsValid()) {
    return nullptr;
  }
  const size_t length = file->length();
  std::optional<XlitFileHeader> header =
      ReadXlitFileHeader(file->data(), length, kMagic);
  if (!header) {
    return nullptr;
  }
  std::optional<base::Value::Dict> index = base::JSONReader::ReadDict(
      header->header, base::JSON_PARSE_RFC, kXlitHeaderMaxDepth);
  if (!index) {
    return nullptr;
  }
  auto list = std::unique_ptr<XlitWordList>(new XlitWordList(std::move(file)));
  const size_t first_block = header->rest_offset;
  for (const auto [language, value] : *index) {
    const base::Value::Dict* entry = value.GetIfDict();
    if (!entry) {
      return nullptr;
    }
    std::optional<int64_t> offset = FindXlitNonNegativeInt(*entry, "offset");
    std::optional<int64_t> count = FindXlitNonNegativeInt(*entry, "count");
    if (!offset || !count) {
      return nullptr;
    }
    const size_t block = static_cast<size_t>(*offset);
    const size_t words = static_cast<size_t>(*count);
    // Testing block against length first keeps the subtraction from wrapping, and dividing by 4
    // avoids overflow in the count. With length 100 and block 60, 40 / 4 = 10 entries fit and a
    // count of 11 is refused.
    if (block < first_block || block > length || words > (length - block) / 4) {
      return nullptr;
    }
    list->index_.emplace(language, ListBlock{block, words});
  }
  return list;
}

// The views point at the index's own keys, so they are valid only while the list lives.
std::vector<std::string_view> XlitWordList::languages() const {
  std::vector<std::string_view> keys;
  keys.reserve(index_.size());
  for (const auto& [language, block] : index_) {
    keys.push_back(language);
  }
  return keys;
}

std::optional<uint32_t> XlitWordList::Lookup(std::string_view language,
                                             std::string_view word) const {
  if (word.empty()) {
    return std::nullopt;
  }
  auto it = index_.find(language);
  if (it == index_.end() || it->second.count == 0) {
    return std::nullopt;
  }
  const uint8_t* base = data_ + it->second.offset;
  // Record offsets count from the start of the language's block, and a record may lie anywhere
  // from there to the end of the file.
  const size_t room = length_ - it->second.offset;
  size_t lo = 0;
  size_t hi = it->second.count;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    const size_t record = ReadXlitU32(base + 4 * mid);
    // With room 50, a record at 44 leaves exactly its 6 header bytes and passes; one at 45 leaves
    // 5 and fails.
    if (record > room || room - record < kRecordHeaderSize) {
      return std::nullopt;
    }
    const size_t text_length = ReadXlitU16(base + record + 4);
    if (text_length > room - record - kRecordHeaderSize) {
      return std::nullopt;
    }
    const int order =
        Compare(base + record + kRecordHeaderSize, text_length, word);
    if (order == 0) {
      return ReadXlitU32(base + record);
    }
    if (order < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return std::nullopt;
}
