// The word lists of "xlit-words.bin": one sorted list of scored words per
// language, looked up by binary search straight in the file's read-only
// mapping, which the list keeps for its whole life. Owned by the engine;
// immutable after Parse(), so lookups may run on any thread at once.

#ifndef COMPONENTS_OMNIBOX_BROWSER_XLIT_WORD_LIST_H_
#define COMPONENTS_OMNIBOX_BROWSER_XLIT_WORD_LIST_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/memory_mapped_file.h"

class XlitWordList {
 public:
  XlitWordList(const XlitWordList&) = delete;
  XlitWordList& operator=(const XlitWordList&) = delete;
  ~XlitWordList();

  // Takes over `file`; null (the file released) when the header or index is
  // bad.
  static std::unique_ptr<XlitWordList> Parse(
      std::unique_ptr<base::MemoryMappedFile> file);

  // The score of `word` in the list of `language`, compared bytewise; nothing
  // when absent or when a damaged record is met on the way.
  std::optional<uint32_t> Lookup(std::string_view language,
                                 std::string_view word) const;

  bool HasLanguage(std::string_view language) const {
    return index_.find(language) != index_.end();
  }

  // The language keys of the index, in order.
  std::vector<std::string_view> languages() const;

 private:
  struct ListBlock {
    size_t offset = 0;
    size_t count = 0;
  };

  explicit XlitWordList(std::unique_ptr<base::MemoryMappedFile> file);

  std::unique_ptr<base::MemoryMappedFile> file_;
  const uint8_t* data_;
  size_t length_;
  std::map<std::string, ListBlock, std::less<>> index_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_WORD_LIST_H_
