#pragma once
// The page request of the query worker for most sources: one HTTP or HTTPS
// request through an HttpRequest object, with default headers, time-outs,
// proxy credentials and the status code. Synchronous; safe on any thread.

#include "text/gbk_text.h"

namespace quenlit {

class HttpRequest;

struct ComFetchOptions {
  int method = 0;   // HTTP method index (see HttpMethodName); out of range: GET
  Text sendText{};  // body (as text) when sendBytes is empty, for every method
  // Cookie text sent as the "Cookie" header; with mergeCookies it receives
  // the merge. nullptr: not given.
  Text* cookies = nullptr;
  Text* returnedCookies = nullptr;  // out: cookies the response set (or the merge)
  // In: extra header block; out: the header lines set, defaults included
  // (not the cookie). nullptr: no extra headers, block not returned.
  Text* headers = nullptr;
  Text* returnedHeaders = nullptr;  // out: raw response headers, "Set-Cookie" normalised
  int* returnedStatus = nullptr;    // out: status code; 0 when there is none
  bool forbidRedirect = false;
  const Bytes* sendBytes = nullptr;  // body bytes, sent instead of sendText when not empty
  Text proxy{};                      // "host:port"; empty: no proxy
  // Seconds for each phase (resolve, connect, send, receive): 1 or more as
  // given, 0 or below 15, -1 leaves the request object's defaults.
  int timeoutSeconds = 0;
  Text proxyUser{};
  Text proxyPassword{};
  int proxyAuthMode = 1;  // 1: Basic "Proxy-Authorization" with the proxy credentials
  HttpRequest* requestObject = nullptr;  // used instead of a new one; stays the caller's
  bool mergeCookies = true;
};

// Requests `address` and returns the body as received; an error status still
// returns its body. Empty bytes (and empty outputs, status 0) when the request
// fails: unreachable host, time-out, certificate error, broken response.
Bytes ComFetch(const Text& address, const ComFetchOptions& options = {});

}  // namespace quenlit
