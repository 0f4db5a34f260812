/*
 * Runs one input through the HTML reader and then through the srcset picker, and returns false at
 * the first promise that the results break. The checks go from the caps and the title, through how
 * an early stop is reported, to the shape of the element tree and the subresources.
 */
#include "content/browser/loader/fuzz/html_document_reader_fuzzer_body.h"

#include <string>
#include <vector>

#include "content/browser/loader/html_document_reader.h"

namespace content {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool TitleIsCollapsed(const std::string& title) {
  if (title.empty()) {
    return true;
  }
  if (IsSpace(title.front()) || IsSpace(title.back())) {
    return false;
  }
  for (size_t i = 0; i + 1 < title.size(); ++i) {
    // A space inside the title must be a single plain one: "a b" passes, "a\tb" fails on the tab,
    // and two spaces in a row fail on the first of them.
    if (IsSpace(title[i]) && (title[i] != ' ' || IsSpace(title[i + 1]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool HtmlReadingHolds(std::string_view input) {
  const HtmlReading reading = ReadHtmlDocument(input);
  if (reading.subresources.size() > kMaxSubresourcesPerDocument ||
      reading.subresources_named < reading.subresources.size() ||
      reading.elements.size() > kMaxDomElements ||
      reading.elements_parsed < reading.elements.size() ||
      !TitleIsCollapsed(reading.title)) {
    return false;
  }
  // An abandoned parse reads nothing; one stopped by its work, up to a token
  // of the input.
  if (reading.abandoned != HtmlReading::Abandoned::kNo &&
      (!reading.elements.empty() || !reading.subresources.empty() ||
       !reading.title.empty() || reading.work_capped ||
       reading.memory_capped)) {
    return false;
  }
  // An offset equal to the input's size is already outside it, so an empty input can't be reported
  // as stopped by a cap.
  if ((reading.work_capped || reading.memory_capped) &&
      (reading.stopped_at.offset >= input.size() ||
       reading.stopped_at.line == 0 || reading.stopped_at.column == 0)) {
    return false;
  }
  if ((reading.work_capped && reading.parser_work <= kMaxParserWork) ||
      (reading.memory_capped && reading.parser_peak_bytes <= kMaxParseMemory) ||
      reading.parser_peak_bytes > 2 * kMaxParseMemory) {
    return false;
  }
  std::vector<size_t> depth(reading.elements.size());
  for (size_t i = 0; i < reading.elements.size(); ++i) {
    const int parent = reading.elements[i].parent;
    // Element 3 may have parents -1 to 2, where -1 means top level. Refusing later parents first
    // ensures that depth[parent] is already filled in when it is read below.
    if (parent >= static_cast<int>(i) || parent < -1) {
      return false;
    }
    depth[i] = parent < 0 ? 1 : depth[parent] + 1;
    if (depth[i] > kMaxDomDepth || reading.elements[i].tag.empty()) {
      return false;
    }
  }
  for (const HtmlSubresource& subresource : reading.subresources) {
    if (subresource.url.empty() || subresource.destination.empty()) {
      return false;
    }
  }
  const std::string candidate = FirstSrcsetCandidate(input);
  for (char c : candidate) {
    if (IsSpace(c)) {
      return false;
    }
  }
  return candidate.empty() || candidate.back() != ',';
}

}  // namespace content
