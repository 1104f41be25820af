#pragma once
// The page request of the query worker and of the result link: one HTTP or
// HTTPS request with default headers, optional body, cookies and proxy,
// returning the body exactly as received. Synchronous; safe on any thread.

#include "text/gbk_text.h"

namespace quenlit {

struct InetFetchOptions {
  int method = 0;   // HTTP method index (see HttpMethodName); out of range: GET
  Text sendText{};  // body when sendBytes is empty
  // Cookie text to send; given at all (even empty) it switches off the
  // process-wide cookie jar, and with mergeCookies it receives the merge.
  Text* cookies = nullptr;
  Text* returnedCookies = nullptr;  // out: cookies the response set (or the merge)
  // In: extra header block; out: the whole block sent, defaults and cookie
  // line included. nullptr: no extra headers, block not returned.
  Text* headers = nullptr;
  // Out: the final response's raw header block with "Set-Cookie" normalised;
  // 5000 spaces when there is none or it has 5000 bytes or more.
  Text* returnedHeaders = nullptr;
  bool forbidRedirect = false;  // return a redirect response itself
  // In/out: body bytes; for a method other than GET an empty one is filled
  // with the bytes of sendText.
  Bytes* sendBytes = nullptr;
  Text proxy{};  // "host:port" HTTP proxy; empty: direct
  bool mergeCookies = true;
};

// Requests `address` ("https://" in any letter case selects HTTPS; without a
// scheme, plain HTTP) and returns the body as received, whatever the status.
// Empty bytes when the request cannot be made at all (no host; the outputs
// are then left untouched) or nothing arrives. Time-outs: 60 s to connect,
// 60 s without data. Redirects from HTTPS to plain HTTP are not followed.
Bytes InetFetch(const Text& address, const InetFetchOptions& options = {});

}  // namespace quenlit
