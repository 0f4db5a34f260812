// The stand-in's reading of a fetched HTML document, for its page loading:
// Nokogiri's fork of gumbo (an HTML5 parser) parses the text; what the
// stand-in DOM and the loader need of the tree comes back as plain data, so
// that parsing may run on any sequence. The parser stops where elements nest
// deeper than the DOM keeps and drops an element's attributes past a bound, so
// that its scans of open elements and attributes stay short, and a parse that
// runs past its time is abandoned; those cuts and more subresources than a page
// may load are said so.
#ifndef CONTENT_BROWSER_LOADER_HTML_DOCUMENT_READER_H_
#define CONTENT_BROWSER_LOADER_HTML_DOCUMENT_READER_H_

#include <chrono>
#include <cstddef>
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
// The processor time a document's parse may take; past it the document is not
// read. A flat 1 MiB document takes about a tenth of it.
inline constexpr std::chrono::milliseconds kMaxReadCpuTime{500};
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
  // The parse took more than kMaxReadCpuTime: nothing of the document is read.
  bool time_capped = false;
};

HtmlReading ReadHtmlDocument(std::string_view html);

// The URL of a srcset's first candidate; empty when there is none.
std::string FirstSrcsetCandidate(std::string_view srcset);

}  // namespace content

#endif  // CONTENT_BROWSER_LOADER_HTML_DOCUMENT_READER_H_
