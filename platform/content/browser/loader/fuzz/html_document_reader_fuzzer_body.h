// The body of the HTML reading fuzz target, shared with its gtest.
#ifndef CONTENT_BROWSER_LOADER_FUZZ_HTML_DOCUMENT_READER_FUZZER_BODY_H_
#define CONTENT_BROWSER_LOADER_FUZZ_HTML_DOCUMENT_READER_FUZZER_BODY_H_

#include <string_view>

namespace content {

// Reads `input` as an HTML document and checks what the reading promises:
// the caps hold, every element's parent comes before it, no element nests
// deeper than the DOM keeps, every subresource names a URL, the title's white
// space is collapsed, an abandoned parse keeps nothing, one stopped by its
// work or its memory stops within the input, and the memory stays bounded;
// and `input` taken as a srcset gives a candidate
// without white space or a trailing comma. False when any of that fails.
bool HtmlReadingHolds(std::string_view input);

}  // namespace content

#endif  // CONTENT_BROWSER_LOADER_FUZZ_HTML_DOCUMENT_READER_FUZZER_BODY_H_
