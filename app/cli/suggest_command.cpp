#include "cli/suggest_command.h"

#include <cctype>

#include "cli/styled_text.h"
#include "platform/control_names.h"
#include "platform/memory_controls.h"
#include "query/opening_state.h"
#include "text/encoding.h"
#include "ui/keyword_suggestions.h"
#include "web/winhttp_fetch.h"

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

int RunSuggest(const CliOptions& options, std::ostream& out, std::ostream& err) {
  MemoryControls controls;
  SetOpeningState(controls);
  controls.SetText(names::kKeywordBox, options.keyword);

  const Text stamp = UnixTimeMillis();
  Text status;
  WinHttpFetchOptions fetch;
  fetch.returnedStatusText = &status;
  const Text reply = WinHttpFetch(SuggestionAddress(options.keyword, stamp), fetch);
  // The window shows the list for more than one quoted string.
  const bool shown = ParseSuggestions(controls, reply) > 1;

  for (int i = 0; i < controls.ItemCount(names::kSuggestionList); ++i) {
    out << PrintableText(AnsiToUtf8(controls.ItemText(names::kSuggestionList, i))) << '\n';
  }
  out << std::flush;
  if (IsNumberedError(status)) err << PrintableText(AnsiToUtf8(status)) << '\n' << std::flush;
  return shown ? 0 : 1;
}

}  // namespace quenlit
