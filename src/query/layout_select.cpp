#include "query/layout_select.h"

#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <array>
#include <memory>
#include <mutex>

#include "text/encoding.h"

namespace quenlit {
namespace {

using Doc = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;
using Context = std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)>;
using Expr = std::unique_ptr<xmlXPathCompExpr, decltype(&xmlXPathFreeCompExpr)>;
using Object = std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)>;

// A whole page's markup in one title or abstract is no result text: a pick
// stops growing past this, at a node's edge.
constexpr std::size_t kMaxPickBytes = 256 * 1024;

// A page dense in elements makes a tree twenty times its size: the layout
// reads no further than a few ordinary result pages reach.
constexpr std::size_t kMaxLayoutBytes = 8 * 1024 * 1024;

// The first kMaxLayoutBytes of `page`, not ending inside a UTF-8 character.
std::string_view LayoutInput(std::string_view page) {
  if (page.size() <= kMaxLayoutBytes) return page;
  std::size_t end = kMaxLayoutBytes;
  while (end > 0 && (static_cast<unsigned char>(page[end]) & 0xC0) == 0x80) --end;
  return page.substr(0, end);
}

void Quiet(void*, const char*, ...) {}
void QuietStructured(void*, xmlErrorPtr) {}

// libxml2 wants its set-up done once before threads use it; its error
// handlers are per thread, and page or expression faults are no one's
// business on stderr.
void PrepareLibxml() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
  xmlSetGenericErrorFunc(nullptr, Quiet);
  xmlSetStructuredErrorFunc(nullptr, QuietStructured);
}

Expr Compile(std::string_view cp936) {
  const std::string utf8 = AnsiToUtf8(cp936);
  return Expr(xmlXPathCompile(reinterpret_cast<const xmlChar*>(utf8.c_str())),
              &xmlXPathFreeCompExpr);
}

const char* Chars(const xmlChar* text) {
  return text ? reinterpret_cast<const char*>(text) : "";
}

void AppendEscaped(std::string& out, std::string_view text, bool inAttribute) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += inAttribute ? "&quot;" : "\"";
        break;
      default:
        out += c;
    }
  }
}

// Text as markup: what the parser decoded is escaped again, and U+00A0,
// which code page 936 lacks, goes back to "&nbsp;" as the page wrote it.
void AppendText(std::string& out, std::string_view text, bool inAttribute = false) {
  constexpr std::string_view kNbsp = "\xC2\xA0";
  for (std::size_t at = 0;;) {
    const std::size_t nbsp = text.find(kNbsp, at);
    AppendEscaped(out, text.substr(at, nbsp - at), inAttribute);
    if (nbsp == std::string_view::npos) return;
    out += "&nbsp;";
    at = nbsp + kNbsp.size();
  }
}

bool IsVoid(std::string_view name) {
  static constexpr std::array<std::string_view, 14> kVoid = {
      "area",  "base", "br",   "col",   "embed",  "hr",    "img",
      "input", "link", "meta", "param", "source", "track", "wbr"};
  for (const std::string_view v : kVoid) {
    if (v == name) return true;
  }
  return false;
}

void AppendStartTag(std::string& out, const xmlNode* element) {
  out += '<';
  out += Chars(element->name);
  for (const xmlAttr* a = element->properties; a; a = a->next) {
    out += ' ';
    out += Chars(a->name);
    out += "=\"";
    for (const xmlNode* v = a->children; v; v = v->next) {
      if (v->type == XML_TEXT_NODE) AppendText(out, Chars(v->content), true);
    }
    out += '"';
  }
  out += '>';
}

// The children of `parent` as markup, walked without recursion: the parser
// keeps whatever depth a hostile page nests to.
void AppendContent(std::string& out, const xmlNode* parent) {
  const xmlNode* node = parent->children;
  while (node && out.size() < kMaxPickBytes) {
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      AppendText(out, Chars(node->content));
    } else if (node->type == XML_ELEMENT_NODE) {
      AppendStartTag(out, node);
      if (node->children) {
        node = node->children;
        continue;
      }
      if (!IsVoid(Chars(node->name))) out += "</" + std::string(Chars(node->name)) + ">";
    }
    // Up to the next sibling, closing the elements left on the way.
    while (!node->next && node->parent != parent) {
      node = node->parent;
      out += "</" + std::string(Chars(node->name)) + ">";
    }
    node = node->next;
  }
}

// The first node of a node set, in document order (the set is sorted).
const xmlNode* FirstNode(const xmlXPathObject& object) {
  if (object.type != XPATH_NODESET || !object.nodesetval || object.nodesetval->nodeNr == 0) {
    return nullptr;
  }
  return object.nodesetval->nodeTab[0];
}

Object Evaluate(xmlXPathCompExpr* expr, xmlXPathContext& context, xmlNode* node) {
  context.node = node;
  return Object(xmlXPathCompiledEval(expr, &context), &xmlXPathFreeObject);
}

std::string StringValue(xmlXPathObject* object) {
  if (!object) return {};
  xmlChar* value = xmlXPathCastToString(object);
  std::string text = Chars(value);
  xmlFree(value);
  return text;
}

// An element's (or the document's) content as markup; any other result's
// string value, escaped so that it stays text.
std::string Markup(xmlXPathObject* object) {
  std::string out;
  if (!object) return out;
  const xmlNode* node = FirstNode(*object);
  if (node && (node->type == XML_ELEMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE)) {
    AppendContent(out, node);
  } else {
    AppendText(out, StringValue(object));
  }
  return out;
}

std::string_view Trimmed(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t\r\n\f");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r\n\f") - begin + 1);
}

struct CompiledLayout {
  Expr results, title, abstract, address, answer;
};

std::optional<CompiledLayout> CompileLayout(const SourceLayout& layout) {
  CompiledLayout compiled{
      Compile(layout.results), Compile(layout.title), Compile(layout.abstract),
      Compile(layout.address),
      layout.answer.empty() ? Expr(nullptr, &xmlXPathFreeCompExpr) : Compile(layout.answer)};
  if (!compiled.results || !compiled.title || !compiled.abstract || !compiled.address ||
      (!layout.answer.empty() && !compiled.answer)) {
    return std::nullopt;
  }
  return compiled;
}

}  // namespace

LayoutSelection SelectByLayout(std::string_view utf8Page, const SourceLayout& layout,
                               int maxResults) {
  PrepareLibxml();
  LayoutSelection selection;
  std::optional<CompiledLayout> compiled = CompileLayout(layout);
  if (!compiled) return selection;
  selection.accepted = true;
  const std::string_view input = LayoutInput(utf8Page);
  if (input.empty()) return selection;
  const Doc doc(htmlReadMemory(input.data(), static_cast<int>(input.size()), nullptr, "UTF-8",
                               HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                   HTML_PARSE_NONET | HTML_PARSE_COMPACT),
                &xmlFreeDoc);
  if (!doc) return selection;
  const Context context(xmlXPathNewContext(doc.get()), &xmlXPathFreeContext);
  if (!context) return selection;
  xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root) return selection;
  const Object results = Evaluate(compiled->results.get(), *context, root);
  if (!results || results->type != XPATH_NODESET || !results->nodesetval) return selection;
  const xmlNodeSet& nodes = *results->nodesetval;
  for (int i = 0; i < nodes.nodeNr; ++i) {
    xmlNode* node = nodes.nodeTab[i];
    const Object title = Evaluate(compiled->title.get(), *context, node);
    LayoutPick pick{Markup(title.get()), {}, {}, {}};
    if (Trimmed(StringValue(title.get())).empty()) continue;
    if (++selection.matches > maxResults) continue;
    pick.abstract = Markup(Evaluate(compiled->abstract.get(), *context, node).get());
    pick.address = Trimmed(StringValue(Evaluate(compiled->address.get(), *context, node).get()));
    if (compiled->answer) {
      pick.answer = Markup(Evaluate(compiled->answer.get(), *context, node).get());
    }
    selection.picks.push_back(std::move(pick));
  }
  return selection;
}

std::optional<std::string_view> RejectedLayoutKey(const SourceLayout& layout) {
  PrepareLibxml();
  const std::array<std::pair<std::string_view, const Text*>, 5> expressions = {{
      {"results", &layout.results},
      {"title", &layout.title},
      {"abstract", &layout.abstract},
      {"address", &layout.address},
      {"answer", &layout.answer},
  }};
  for (const auto& [key, text] : expressions) {
    if (key == "answer" && text->empty()) continue;
    if (!Compile(*text)) return key;
  }
  return std::nullopt;
}

}  // namespace quenlit
