#pragma once
// What the command line does with a listed row's address: open it in the
// browser or copy it. The address is the one "查看原文" opens
// (AddressToOpen: links resolved, http and https only, user names refused).

#include <cstddef>
#include <ostream>

#include "cli/child_program.h"
#include "cli/result_listing.h"

namespace quenlit {

// Opens row `number` (1-based, as the table counts) with $BROWSER (the first
// of its ":"-separated programs) when set and not empty, else xdg-open, the
// address its only argument, as StartProgram runs it with `wait`. One line
// on `err` either way; true when the browser was started (and did not fail).
bool OpenRow(const ResultListing& listing, std::size_t number, ChildWait wait, std::ostream& err);

// Copies row `number`'s address: through wl-copy under Wayland or xclip
// under X when found in $PATH, else as the terminal's clipboard sequence
// (OSC 52) on `terminal`. One line on `err` either way; true when copied.
bool CopyRow(const ResultListing& listing, std::size_t number, std::ostream& terminal,
             std::ostream& err);

}  // namespace quenlit
