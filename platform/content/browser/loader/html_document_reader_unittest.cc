#include "content/browser/loader/html_document_reader.h"

#include <string>
#include <vector>

#include "content/browser/loader/fuzz/html_document_reader_fuzzer_body.h"
#include "gtest/gtest.h"
#include "test/fuzz_mutations.h"

namespace content {
namespace {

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

TEST(HtmlDocumentReaderTest, CapsHoldAndSaySo) {
  std::string deep;
  for (int i = 0; i < 10'000; ++i) {
    deep += "<div>";
  }
  deep += "<img src=deep.png>";
  const HtmlReading deep_reading = ReadHtmlDocument(deep);
  EXPECT_TRUE(deep_reading.depth_capped);
  EXPECT_EQ(Named(deep_reading), std::vector<std::string>{"image/4 deep.png"});
  EXPECT_TRUE(HtmlReadingHolds(deep));

  std::string many;
  for (int i = 0; i < 10'000; ++i) {
    many += "<img src=i" + std::to_string(i) + ".png>";
  }
  const HtmlReading many_reading = ReadHtmlDocument(many);
  EXPECT_EQ(many_reading.subresources_named, 10'000u);
  ASSERT_EQ(many_reading.subresources.size(), kMaxSubresourcesPerDocument);
  EXPECT_EQ(many_reading.subresources.back().url, "i255.png");
}

// The fuzz target's body over seeds and their mutations.
TEST(HtmlDocumentReaderTest, FuzzBodyHolds) {
  const std::string seeds[] = {
      "<!doctype html><title> T </title><img srcset='a 1x, b 2x'>"
      "<video poster=p src=v><source src=s></video><iframe src=f></iframe>",
      "<table><tr><td><a><b><i><p>x</a></b></table><template><img src=t>",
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
