#pragma once
// A page verdict in the user's words, for the texts that tell why a query
// failed or a page is missing (the window's pane 1, the command line's notes).
// Pure and thread-safe; code page 936.

#include <string_view>

#include "query/page_verdict.h"
#include "text/gbk_text.h"

namespace quenlit {

// `host` as a user may see it: without the userinfo an address may carry.
Text ShownHost(std::string_view host);

// A block reason in words: a signal's token as the block signal table words
// it ("212361": "站点拒绝了自动请求"), a verification host without its
// userinfo, anything else as it is.
Text BlockReasonWords(const Text& reason);

// "站点要求安全验证（reason in words）".
Text BlockedPhrase(const PageVerdict& verdict);

// A page not fetched, worded by what failed ("无法连接到 host（reason）",
// "host 的回应不完整（reason）", ...), or a refused status "host 没有返回页面（HTTP 503）".
Text NotFetchedPhrase(const PageVerdict& verdict);

}  // namespace quenlit
