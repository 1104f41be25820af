// The displayed text of arbitrary HTML: no crash, no hang however deep the
// nesting, white space shown collapsed, text without markup shown as the
// parser shows it; and the same bytes turned into plain words and spaces show
// as themselves.

#include <string>

#include "fuzz_check.h"
#include "query/html_to_text.h"

namespace {

// Words and single spaces, with no space at either end.
std::string Collapsed(const std::string& text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenlit;
  const std::string html(reinterpret_cast<const char*>(data), size);
  const Text shown = HtmlToText(html);
  Check(shown.find_first_of("\t\r\f") == std::string::npos);

  // Text that needs no parsing shows as the parser would show it: an empty
  // element after it changes nothing.
  if (html.find_first_of(std::string_view("<&\0", 3)) == std::string::npos) {
    Check(HtmlToText(html + "<i></i>") == shown);
  }

  std::string words;
  for (unsigned char c : html) words += c % 5 == 0 ? ' ' : static_cast<char>('a' + c % 26);
  Check(HtmlToText(words) == Collapsed(words));
  return 0;
}
