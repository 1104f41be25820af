#pragma once
// The chosen result in the detail panes, and its page in the browser.

#include "platform/controls.h"
#include "query/result_store.h"
#include "text/gbk_text.h"

namespace quenlit {

// The redirect target `address` answers with (its "Location: " header, read
// without following the redirect); "" when there is none, the request fails,
// or `address` is no http or https address.
Text ResolveRedirect(const Text& address);

// Shows element (current row of "超级列表框1" + 1) of the titles in "编辑框2"
// and of the abstracts in "编辑框3", and remembers that row in the store. A
// row without an element (or no current row) shows empty panes.
void ShowSelectedResult(Controls& controls, ResultStore& store);

// Opens the remembered result's address; for the web search source (read from
// "组合框1" now) its redirect target instead. Opens nothing when no result is
// remembered, the store holds no address for it, or the address is empty or
// no http or https address.
void OpenSelectedResult(Controls& controls, const ResultStore& store);

}  // namespace quenlit
