#include "cli/suggest_command.h"

#include <cctype>

#include "cli/styled_text.h"
#include "query/keyword_suggestions.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

// The fetch's own failures are numbered from 700 up, above every HTTP status.
bool IsNumberedError(const Text& status) {
  if (status.size() < 4 || status[3] != ' ') return false;
  for (int i = 0; i < 3; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(status[i]))) return false;
  }
  return status[0] >= '7';
}

}  // namespace

int RunSuggest(const CliOptions& options, std::ostream& out, std::ostream& err,
               const SiteHosts& hosts) {
  const SuggestionReply reply = FetchSuggestions(options.keyword, hosts);
  for (const Text& item : reply.suggestions.items) {
    out << PrintableText(AnsiToUtf8(item)) << '\n';
  }
  out << std::flush;
  if (IsNumberedError(reply.status)) {
    err << PrintableText(AnsiToUtf8(reply.status)) << '\n' << std::flush;
  }
  return ShowsSuggestions(reply.suggestions.count) ? 0 : 1;
}

}  // namespace quenlit
