#pragma once
// The suggestion fetch: one HTTP or HTTPS request that returns the reply as
// code page 936 text, re-decoded when the page declares another character set,
// and reports each failure as a numbered error text ("701 ..." to "713 ...").
// Runs on the user-interface thread: while it waits it calls handleEvents
// every few milliseconds, so other handlers (even a second call) may run.

#include <functional>

#include "text/gbk_text.h"

namespace quenlit {

struct WinHttpFetchOptions {
  int method = 0;   // HTTP method index (see HttpMethodName); out of range: GET
  Text sendText{};  // body bytes
  // Cookie text sent in a "Cookie" line; given at all, the request also keeps
  // the cookies of its redirect hops; with mergeCookies it receives the
  // merge. nullptr: not given.
  Text* cookies = nullptr;
  Text* returnedCookies = nullptr;  // out: cookies the reply set (or the merge)
  Text headers{};                   // extra request header lines, "\r\n" separated
  Text* returnedHeaders = nullptr;  // out: the reply's raw header block, "Set-Cookie" normalised
  bool forbidRedirect = false;
  Text user{};  // Basic credentials for the server, used when both are set
  Text password{};
  Text proxy{};      // "host:port" HTTP proxy; empty: none
  Text proxyUser{};  // Basic credentials for the proxy, used when both are set
  Text proxyPassword{};
  int timeoutSeconds = 0;              // each phase's time-out; 0 or less: 30 s
  Text* returnedLocation = nullptr;    // out: the reply's "Location: " value
  Text* returnedStatusText = nullptr;  // out: "200 OK", or the numbered error text
  Bytes* returnedBody = nullptr;       // out: the body bytes as received
  bool mergeCookies = true;
  std::function<void()> handleEvents{};  // the window's event pump; empty: none
};

// Requests `address` (an absolute http or https address) and returns the body
// as text: re-decoded from the character set that a <meta> tag in its first
// 1024 bytes declares, unless that is "gbk" or "gb2312" or unknown, else its
// bytes up to the first zero byte. Empty text after a failure, except a read
// that breaks off mid-body ("713 ..."), which returns what arrived.
Text WinHttpFetch(const Text& address, const WinHttpFetchOptions& options = {});

}  // namespace quenlit
