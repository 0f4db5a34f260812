// The time to read a 1 MiB document of each hostile shape against a flat
// document of the same size: sibling paragraphs with attributes, text and a
// link. The parser stops at nesting past the DOM's depth and bounds an
// element's attributes, so most shapes cost a few times the flat one at most;
// the last two cost the parser time by the square of their size whatever its
// bounds (about 50 s and 17 s here), and their parse is abandoned once past
// its time (kMaxReadCpuTime).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/captions_benchmark_support.h"
#include "benchmark/benchmark.h"
#include "content/browser/loader/html_document_reader.h"

namespace {

constexpr size_t kDocumentBytes = 1 << 20;

// `head`, then `unit(i)` for i = 0, 1, ... while the document stays within
// kDocumentBytes.
std::string Document(std::string head,
                     const std::function<std::string(int)>& unit) {
  std::string document = std::move(head);
  for (int i = 0;; ++i) {
    const std::string next = unit(i);
    if (document.size() + next.size() > kDocumentBytes) {
      return document;
    }
    document += next;
  }
}

std::string Repeated(std::string head, const std::string& unit) {
  return Document(std::move(head), [&unit](int) { return unit; });
}

std::string Times(int count, const std::string& unit) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += unit;
  }
  return out;
}

// Attribute names a0 .. a(count - 1).
std::string AttributeNames(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += " a" + std::to_string(i);
  }
  return out;
}

// Open elements that, below <html> and <body>, fill the depth the parser
// allows, so that each later token scans all of them.
constexpr int kFillingDepth = content::kMaxDomDepth - 3;

const std::vector<std::pair<std::string, std::string>>& Shapes() {
  static const auto* shapes =
      new std::vector<std::pair<std::string, std::string>>{
          {"BM_Flat", Document("<!doctype html><title>flat</title>",
                               [](int i) {
                                 return "<p class=\"c" + std::to_string(i % 7) +
                                        "\" id=\"p" + std::to_string(i) +
                                        "\">text " + std::to_string(i) +
                                        " <a href=\"/l" + std::to_string(i) +
                                        "\">link</a></p>\n";
                               })},
          {"BM_NestedDivs", Repeated("", "<div>")},
          {"BM_NestedFormatting", Repeated("", "<b>")},
          {"BM_NestedTables", Repeated("", "<table><tr><td>")},
          {"BM_MisnestedFormatting", Repeated("", "<b><p>x</b>y")},
          {"BM_MisnestedLinks", Repeated("", "<a>x")},
          {"BM_ReopenedFormatting",
           Document("",
                    [](int i) {
                      return "<p><b id=" + std::to_string(i) + ">x</p>";
                    })},
          {"BM_ListItemsAtDepth",
           Repeated(Times(kFillingDepth, "<span>"), "<li>")},
          {"BM_UnknownEndTagsAtDepth",
           Repeated(Times(kFillingDepth, "<span>"), "</x>")},
          {"BM_ManyAttributes",
           "<div" +
               Document("", [](int i) { return " a" + std::to_string(i); })
                   .substr(0, kDocumentBytes - 5) +
               ">"},
          {"BM_ElementsAtTheAttributeBound",
           Repeated("", "<i" +
                            AttributeNames(content::kMaxAttributesPerElement) +
                            ">x</i>")},
          // Each formatting element is compared, attribute by attribute, with
          // the open ones that have the same tag.
          {"BM_FormattingElementsAlike",
           Document(
               [] {
                 std::string head;
                 for (int i = 0; i < kFillingDepth; ++i) {
                   head +=
                       "<i" +
                       AttributeNames(content::kMaxAttributesPerElement - 1) +
                       " x=" + std::to_string(i) + ">";
                 }
                 return head;
               }(),
               [](int) {
                 return "<i" +
                        AttributeNames(content::kMaxAttributesPerElement - 1) +
                        " x=y></i>";
               })},
          // Each <body> start tag's attributes are merged into the body, each
          // looked up among the body's.
          {"BM_RepeatedBodyAttributes",
           Document("",
                    [](int i) { return "<body b" + std::to_string(i) + ">"; })},
      };
  return *shapes;
}

void ReadDocument(benchmark::State& state, const std::string* document) {
  size_t elements = 0;
  for (auto _ : state) {
    const content::HtmlReading reading = content::ReadHtmlDocument(*document);
    elements = reading.elements.size();
    benchmark::DoNotOptimize(elements);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(document->size()));
  state.counters["elements_kept"] = static_cast<double>(elements);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> ratios;
  for (const auto& [name, document] : Shapes()) {
    benchmark::RegisterBenchmark(name.c_str(), ReadDocument, &document)
        ->Unit(benchmark::kMillisecond);
    if (name != "BM_Flat") {
      ratios.emplace_back(name, "BM_Flat");
    }
  }
  return welm_bench::RunWithRatios(argc, argv, ratios);
}
