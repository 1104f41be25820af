#pragma once
// The search tips shown in the right-hand panel: 22 lines joined by "\r\n".

#include "text/gbk_text.h"

namespace quenlit {

// The tips as code page 936 text, ready for the tips box.
Text SearchTips();

}  // namespace quenlit
