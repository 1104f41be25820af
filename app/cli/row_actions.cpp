#include "cli/row_actions.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cli/child_program.h"
#include "query/detail_view.h"
#include "text/encoding.h"
#include "text/printable_text.h"
#include "web/base64.h"

namespace quenlit {
namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Row `number`'s address to open, UTF-8; nothing, with a line on `err`, when
// there is none.
std::optional<std::string> RowAddress(const ResultListing& listing, std::size_t number,
                                      std::ostream& err) {
  const ListedRow* row = listing.Row(number);
  if (!row) {
    err << "quenlit-cli：没有第" << number << "条结果（共列出" << listing.Size() << "条）\n";
    return std::nullopt;
  }
  const std::optional<Text> address = AddressToOpen(row->result, row->source->traits);
  if (!address) {
    err << "quenlit-cli：第" << number << "条结果没有可以打开的地址\n";
    return std::nullopt;
  }
  return AnsiToUtf8(*address);
}

std::string Browser() {
  const char* browser = std::getenv("BROWSER");
  if (browser == nullptr || *browser == '\0') return "xdg-open";
  const std::string first(browser);
  return first.substr(0, first.find(':'));
}

// The clipboard program of the session, with its arguments; none found: empty.
std::vector<std::string> ClipboardProgram() {
  if (IsSet("WAYLAND_DISPLAY") && FindProgram("wl-copy")) return {"wl-copy"};
  if (IsSet("DISPLAY") && FindProgram("xclip")) return {"xclip", "-selection", "clipboard"};
  return {};
}

}  // namespace

bool OpenRow(const ResultListing& listing, std::size_t number, ChildWait wait, std::ostream& err) {
  const std::optional<std::string> address = RowAddress(listing, number, err);
  if (!address) return false;
  const std::string browser = Browser();
  const std::string shown = "“" + PrintableText(browser) + "”";
  if (const std::optional<std::string> failure = StartProgram({browser, *address}, wait)) {
    err << "quenlit-cli：未能用" << shown << "打开：" << *failure << '\n' << std::flush;
    return false;
  }
  err << "已用" << shown << "打开：" << PrintableText(*address) << '\n' << std::flush;
  return true;
}

bool CopyRow(const ResultListing& listing, std::size_t number, std::ostream& terminal,
             std::ostream& err) {
  const std::optional<std::string> address = RowAddress(listing, number, err);
  if (!address) return false;
  const std::vector<std::string> program = ClipboardProgram();
  if (!program.empty() && RunProgramWithInput(program, *address)) {
    err << "已用“" << program.front() << "”复制第" << number << "条结果的地址\n" << std::flush;
    return true;
  }
  terminal << "\x1b]52;c;" << Base64Encode(*address) << '\a' << std::flush;
  err << "已复制第" << number << "条结果的地址（经由终端）\n" << std::flush;
  return true;
}

}  // namespace quenlit
