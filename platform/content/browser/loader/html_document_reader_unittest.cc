#include "content/browser/loader/html_document_reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/browser/loader/fuzz/html_document_reader_fuzzer_body.h"
#include "gtest/gtest.h"
#include "test/fuzz_mutations.h"

namespace content {
namespace {

// What a parse near the work bound does: the count of the parser's patch, the
// same in every build.
constexpr uint64_t kPastWork = 100'004'918;
constexpr size_t kPastStop = 96'858;
constexpr uint64_t kUnderWork = 82'721'927;

std::vector<std::string> Named(const HtmlReading& reading) {
  std::vector<std::string> out;
  for (const HtmlSubresource& subresource : reading.subresources) {
    out.push_back(subresource.destination + "/" +
                  std::to_string(subresource.resource_type) + " " +
                  subresource.url);
  }
  return out;
}

TEST(HtmlDocumentReaderTest, NamesEachSubresourceWithItsDestination) {
  const struct {
    const char* html;
    std::vector<std::string> named;
  } kCases[] = {
      {"<img src=' a.png '>", {"image/4 a.png"}},
      {"<img srcset='b.png 1x, c.png 2x'>", {"image/4 b.png"}},
      {"<img src=a.png srcset='b.png 2x'>", {"image/4 a.png"}},
      {"<img srcset=',,d.png,'>", {"image/4 d.png"}},
      {"<script src=s.js></script><script>inline()</script>",
       {"script/3 s.js"}},
      {"<link rel=stylesheet href=s.css><link rel='shortcut ICON' href=f.ico>"
       "<link rel=preload as=font href=f.woff><link rel=preload href=x>"
       "<link rel=alternate href=alt.html>",
       {"style/2 s.css", "image/12 f.ico", "font/5 f.woff", "empty/6 x"}},
      {"<video src=v.webm poster=p.png><source src=v2.webm></video>",
       {"image/4 p.png", "video/8 v.webm", "video/8 v2.webm"}},
      {"<audio><source src=a.ogg></audio>", {"audio/8 a.ogg"}},
      {"<picture><source srcset='w.webp 1x'><img src=i.png></picture>",
       {"image/4 w.webp", "image/4 i.png"}},
      {"<iframe src=child.html></iframe>", {"iframe/1 child.html"}},
      // Inert or foreign content loads nothing.
      {"<template><img src=t.png></template><svg><script src=svg.js></script>"
       "</svg><img>",
       {}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Named(ReadHtmlDocument(c.html)), c.named) << c.html;
  }
}

TEST(HtmlDocumentReaderTest, TitleIsTheFirstWithItsWhiteSpaceCollapsed) {
  EXPECT_EQ(ReadHtmlDocument("<title>\n  Stand-up \t call </title>"
                             "<title>second</title>")
                .title,
            "Stand-up call");
  EXPECT_EQ(ReadHtmlDocument("<title>a &amp; b</title>").title, "a & b");
  EXPECT_EQ(ReadHtmlDocument("<p>no title").title, "");
  // Malformed markup still gives its title and its image.
  const HtmlReading reading =
      ReadHtmlDocument("<<title>x<</ti<tle></title><img src=a.png <p</div>");
  EXPECT_EQ(reading.title, "x<</ti<tle>");
  EXPECT_EQ(Named(reading), std::vector<std::string>{"image/4 a.png"});
}

TEST(HtmlDocumentReaderTest, ElementsKeepTheirTreeAndAttributes) {
  const HtmlReading reading =
      ReadHtmlDocument("<div id=a><video width=640 autoplay></video></div>");
  ASSERT_EQ(reading.elements.size(), 5u);  // html, head, body, div, video
  EXPECT_EQ(reading.elements[3].tag, "div");
  EXPECT_EQ(reading.elements[4].tag, "video");
  EXPECT_EQ(reading.elements[4].parent, 3);
  EXPECT_EQ(reading.elements[4].attributes,
            (std::vector<std::pair<std::string, std::string>>{
                {"width", "640"}, {"autoplay", ""}}));
}

std::string Times(int count, const std::string& unit) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += unit;
  }
  return out;
}

size_t Depth(const HtmlReading& reading, size_t element) {
  size_t depth = 1;
  for (int parent = reading.elements[element].parent; parent >= 0;
       parent = reading.elements[parent].parent) {
    ++depth;
  }
  return depth;
}

TEST(HtmlDocumentReaderTest, ReadingStopsWhereElementsNestTooDeep) {
  // Below <html> and <body>, 509 <div>s and an element in them fill the depth
  // the DOM keeps.
  const std::string filled = "<img src=before.png>" + Times(509, "<div>");
  const HtmlReading full = ReadHtmlDocument(filled + "<img src=at-512.png>");
  EXPECT_FALSE(full.depth_capped);
  EXPECT_EQ(Named(full), (std::vector<std::string>{"image/4 before.png",
                                                   "image/4 at-512.png"}));
  ASSERT_FALSE(full.elements.empty());
  EXPECT_EQ(Depth(full, full.elements.size() - 1), kMaxDomDepth);

  const struct {
    const char* name;
    std::string html;
  } kCases[] = {
      {"an element too deep", filled + "<div><span><img src=after.png>"},
      // The parser reads on past a void element, which the stack of open
      // elements never holds; the reading stops at it all the same.
      {"a void element too deep",
       filled + "<div><img src=after.png></div><img src=after.png>"},
      // The parser stops with a token it was to handle again (the table that
      // closes the cell) not yet freed: the reader frees it.
      {"tables in forms in cells", "<img src=before.png>" +
                                       Times(200, "<form><table><tr><td>") +
                                       "<img src=after.png>"},
      {"1 MiB of <div>", "<img src=before.png>" + Times(200'000, "<div>") +
                             "<img src=after.png>"},
      // Each <b> reopens the formatting elements that paragraphs closed: one
      // token nests a hundred of them past the bound.
      {"formatting elements reopened at once",
       "<img src=before.png>" + Times(400, "<div>") +
           [] {
             std::string html;
             for (int i = 0; i < 120; ++i) {
               html += "<p><b id=" + std::to_string(i) + "></p>";
             }
             return html;
           }() +
           "<b><img src=after.png>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const HtmlReading reading = ReadHtmlDocument(c.html);
    EXPECT_TRUE(reading.depth_capped);
    EXPECT_EQ(Named(reading), std::vector<std::string>{"image/4 before.png"});
    size_t deepest = 0;
    for (size_t i = 0; i < reading.elements.size(); ++i) {
      deepest = std::max(deepest, Depth(reading, i));
    }
    EXPECT_LE(deepest, kMaxDomDepth);
    EXPECT_TRUE(HtmlReadingHolds(c.html));
  }
}

TEST(HtmlDocumentReaderTest, AnElementKeepsItsFirstAttributesAndTheRestIsRead) {
  std::string attributes;
  for (size_t i = 0; i < 100'000; ++i) {
    attributes += " a" + std::to_string(i);
  }
  const HtmlReading many =
      ReadHtmlDocument("<div" + attributes + "></div><img src=after.png>");
  EXPECT_TRUE(many.attributes_capped);
  ASSERT_EQ(many.elements.size(), 5u);  // html, head, body, div, img
  ASSERT_EQ(many.elements[3].attributes.size(), kMaxAttributesPerElement);
  EXPECT_EQ(many.elements[3].attributes.front().first, "a0");
  EXPECT_EQ(many.elements[3].attributes.back().first, "a399");
  EXPECT_EQ(Named(many), std::vector<std::string>{"image/4 after.png"});

  // Repeated <body> tags add their attributes to the one body.
  std::string bodies;
  for (int i = 0; i < 1'000; ++i) {
    bodies += "<body b" + std::to_string(i) + ">";
  }
  const HtmlReading merged = ReadHtmlDocument(bodies);
  EXPECT_TRUE(merged.attributes_capped);
  ASSERT_EQ(merged.elements.size(), 3u);  // html, head, body
  EXPECT_EQ(merged.elements[2].attributes.size(), kMaxAttributesPerElement);

  const std::string at_bound =
      "<div" + attributes.substr(0, attributes.find(" a400")) + ">";
  const HtmlReading exact = ReadHtmlDocument(at_bound);
  EXPECT_FALSE(exact.attributes_capped);
  ASSERT_EQ(exact.elements.size(), 4u);  // html, head, body, div
  EXPECT_EQ(exact.elements[3].attributes.size(), kMaxAttributesPerElement);
  // An end tag's attributes are no element's.
  EXPECT_FALSE(ReadHtmlDocument("<p></p" + attributes + ">").attributes_capped);
}

std::string AttributeNames(size_t count) {
  std::string names;
  for (size_t i = 0; i < count; ++i) {
    names += " a" + std::to_string(i);
  }
  return names;
}

// 1 MiB of formatting elements alike, each compared attribute by attribute
// with the open ones of its tag.
std::string FormattingElementsAlike() {
  const std::string names = AttributeNames(kMaxAttributesPerElement - 1);
  std::string alike;
  for (int i = 0; i < 500; ++i) {
    alike += "<i" + names + " x=" + std::to_string(i) + ">";
  }
  while (alike.size() < (1 << 20)) {
    alike += "<i" + names + " x=y></i>";
  }
  return alike;
}

// <body> tags repeated, each adding an attribute looked up among the body's.
std::string RepeatedBodyAttributes(size_t bytes) {
  std::string bodies;
  for (int i = 0; bodies.size() < bytes; ++i) {
    bodies += "<body b" + std::to_string(i) + ">";
  }
  return bodies;
}

// Shapes whose parse costs work by the square of their size, whatever the
// parser's other bounds, stop after the token that passes the work bound: what
// came before is read, and the reading says where it stopped.
TEST(HtmlDocumentReaderTest, AParsePastItsWorkKeepsWhatCameBefore) {
  const std::string before = "<title>t</title><img src=a.png>";
  const struct {
    const char* name;
    std::string html;
  } kCases[] = {
      {"formatting elements alike", before + FormattingElementsAlike()},
      {"<body> tags repeated", before + RepeatedBodyAttributes(1 << 20)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const HtmlReading reading = ReadHtmlDocument(c.html);
    EXPECT_TRUE(reading.work_capped);
    EXPECT_EQ(reading.abandoned, HtmlReading::Abandoned::kNo);
    EXPECT_GT(reading.parser_work, kMaxParserWork);
    EXPECT_EQ(reading.title, "t");
    EXPECT_EQ(Named(reading), std::vector<std::string>{"image/4 a.png"});
    EXPECT_GT(reading.stopped_at.offset, before.size());
    EXPECT_LT(reading.stopped_at.offset, c.html.size() / 2);
    // One line of ASCII: the column follows the byte.
    EXPECT_EQ(reading.stopped_at.line, 1u);
    EXPECT_EQ(reading.stopped_at.column, reading.stopped_at.offset + 1);
    EXPECT_TRUE(HtmlReadingHolds(c.html));
  }
  EXPECT_FALSE(ReadHtmlDocument(RepeatedBodyAttributes(1000)).work_capped);
}

// Work is counted, not timed: a document near the bound reads the same in
// every build and on every machine, however busy.
TEST(HtmlDocumentReaderTest, ADocumentNearItsWorkBoundReadsTheSameEveryTime) {
  const std::string past = RepeatedBodyAttributes(1 << 20);
  const std::string under = RepeatedBodyAttributes(88'000);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const HtmlReading cut = ReadHtmlDocument(past);
    EXPECT_TRUE(cut.work_capped);
    EXPECT_EQ(cut.parser_work, kPastWork);
    EXPECT_EQ(cut.stopped_at.offset, kPastStop);
    ASSERT_EQ(cut.elements.size(), 3u);  // html, head, body
    EXPECT_EQ(cut.elements[2].attributes.size(), kMaxAttributesPerElement);

    const HtmlReading whole = ReadHtmlDocument(under);
    EXPECT_FALSE(whole.work_capped);
    EXPECT_EQ(whole.parser_work, kUnderWork);
    EXPECT_GT(whole.parser_work, kMaxParserWork * 3 / 4);
  }
}

// Formatting elements that paragraphs closed, each reopened as a copy in the
// next paragraph's text: a few bytes of markup ask for hundreds of elements.
std::string ReopenedFormattingElements(int paragraphs) {
  std::string html = "<p>";
  for (int i = 0; i < 500; ++i) {
    html += "<b id=" + std::to_string(i) + ">";
  }
  return html + "</p>" + Times(paragraphs, "<p>x</p>");
}

// The parser's work does not bound its memory: copies of formatting elements
// are cheap to make and add up. Past the memory bound the parse stops after
// the token at hand, as past its work.
TEST(HtmlDocumentReaderTest, AParsePastItsMemoryKeepsWhatCameBefore) {
  const std::string before = "<title>t</title><img src=a.png>";
  const std::string html = before + ReopenedFormattingElements(20'000);
  const HtmlReading reading = ReadHtmlDocument(html);
  EXPECT_TRUE(reading.memory_capped);
  EXPECT_FALSE(reading.work_capped);
  EXPECT_LT(reading.parser_work, kMaxParserWork / 10);
  EXPECT_GT(reading.parser_peak_bytes, kMaxParseMemory);
  EXPECT_LT(reading.parser_peak_bytes, kMaxParseMemory + kMaxParseMemory / 8);
  EXPECT_EQ(reading.title, "t");
  EXPECT_EQ(Named(reading), std::vector<std::string>{"image/4 a.png"});
  EXPECT_GT(reading.stopped_at.offset, before.size());
  EXPECT_LT(reading.stopped_at.offset, html.size() / 2);
  EXPECT_TRUE(HtmlReadingHolds(html));

  // The same markup, a few paragraphs long, is read whole.
  const HtmlReading whole =
      ReadHtmlDocument(before + ReopenedFormattingElements(20));
  EXPECT_FALSE(whole.memory_capped);
  EXPECT_EQ(whole.elements_parsed, 3 + 2 + 1 + 500 + 20 * 501u);

  // One token that asks for more than twice a small bound (a 200 KiB value)
  // leaves nothing read.
  const HtmlReading abandoned =
      ReadHtmlDocument(before + "<div x=" + std::string(200 * 1024, 'v') + ">",
                       kMaxParserWork, 64 * 1024);
  EXPECT_EQ(abandoned.abandoned, HtmlReading::Abandoned::kMemory);
  EXPECT_EQ(abandoned.title, "");
  EXPECT_TRUE(abandoned.elements.empty());
}

// Each attribute of a tag is compared with those before it: one tag of many
// attributes shows both ends of a small bound.
TEST(HtmlDocumentReaderTest, WorkPastTheBoundStopsAfterItsTokenOrWithin) {
  constexpr uint64_t kBound = 10'000;
  // 150 attributes compare 11,175 times: the parse stops after their tag.
  const HtmlReading stopped = ReadHtmlDocument(
      "<img src=a.png><div" + AttributeNames(150) + "><img src=b.png>", kBound);
  EXPECT_TRUE(stopped.work_capped);
  EXPECT_EQ(stopped.stopped_at.offset, 15u);  // where <div starts
  EXPECT_EQ(stopped.stopped_at.column, 16u);
  EXPECT_EQ(Named(stopped), std::vector<std::string>{"image/4 a.png"});
  ASSERT_EQ(stopped.elements.size(), 5u);  // html, head, body, img, div
  EXPECT_EQ(stopped.elements[4].attributes.size(), 150u);

  // 250 compare 31,125 times, past twice the bound within the tag: nothing of
  // the document is read.
  const HtmlReading abandoned = ReadHtmlDocument(
      "<title>t</title><img src=a.png><div" + AttributeNames(250) + ">",
      kBound);
  EXPECT_EQ(abandoned.abandoned, HtmlReading::Abandoned::kWork);
  EXPECT_FALSE(abandoned.work_capped);
  EXPECT_EQ(abandoned.title, "");
  EXPECT_TRUE(abandoned.elements.empty());
  EXPECT_TRUE(abandoned.subresources.empty());

  // The next parse on the thread starts afresh.
  EXPECT_EQ(ReadHtmlDocument("<img src=c.png>", kBound).abandoned,
            HtmlReading::Abandoned::kNo);
}

TEST(HtmlDocumentReaderTest, SubresourcesPastTheirCapAreCountedNotKept) {
  std::string many;
  for (int i = 0; i < 10'000; ++i) {
    many += "<img src=i" + std::to_string(i) + ".png>";
  }
  const HtmlReading many_reading = ReadHtmlDocument(many);
  EXPECT_EQ(many_reading.subresources_named, 10'000u);
  ASSERT_EQ(many_reading.subresources.size(), kMaxSubresourcesPerDocument);
  EXPECT_EQ(many_reading.subresources.back().url, "i255.png");
}

TEST(HtmlDocumentReaderTest, ElementsPastTheirCapAreCountedNotKept) {
  const HtmlReading reading =
      ReadHtmlDocument(Times(60'000, "<p>") + "<img src=late.png>");
  EXPECT_EQ(reading.elements.size(), kMaxDomElements);
  EXPECT_EQ(reading.elements_parsed, 60'004u);
  ASSERT_EQ(Named(reading), std::vector<std::string>{"image/4 late.png"});
  EXPECT_GT(reading.subresources.front().element, kMaxDomElements);
}

// The fuzz target's body over seeds and their mutations.
TEST(HtmlDocumentReaderTest, FuzzBodyHolds) {
  const std::string seeds[] = {
      "<!doctype html><title> T </title><img srcset='a 1x, b 2x'>"
      "<video poster=p src=v><source src=s></video><iframe src=f></iframe>",
      "<table><tr><td><a><b><i><p>x</a></b></table><template><img src=t>",
      Times(520, "<div>") + "<img src=deep><p><b id=1></p><p><b id=2></p><b>",
      // A <nobr> that the adoption agency ignores, then inserts.
      "<strike><nobr><s><b><i><p></strike><nobr>",
      "<svg><foreignObject><img src=in-svg></foreignObject></svg>",
      std::string("\0<title>\xff\xfe</title>",
                  sizeof("\0<title>\xff\xfe</title>") - 1),
  };
  for (const std::string& seed : seeds) {
    EXPECT_TRUE(HtmlReadingHolds(seed));
    for (const std::string& input : welm::test::MutationsOf(seed, 200, 21)) {
      EXPECT_TRUE(HtmlReadingHolds(input));
    }
  }
}

}  // namespace
}  // namespace content
