// The time to read a 1 MiB document of each hostile shape, and of a realistic
// article page, against a flat document of the same size: sibling paragraphs
// with attributes, text and a link. The parser stops at nesting past the DOM's
// depth, bounds an element's attributes and stops once its work passes
// kMaxParserWork, so that shapes whose work grows by the square of their size
// (the last ones) cost a few times the flat one at most, and once its memory
// passes kMaxParseMemory (copies of formatting elements are cheap work that
// adds up). Each reading reports the elements it kept, its share of the work
// bound (past 1: it stopped there), the parse's peak memory and the bytes it
// read; they are the same in every build.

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

// An article page as sites make them: a head with styles and scripts, layout
// wrappers a dozen deep, then sections of headings, paragraphs with inline
// formatting and links, lists, small tables and images, and a footer.
std::string RealisticPage() {
  std::string head =
      "<!doctype html><html lang=en><head><meta charset=utf-8>"
      "<title>An article</title><link rel=stylesheet href=/site.css>"
      "<script src=/app.js defer></script></head><body class=article>";
  for (int i = 0; i < 12; ++i) {
    head += "<div class=\"wrap-" + std::to_string(i) + "\">";
  }
  return Document(std::move(head), [](int i) {
    const std::string n = std::to_string(i);
    std::string section = "<section id=s" + n + "><h2>Section " + n +
                          "</h2><p>Some <b>bold</b> and <i>italic</i> words, "
                          "a <a href=\"/page/" +
                          n +
                          "\">link to another page</a>, <em>emphasis</em> and "
                          "<code>code()</code> in running text of a paragraph "
                          "long enough to wrap on a screen.</p>";
    section += "<figure><img src=\"/img/" + n + ".jpg\" srcset=\"/img/" + n +
               "@2x.jpg 2x\" alt=\"A picture\" width=640 height=360>"
               "<figcaption>A caption</figcaption></figure>";
    section += "<ul class=links>";
    for (int j = 0; j < 5; ++j) {
      section += "<li><a href=\"/item/" + n + "/" + std::to_string(j) +
                 "\">Item " + std::to_string(j) + "</a> with a note</li>";
    }
    section +=
        "</ul><table class=data><thead><tr><th>Name<th>Value<th>Unit"
        "</thead><tbody>";
    for (int j = 0; j < 4; ++j) {
      section += "<tr><td>row " + std::to_string(j) + "<td><span class=num>" +
                 std::to_string(i * j) + "</span><td>kg";
    }
    section +=
        "</tbody></table><p>A closing paragraph with <strong>strong"
        "</strong> text.</p></section>\n";
    return section;
  });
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
          {"BM_RealisticPage", RealisticPage()},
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
          // Formatting elements that a paragraph closed are copied into each
          // next paragraph's text: the parse's memory grows by hundreds of
          // elements a paragraph.
          {"BM_FormattingCopies", Repeated(
                                      [] {
                                        std::string head = "<p>";
                                        for (int i = 0; i < 500; ++i) {
                                          head += "<b id=" + std::to_string(i) +
                                                  ">";
                                        }
                                        return head + "</p>";
                                      }(),
                                      "<p>x</p>")},
          // Each <body> start tag's attributes are merged into the body, each
          // looked up among the body's.
          {"BM_RepeatedBodyAttributes",
           Document("",
                    [](int i) { return "<body b" + std::to_string(i) + ">"; })},
      };
  return *shapes;
}

void ReadDocument(benchmark::State& state, const std::string* document) {
  content::HtmlReading reading;
  for (auto _ : state) {
    reading = content::ReadHtmlDocument(*document);
    benchmark::DoNotOptimize(reading.elements.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(document->size()));
  state.counters["elements_kept"] =
      static_cast<double>(reading.elements.size());
  // An abandoned parse did at least twice the bound's work.
  state.counters["work_share"] =
      reading.abandoned == content::HtmlReading::Abandoned::kWork
          ? 2.0
          : static_cast<double>(reading.parser_work) /
                static_cast<double>(content::kMaxParserWork);
  state.counters["read_bytes"] = static_cast<double>(
      reading.work_capped || reading.memory_capped ? reading.stopped_at.offset
                                                   : document->size());
  state.counters["parse_MiB"] =
      static_cast<double>(reading.parser_peak_bytes) / (1 << 20);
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
