/*
 * Drives the zip reader over arbitrary bytes and checks its answers against a separate path test.
 * Input that does not open counts as a pass.
 */
#include "third_party/zlib/google/fuzz/zip_reader_fuzzer_body.h"

#include <string>

#include "third_party/zlib/google/zip_reader.h"

namespace zip {
namespace {

constexpr uint64_t kCap = 1 << 16;

bool LooksUnsafe(const std::string& path) {
  if (!path.empty() && path[0] == '/') {
    return true;
  }
  size_t start = 0;
  // Compares whole path parts, so "a/../b" matches and "a..b" does not.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) {
      end = path.size();
    }
    if (path.compare(start, end - start, "..") == 0) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

bool ZipReaderKeepsPromises(std::string_view data) {
  ZipReader reader;
  if (!reader.OpenFromString(std::string(data))) {
    return true;
  }
  int seen = 0;
  while (const ZipReader::Entry* entry = reader.Next()) {
    if (++seen > reader.num_entries()) {
      return false;
    }
    // Checked one way only: the reader may mark more paths unsafe than this test does.
    if (LooksUnsafe(entry->path.value()) && !entry->is_unsafe) {
      return false;
    }
    std::string output;
    bool extracted = reader.ExtractCurrentEntryToString(kCap, &output);
    // The size is checked even after a failed extraction, which can leave partial output.
    if (output.size() > kCap || (extracted && entry->is_directory)) {
      return false;
    }
  }
  return true;
}

}  // namespace zip
