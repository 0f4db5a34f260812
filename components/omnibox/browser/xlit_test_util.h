// Fixture access for the transliteration tests.

#ifndef COMPONENTS_OMNIBOX_BROWSER_XLIT_TEST_UTIL_H_
#define COMPONENTS_OMNIBOX_BROWSER_XLIT_TEST_UTIL_H_

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/memory_mapped_file.h"
#include "nlohmann/json.hpp"

// The build has to define XLIT_FIXTURE_DIR. An absolute `relative` would replace it, since that is
// how operator/ joins paths.
inline std::filesystem::path XlitFixturePath(const std::string& relative) {
  return std::filesystem::path(XLIT_FIXTURE_DIR) / relative;
}

inline base::FilePath XlitFixtureFilePath(const std::string& relative) {
  return base::FilePath(XlitFixturePath(relative).string());
}

// The caller owns the mapping and must test for null; ReadXlitFixture gives an empty vector
// instead when its file cannot be opened.
inline std::unique_ptr<base::MemoryMappedFile> MapXlitFixture(
    const std::string& relative) {
  auto mapped = std::make_unique<base::MemoryMappedFile>();
  if (!mapped->Initialize(XlitFixtureFilePath(relative))) {
    return nullptr;
  }
  return mapped;
}

inline std::vector<uint8_t> ReadXlitFixture(const std::string& relative) {
  std::ifstream in(XlitFixturePath(relative), std::ios::binary);
  // Stream-buffer iterators copy every byte, whitespace included; `{}` is the end-of-stream
  // iterator.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline nlohmann::json ReadXlitFixtureJson(const std::string& relative) {
  std::ifstream in(XlitFixturePath(relative));
  // parse() throws on empty or malformed input, so a missing file surfaces as an exception.
  return nlohmann::json::parse(in);
}

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_TEST_UTIL_H_
