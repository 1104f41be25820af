#pragma once
// The search tips shown in the right-hand panel: 22 lines.

#include <string>

namespace quenlit {

// The tips as UTF-8, lines joined by "\n", ready for the tips box.
std::string SearchTips();

}  // namespace quenlit
