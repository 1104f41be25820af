#pragma once
// The prompt after the table (-i): a number opens that row, "n" lists the
// next group of pages, "c N" copies row N's address, "q" quits.

#include <functional>
#include <istream>
#include <ostream>

#include "cli/result_listing.h"

namespace quenlit {

// One of the prompt's commands, as typed (spaces around it ignored).
struct PromptCommand {
  enum Kind { kOpen, kCopy, kNext, kQuit, kEmpty, kUnknown } kind = kUnknown;
  std::size_t row = 0;  // kOpen and kCopy
};
PromptCommand ReadPromptCommand(std::string_view line);

// Prompts on `out` and reads lines from `in` (a terminal's, in its own line
// editing) until "q" or the end of the input. `more` fetches the next group
// and lists it. Messages go to `err`.
void RunPrompt(const ResultListing& listing, const std::function<void()>& more, std::istream& in,
               std::ostream& out, std::ostream& err);

}  // namespace quenlit
