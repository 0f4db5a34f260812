/*
 * Turns an HTML document into a flat HtmlReading: its elements with the index of their parent, its
 * title and the subresources it names. ReadHtmlDocument runs gumbo inside an allocation scope that
 * bounds its memory and time, then Reader walks the resulting tree once and fills in the same
 * reading. When the parser stops early at a cap, what it built so far is still walked and the
 * reading records the cap. An abandoned parse has no tree, so its reading holds little more than
 * the reason.
 */
#include "content/browser/loader/html_document_reader.h"

#include <gumbo.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/strings/string_util.h"
#include "content/browser/loader/gumbo_allocation.h"
#include "third_party/blink/public/mojom/loader/resource_load_info.mojom-shared.h"

namespace content {
namespace {

using blink::mojom::ResourceType;

struct GumboOutputDeleter {
  void operator()(GumboOutput* output) const { gumbo_destroy_output(output); }
};

bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

std::string CollapseWhitespace(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (IsAsciiSpace(c)) {
      // A run of white space is only remembered here and written before the next other character,
      // which drops it at both ends: " a \n b " becomes "a b".
      space = !out.empty();
      continue;
    }
    if (space) {
      out += ' ';
      space = false;
    }
    out += c;
  }
  return out;
}

std::string TagName(const GumboElement& element) {
  if (element.tag != GUMBO_TAG_UNKNOWN) {
    return gumbo_normalized_tagname(element.tag);
  }
  // A tag that gumbo doesn't know has no normalized name, so the element's own name is
  // lower-cased; that is how <Picture> compares equal to "picture" in Walk.
  return base::ToLowerASCII(element.name);
}

// Gives null for an absent attribute, which Trimmed, RelHas and PreloadDestination accept as
// empty. The pointer belongs to the parse output and must not outlive it.
const char* Attribute(const GumboElement& element, const char* name) {
  const GumboAttribute* attribute =
      gumbo_get_attribute(&element.attributes, name);
  return attribute ? attribute->value : nullptr;
}

std::string Trimmed(const char* value) {
  return std::string(
      base::TrimWhitespaceASCII(value ? value : "", base::TRIM_ALL));
}

// Whether the space-separated `rel` list holds `token` (ASCII case-blind).
bool RelHas(const char* rel, std::string_view token) {
  std::string_view rest = rel ? rel : "";
  while (!rest.empty()) {
    size_t start = 0;
    while (start < rest.size() && IsAsciiSpace(rest[start])) {
      ++start;
    }
    size_t end = start;
    while (end < rest.size() && !IsAsciiSpace(rest[end])) {
      ++end;
    }
    if (end > start && base::EqualsCaseInsensitiveASCII(
                           rest.substr(start, end - start), token)) {
      return true;
    }
    // What remains starts at the white space after the token or is empty, so each pass moves on.
    // For "shortcut icon" the first pass tests "shortcut" and leaves " icon" for the second. Whole
    // tokens are compared, so "icon" does not match "apple-touch-icon".
    rest = rest.substr(end);
  }
  return false;
}

// The destination and resource type of a preload, from its "as".
std::pair<std::string, ResourceType> PreloadDestination(const char* as) {
  const std::string value = base::ToLowerASCII(Trimmed(as));
  if (value == "script")
    return {"script", ResourceType::kScript};
  if (value == "style")
    return {"style", ResourceType::kStylesheet};
  if (value == "image")
    return {"image", ResourceType::kImage};
  if (value == "font")
    return {"font", ResourceType::kFontResource};
  if (value == "fetch")
    return {"empty", ResourceType::kXhr};
  if (value == "audio" || value == "video" || value == "track") {
    return {value, ResourceType::kMedia};
  }
  // A missing or unknown "as" still gives a subresource, with the same destination as a fetch but
  // the general type.
  return {"empty", ResourceType::kSubResource};
}

enum class Media { kNone, kVideo, kAudio, kPicture };

class Reader {
 public:
  explicit Reader(HtmlReading& reading) : reading_(reading) {}

  // Visits the tree depth first with a stack of its own, so deep nesting does not use up the call
  // stack. Children are pushed last to first, so the first is popped first and elements come out
  // in document order, a parent before its children.
  void Walk(const GumboNode* root) {
    struct Item {
      const GumboNode* node;
      int parent;
      size_t depth;
      // The enclosing media or picture element, for <source>.
      Media media;
    };
    std::vector<Item> stack;
    const GumboVector& top = root->v.document.children;
    for (unsigned i = top.length; i > 0; --i) {
      stack.push_back({static_cast<const GumboNode*>(top.data[i - 1]), -1, 1,
                       Media::kNone});
    }
    while (!stack.empty()) {
      const Item item = stack.back();
      stack.pop_back();
      if (item.node->type != GUMBO_NODE_ELEMENT &&
          item.node->type != GUMBO_NODE_TEMPLATE) {
        continue;
      }
      // The document is read up to its first element nested too deep. The
      // parser stops after the token that opens one, which may open several
      // (the formatting elements it reopens), and reads on past a void one.
      if (item.depth > kMaxDomDepth) {
        reading_.depth_capped = true;
        return;
      }
      const GumboElement& element = item.node->v.element;
      // Counts elements that are then left out as well, so that a total above elements.size()
      // shows that some were dropped.
      ++reading_.elements_parsed;
      const int parent = item.parent;
      if (element.attributes.length > kMaxAttributesPerElement) {
        reading_.attributes_capped = true;
      }
      size_t index = reading_.elements.size();
      // Keep must come last: it charges the element's bytes, which should happen only once the
      // other conditions hold.
      const bool kept = !full_ && index < kMaxDomElements && Keep(element);
      if (kept) {
        HtmlElement kept_element;
        kept_element.tag = TagName(element);
        kept_element.parent = parent;
        const unsigned attributes = std::min<unsigned>(
            element.attributes.length, kMaxAttributesPerElement);
        for (unsigned i = 0; i < attributes; ++i) {
          const auto* attribute =
              static_cast<const GumboAttribute*>(element.attributes.data[i]);
          kept_element.attributes.emplace_back(attribute->name,
                                               attribute->value);
        }
        reading_.elements.push_back(std::move(kept_element));
      } else {
        // The kept elements stay a tree: none after the first left out.
        full_ = true;
        // Gives a left-out element an index beyond that of any kept one and different from the
        // others': the 7th element parsed gets kMaxDomElements + 7. Its subresources are still
        // noted under that index.
        index = kMaxDomElements + reading_.elements_parsed;
      }
      // An SVG or MathML element is kept itself, but its children are not walked. An SVG <title>
      // therefore can't become the document's title.
      if (element.tag_namespace != GUMBO_NAMESPACE_HTML) {
        continue;
      }
      NoteTitle(item.node);
      NoteSubresources(element, index, item.media);
      // A template's content is inert: nothing in it loads.
      if (element.tag == GUMBO_TAG_TEMPLATE) {
        continue;
      }
      // The kind is inherited through other elements, so a <source> inside a <div> in a <video>
      // still counts as video; the innermost media or picture element decides.
      Media media = item.media;
      if (element.tag == GUMBO_TAG_VIDEO) {
        media = Media::kVideo;
      } else if (element.tag == GUMBO_TAG_AUDIO) {
        media = Media::kAudio;
      } else if (kept ? reading_.elements[index].tag == "picture"
                      : TagName(element) == "picture") {
        // The parser of this version knows no <picture>.
        media = Media::kPicture;
      }
      // After an element is left out, full_ keeps its descendants out too, so the parent passed on
      // in that case is not stored in any kept element.
      const int child_parent = kept ? static_cast<int>(index) : parent;
      for (unsigned i = element.children.length; i > 0; --i) {
        stack.push_back(
            {static_cast<const GumboNode*>(element.children.data[i - 1]),
             child_parent, item.depth + 1, media});
      }
    }
  }

 private:
  // Whether `element` fits in what the reading may keep, counting it if so.
  bool Keep(const GumboElement& element) {
    size_t bytes =
        sizeof(HtmlElement) +
        (element.tag == GUMBO_TAG_UNKNOWN ? strlen(element.name) : 0);
    const unsigned attributes =
        std::min<unsigned>(element.attributes.length, kMaxAttributesPerElement);
    for (unsigned i = 0; i < attributes; ++i) {
      const auto* attribute =
          static_cast<const GumboAttribute*>(element.attributes.data[i]);
      bytes += sizeof(std::pair<std::string, std::string>) +
               strlen(attribute->name) + strlen(attribute->value);
    }
    if (kept_bytes_ + bytes > kMaxReadingBytes) {
      return false;
    }
    kept_bytes_ += bytes;
    return true;
  }

  void NoteTitle(const GumboNode* node) {
    const GumboElement& element = node->v.element;
    if (element.tag != GUMBO_TAG_TITLE || seen_title_) {
      return;
    }
    // Set before the text is looked at, so an empty first <title> still wins over a later one.
    seen_title_ = true;
    std::string text;
    for (unsigned i = 0; i < element.children.length; ++i) {
      const auto* child =
          static_cast<const GumboNode*>(element.children.data[i]);
      if (child->type == GUMBO_NODE_TEXT ||
          child->type == GUMBO_NODE_WHITESPACE) {
        text += child->v.text.text;
      }
    }
    reading_.title = CollapseWhitespace(text);
  }

  // An empty URL is neither counted nor recorded. Past the cap only the count grows, so with three
  // URLs too many subresources_named ends three above subresources.size().
  void Add(std::string url,
           std::string destination,
           ResourceType resource_type,
           size_t element) {
    if (url.empty()) {
      return;
    }
    ++reading_.subresources_named;
    if (reading_.subresources.size() < kMaxSubresourcesPerDocument) {
      reading_.subresources.push_back({std::move(url), std::move(destination),
                                       static_cast<int>(resource_type),
                                       element});
    }
  }

  void NoteSubresources(const GumboElement& element,
                        size_t index,
                        Media media) {
    switch (element.tag) {
      case GUMBO_TAG_IMG: {
        std::string src = Trimmed(Attribute(element, "src"));
        // srcset is only a fallback here, so an image gives at most one subresource.
        if (src.empty()) {
          src = FirstSrcsetCandidate(Trimmed(Attribute(element, "srcset")));
        }
        Add(std::move(src), "image", ResourceType::kImage, index);
        break;
      }
      case GUMBO_TAG_SCRIPT:
        Add(Trimmed(Attribute(element, "src")), "script", ResourceType::kScript,
            index);
        break;
      case GUMBO_TAG_LINK: {
        const char* rel = Attribute(element, "rel");
        std::string href = Trimmed(Attribute(element, "href"));
        // The order decides for a link with several tokens: rel="preload stylesheet" is recorded
        // once, as a stylesheet. Links with none of the three tokens name nothing to load.
        if (RelHas(rel, "stylesheet")) {
          Add(std::move(href), "style", ResourceType::kStylesheet, index);
        } else if (RelHas(rel, "icon")) {
          Add(std::move(href), "image", ResourceType::kFavicon, index);
        } else if (RelHas(rel, "preload")) {
          auto [destination, type] =
              PreloadDestination(Attribute(element, "as"));
          Add(std::move(href), std::move(destination), type, index);
        }
        break;
      }
      case GUMBO_TAG_VIDEO:
      case GUMBO_TAG_AUDIO: {
        const std::string kind =
            element.tag == GUMBO_TAG_VIDEO ? "video" : "audio";
        // A video can give two entries, first its poster as an image and then its src as media.
        // Nested <source> elements add their own when Walk reaches them.
        if (element.tag == GUMBO_TAG_VIDEO) {
          Add(Trimmed(Attribute(element, "poster")), "image",
              ResourceType::kImage, index);
        }
        Add(Trimmed(Attribute(element, "src")), kind, ResourceType::kMedia,
            index);
        break;
      }
      // What a <source> means depends on what encloses it: src inside video or audio, srcset
      // inside picture. Elsewhere it is ignored.
      case GUMBO_TAG_SOURCE:
        if (media == Media::kVideo || media == Media::kAudio) {
          Add(Trimmed(Attribute(element, "src")),
              media == Media::kVideo ? "video" : "audio", ResourceType::kMedia,
              index);
        } else if (media == Media::kPicture) {
          Add(FirstSrcsetCandidate(Trimmed(Attribute(element, "srcset"))),
              "image", ResourceType::kImage, index);
        }
        break;
      case GUMBO_TAG_IFRAME:
        Add(Trimmed(Attribute(element, "src")), "iframe",
            ResourceType::kSubFrame, index);
        break;
      default:
        break;
    }
  }

  HtmlReading& reading_;
  bool seen_title_ = false;
  size_t kept_bytes_ = 0;
  bool full_ = false;
};

}  // namespace

std::string FirstSrcsetCandidate(std::string_view srcset) {
  size_t start = 0;
  while (start < srcset.size() &&
         (IsAsciiSpace(srcset[start]) || srcset[start] == ',')) {
    ++start;
  }
  size_t end = start;
  while (end < srcset.size() && !IsAsciiSpace(srcset[end])) {
    ++end;
  }
  std::string_view url = srcset.substr(start, end - start);
  // The URL ends only at white space, so "a.png, b.png" first yields "a.png," and loses its comma
  // here. Commas within the URL stay, so "a.png,b.png" is returned whole.
  while (!url.empty() && url.back() == ',') {
    url.remove_suffix(1);
  }
  return std::string(url);
}

// Parses first and walks afterwards, so the limits passed in bound only the parse; the walk has
// caps of its own. The returned reading owns copies of its strings, since the parser's tree is
// gone once the function returns.
HtmlReading ReadHtmlDocument(std::string_view html,
                             uint64_t max_parser_work,
                             size_t max_parse_memory) {
  HtmlReading reading;
  // Declared before the output, so that it ends after the output's
  // destruction.
  GumboAllocationScope allocations;
  GumboOptions options = kGumboDefaultOptions;
  // Each recorded error copies the stack of open elements, and none is used.
  options.max_errors = 0;
  // Bounded nesting keeps the parser's scans of open elements short.
  options.max_tree_depth = kMaxDomDepth;
  // One more than an element keeps, so that an element that had more shows it
  // whatever status the parse ends with; the parser compares each attribute
  // with the ones before it.
  options.max_attributes = static_cast<int>(kMaxAttributesPerElement) + 1;
  options.max_work = max_parser_work;
  const std::unique_ptr<GumboOutput, GumboOutputDeleter> output(
      allocations.Parse(options, html.data(), html.size(), max_parse_memory,
                        kMaxReadCpuTime));
  // Read before the null check, so that an abandoned parse reports its peak too.
  reading.parser_peak_bytes = allocations.peak_bytes();
  if (!output) {
    switch (allocations.abandoned()) {
      case GumboAllocationScope::Abandoned::kWork:
        reading.abandoned = HtmlReading::Abandoned::kWork;
        break;
      case GumboAllocationScope::Abandoned::kMemory:
        reading.abandoned = HtmlReading::Abandoned::kMemory;
        break;
      // A null output without a recorded reason is reported like a timeout, so that the reading is
      // still marked as abandoned instead of looking like an empty document.
      case GumboAllocationScope::Abandoned::kNo:
      case GumboAllocationScope::Abandoned::kTime:
        reading.abandoned = HtmlReading::Abandoned::kTime;
        break;
    }
    return reading;
  }
  reading.parser_work = output->work;
  if (output->document) {
    Reader(reading).Walk(output->document);
  }
  // Walk may have set this flag already. Both places are needed, because the parser can stop for
  // depth without Walk meeting an element past the limit.
  if (output->status == GUMBO_STATUS_TREE_TOO_DEEP) {
    reading.depth_capped = true;
  } else if (output->status == GUMBO_STATUS_TOO_MUCH_WORK ||
             output->status == GUMBO_STATUS_OUT_OF_MEMORY) {
    // One status sets exactly one of the two flags, and the stop position is filled in only for
    // these two cases.
    reading.work_capped = output->status == GUMBO_STATUS_TOO_MUCH_WORK;
    reading.memory_capped = output->status == GUMBO_STATUS_OUT_OF_MEMORY;
    reading.stopped_at = {output->stop_position.line,
                          output->stop_position.column,
                          output->stop_position.offset};
  }
  return reading;
}

}  // namespace content
