#include "query/html_to_text.h"

#include <gumbo.h>

#include <memory>
#include <string>
#include <vector>

#include "text/encoding.h"

namespace quenlit {
namespace {

struct OutputDeleter {
  const GumboOptions* options;
  void operator()(GumboOutput* output) const { gumbo_destroy_output(options, output); }
};
using OutputPtr = std::unique_ptr<GumboOutput, OutputDeleter>;

bool IsHidden(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_TEXTAREA:
      return true;
    default:
      return false;
  }
}

bool IsBlock(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_P:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_UL:
      return true;
    default:
      return false;
  }
}

bool IsCollapsible(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Lays out text runs as CSS "white-space: normal" does: runs of white space
// become one space, dropped at the start and end of a line; block edges ask
// for one line break (several in a row give one), <br> always makes one.
class TextLayout {
 public:
  void AddText(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
      if (IsCollapsible(utf8[i])) {
        pendingSpace_ = true;
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end < utf8.size() && !IsCollapsible(utf8[end])) ++end;
      if (pendingBreak_ && !out_.empty()) {
        out_ += '\n';
      } else if (pendingSpace_ && !AtLineStart()) {
        out_ += ' ';
      }
      pendingBreak_ = pendingSpace_ = false;
      out_.append(utf8.substr(i, end - i));
      i = end;
    }
  }
  void BlockEdge() {
    pendingBreak_ = true;
    pendingSpace_ = false;
  }
  void ForcedBreak() {
    if (pendingBreak_ && !out_.empty() && !AtLineStart()) out_ += '\n';
    out_ += '\n';
    pendingBreak_ = pendingSpace_ = false;
  }
  // The text laid out so far, as it is.
  std::string Take() { return std::move(out_); }

  // The UTF-8 text laid out, each U+00A0 shown as a space.
  std::string Finish() {
    // A non-breaking space shows as a space but never collapses.
    constexpr std::string_view kNbsp = "\xC2\xA0";
    if (out_.find(kNbsp) == std::string::npos) return std::move(out_);
    std::size_t write = 0;
    for (std::size_t read = 0; read < out_.size(); ++read, ++write) {
      if (out_.compare(read, kNbsp.size(), kNbsp) == 0) {
        out_[write] = ' ';
        ++read;
      } else {
        out_[write] = out_[read];
      }
    }
    out_.resize(write);
    return std::move(out_);
  }

 private:
  bool AtLineStart() const { return out_.empty() || out_.back() == '\n'; }

  std::string out_;
  bool pendingSpace_ = false;
  bool pendingBreak_ = false;
};

// Depth-first, with a stack of its own: a hostile page may nest elements far
// deeper than the call stack could follow.
void Walk(const GumboNode* root, TextLayout& layout) {
  struct Open {
    const GumboElement* element;
    unsigned next;
  };
  std::vector<Open> open;
  const auto enter = [&](const GumboNode* node) {
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
        node->type == GUMBO_NODE_CDATA) {
      layout.AddText(node->v.text.text);
      return;
    }
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) return;
    const GumboElement& element = node->v.element;
    if (IsHidden(element.tag)) return;
    if (element.tag == GUMBO_TAG_BR) {
      layout.ForcedBreak();
      return;
    }
    if (IsBlock(element.tag)) layout.BlockEdge();
    // Table cells sit side by side, apart as by white space.
    if (element.tag == GUMBO_TAG_TD || element.tag == GUMBO_TAG_TH) layout.AddText(" ");
    open.push_back({&element, 0});
  };
  enter(root);
  while (!open.empty()) {
    Open& top = open.back();
    if (top.next < top.element->children.length) {
      enter(static_cast<const GumboNode*>(top.element->children.data[top.next++]));
      continue;
    }
    if (IsBlock(top.element->tag)) layout.BlockEdge();
    open.pop_back();
  }
}

// The parser's work grows with the square of the nesting depth: past this many
// tags (far more than any title or abstract holds) the rest of the input loses
// its markup, so a hostile page costs milliseconds, not minutes and gigabytes,
// and its text is still shown.
constexpr std::size_t kMaxTags = 512;

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether a "<" at `i` opens a tag, a comment or a declaration, as the
// tokenizer reads it; any other "<" is text.
bool OpensTag(std::string_view html, std::size_t i) {
  if (i + 1 >= html.size()) return false;
  const char next = html[i + 1];
  if (IsAsciiLetter(next) || next == '!' || next == '?') return true;
  return next == '/' && i + 2 < html.size() && IsAsciiLetter(html[i + 2]);
}

// `html` up to its (kMaxTags + 1)th tag as it is; after that with every tag
// (to its ">", or to the end) dropped and every other "<" written "&lt;", so
// that the parser meets no further markup, not even one that dropping a tag
// put together.
std::string CapTags(std::string html) {
  std::size_t tags = 0;
  std::size_t i = 0;
  for (; i < html.size(); ++i) {
    if (html[i] == '<' && OpensTag(html, i) && ++tags > kMaxTags) break;
  }
  if (i >= html.size()) return html;
  std::string out(html, 0, i);
  // A "<" or "</" just before the cut is text; what follows it must not
  // turn it into a tag.
  const std::size_t last = out.rfind('<');
  if (last != std::string::npos && last + 2 >= out.size() && !OpensTag(out, last)) {
    out.replace(last, 1, "&lt;");
  }
  while (i < html.size()) {
    if (html[i] != '<') {
      out += html[i++];
    } else if (OpensTag(html, i)) {
      const std::size_t end = html.find('>', i);
      i = end == std::string::npos ? html.size() : end + 1;
    } else {
      out += "&lt;";
      ++i;
    }
  }
  return out;
}

// Whether the parser could show `text` (UTF-8, or code page 936 whose
// second bytes are never ASCII below 0x40 nor 0x7F) otherwise than as it is:
// markup, references, and the control characters it replaces.
bool NeedsParser(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '<' || c == '&' || byte == 0x7F ||
        (byte < 0x20 && c != '\t' && c != '\n' && c != '\f' && c != '\r')) {
      return true;
    }
  }
  return false;
}

}  // namespace

Text HtmlToText(std::string_view html) {
  if (html.empty()) return {};
  TextLayout layout;
  // Most cleaned titles and abstracts need no parser, and most of those not
  // even the trip through UTF-8: the layout only ever acts on ASCII, which
  // the code page's second bytes never are, and there is no U+00A0 to show.
  if (!NeedsParser(html) && RoundTripsThroughUtf8(html)) {
    layout.AddText(html);
    return layout.Take();
  }
  const std::string utf8 = CapTags(AnsiToUtf8(html));
  if (!NeedsParser(utf8)) {
    layout.AddText(utf8);
  } else {
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_BODY;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    OutputPtr output(gumbo_parse_with_options(&options, utf8.data(), utf8.size()),
                     OutputDeleter{&options});
    if (!output || !output->root) return {};
    Walk(output->root, layout);
  }
  return Utf8ToAnsi(layout.Finish());
}

}  // namespace quenlit
