// The stand-in's reading of a fetched HTML document, for its page loading:
// Nokogiri's fork of gumbo (an HTML5 parser) parses the text; what the
// stand-in DOM and the loader need of the tree comes back as plain data, so
// that parsing may run on any sequence. The parser stops where elements nest
// deeper than the DOM keeps and drops an element's attributes past a bound, so
// that its scans of open elements and attributes stay short, and it stops once
// its work or its memory passes a bound: some shapes cost it work by the
// square of their size whatever the other bounds, and others memory. Both are
// counted, not timed, so that a document reads the same on every machine.
// Those cuts and more subresources than a page may load are said so.
#ifndef CONTENT_BROWSER_LOADER_HTML_DOCUMENT_READER_H_
#define CONTENT_BROWSER_LOADER_HTML_DOCUMENT_READER_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace content {

// The document is read up to the first element nested deeper than this.
inline constexpr size_t kMaxDomDepth = 512;
// An element keeps this many of its attributes, in the order written.
inline constexpr size_t kMaxAttributesPerElement = 400;
// Elements past this many are parsed but not kept in the stand-in DOM.
inline constexpr size_t kMaxDomElements = 50'000;
// Nor are those past this many bytes of tags and attributes (each element
// counted with its bookkeeping): what a page may hold of its documents at
// once, so that no reading keeps more than its page could.
inline constexpr size_t kMaxReadingBytes = 32 * 1024 * 1024;
// The memory the parser may have live for a document, its tree among it;
// past it the parse stops after the token at hand, and a single token that
// would take it past twice this ends the parse with nothing read. Reopening
// formatting elements copies them and their attributes, so a small document
// can ask for gigabytes; a realistic 1 MiB page takes a small share.
inline constexpr size_t kMaxParseMemory = 128 * 1024 * 1024;
// The parser's work on a document, in the steps its patch counts (a node
// looked at on the stack of open elements or the list of active formatting
// elements, a child renumbered or moved, an attribute compared or copied).
// The parse stops after the token that passes it, keeping what it read; a
// single token whose work would pass twice this ends the parse with nothing
// read. A realistic 1 MiB page does a small share of it.
inline constexpr uint64_t kMaxParserWork = 100'000'000;
// The processor time a document's parse may take, a last resort should some
// of the parser's work go uncounted: some thirty times what the slowest shape
// takes here, and ten times that under sanitizers, whose builds run many times
// slower, so that no document's reading depends on the machine.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define WELM_READER_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define WELM_READER_SANITIZED 1
#endif
#endif
#if defined(WELM_READER_SANITIZED)
inline constexpr std::chrono::milliseconds kMaxReadCpuTime{100'000};
#undef WELM_READER_SANITIZED
#else
inline constexpr std::chrono::milliseconds kMaxReadCpuTime{10'000};
#endif
// Subresources (iframes included) one document may request.
inline constexpr size_t kMaxSubresourcesPerDocument = 256;

// One element of the document, in document order.
struct HtmlElement {
  std::string tag;  // lower case; the source's spelling for unknown tags
  std::vector<std::pair<std::string, std::string>> attributes;
  // Index of the parent in the elements; -1 for a child of the document.
  int parent = -1;
};

// A URL the document names, as written, with the platform's request
// destination and resource type of its request.
struct HtmlSubresource {
  std::string url;
  std::string destination;  // "image", "script", "style", "iframe", ...
  int resource_type = 0;
  size_t element = 0;  // index in the elements; may be past the kept ones
};

struct HtmlReading {
  // The first <title>'s text, white space collapsed; empty without one.
  std::string title;
  std::vector<HtmlElement> elements;
  // At most kMaxSubresourcesPerDocument, in document order.
  std::vector<HtmlSubresource> subresources;
  // How many the document names in all.
  size_t subresources_named = 0;
  size_t elements_parsed = 0;
  // Elements nest deeper than kMaxDomDepth: what follows the first of them
  // was not read.
  bool depth_capped = false;
  // Some element has more than kMaxAttributesPerElement attributes.
  bool attributes_capped = false;
  // The parser's work passed kMaxParserWork, or its memory kMaxParseMemory,
  // with the token at `stopped_at`: what follows it was not read.
  bool work_capped = false;
  bool memory_capped = false;
  struct Position {
    size_t line = 0;    // from 1
    size_t column = 0;  // from 1
    size_t offset = 0;  // in bytes, from 0
  } stopped_at;
  enum class Abandoned {
    kNo,
    // One token's work would pass twice kMaxParserWork.
    kWork,
    // One token's memory would pass twice kMaxParseMemory.
    kMemory,
    // The parse took more than kMaxReadCpuTime.
    kTime,
  };
  // Nothing of the document is read when not kNo.
  Abandoned abandoned = Abandoned::kNo;
  // The parser's work, in the steps kMaxParserWork counts; 0 when abandoned.
  uint64_t parser_work = 0;
  // The most memory the parse had live at once.
  size_t parser_peak_bytes = 0;
};

// The bounds are other than their constants only in tests.
HtmlReading ReadHtmlDocument(std::string_view html,
                             uint64_t max_parser_work = kMaxParserWork,
                             size_t max_parse_memory = kMaxParseMemory);

// The URL of a srcset's first candidate; empty when there is none.
std::string FirstSrcsetCandidate(std::string_view srcset);

}  // namespace content

#endif  // CONTENT_BROWSER_LOADER_HTML_DOCUMENT_READER_H_
