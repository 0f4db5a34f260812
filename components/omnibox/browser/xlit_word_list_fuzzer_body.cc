/*
 * Drives the word-list parser and its lookups with arbitrary bytes, through a real mapping because
 * Parse() takes only a mapped file. Most lookup results are ignored, since the aim is to walk
 * records under damaged offsets. The CHECKs fail on setup errors and on a hit for the empty word.
 */
#include "components/omnibox/browser/xlit_word_list_fuzzer_body.h"

#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <string_view>

#include "base/check.h"
#include "base/files/file.h"
#include "base/files/memory_mapped_file.h"
#include "components/omnibox/browser/xlit_word_list.h"

namespace {

// The input in an anonymous in-memory file, mapped read-only: lookups that
// strayed past its end would leave the mapping.
std::unique_ptr<base::MemoryMappedFile> MapBytes(const uint8_t* data,
                                                 size_t size) {
  const int fd = memfd_create("xlit-words", MFD_CLOEXEC);
  CHECK_GE(fd, 0);
  size_t written = 0;
  while (written < size) {
    // write() may take only part of the buffer, so each round resumes after the bytes already
    // written.
    const ssize_t n = write(fd, data + written, size - written);
    CHECK_GT(n, 0);
    written += static_cast<size_t>(n);
  }
  auto mapped = std::make_unique<base::MemoryMappedFile>();
  // base::File takes over the descriptor, so nothing here closes it.
  CHECK(mapped->Initialize(base::File(fd)));
  return mapped;
}

}  // namespace

bool XlitWordListFuzzOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<XlitWordList> list =
      XlitWordList::Parse(MapBytes(data, size));
  if (!list) {
    return false;
  }
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (std::string_view language : list->languages()) {
    for (std::string_view word : {"a", "ab", "abc", "hello", "the"}) {
      list->Lookup(language, word);
    }
    // At most 16 slices of up to 12 bytes: size 100 steps by 7, and the slice at 14 asks for 1 +
    // 14 % 12 = 3 bytes.
    for (size_t at = 0; at < size; at += 1 + size / 16) {
      list->Lookup(language, input.substr(at, 1 + at % 12));
    }
    CHECK(!list->Lookup(language, ""));
  }
  return true;
}
