#include "web/http_request.h"

#include <algorithm>

#include "web/header_lines.h"
#include "web/header_text.h"
#include "web/transfer.h"
#include "web/wire_address.h"

namespace quenlit {
namespace {

bool HasLineBreak(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

HttpRequest::HttpRequest() : easy_(NewEasyHandle()) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::SetTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) {
  using std::chrono::milliseconds;
  const auto phase = [](int value, int fallback) { return value > 0 ? value : fallback; };
  connectTimeout_ = milliseconds(phase(resolveMs, 0) + phase(connectMs, 60000));
  idleTimeout_ = milliseconds(std::max(phase(sendMs, 30000), phase(receiveMs, 30000)));
}

bool HttpRequest::Open(const Text& address) {
  opened_ = false;
  headers_.clear();
  body_.clear();
  responseHeaders_.clear();
  status_ = 0;
  outcome_ = {};
  outcome_.code = CURLE_URL_MALFORMAT;
  std::optional<WebAddress> parsed = ParseWebAddress(address);
  if (!valid() || !parsed) return false;
  url_ = parsed->url;
  opened_ = true;
  return true;
}

bool HttpRequest::SetRequestHeader(const Text& name, const Text& value) {
  if (!opened_ || name.empty() || name.find(':') != Text::npos || HasLineBreak(name) ||
      HasLineBreak(value)) {
    return false;
  }
  auto same = std::find_if(headers_.begin(), headers_.end(), [&](const std::string& line) {
    return SameHeaderName(HeaderLineName(line), name);
  });
  if (value.empty()) {
    if (same != headers_.end()) headers_.erase(same);
  } else if (same != headers_.end()) {
    *same = name + ": " + value;
  } else {
    headers_.push_back(name + ": " + value);
  }
  return true;
}

bool HttpRequest::Send() {
  if (!opened_) return false;
  TransferRequest request;
  request.url = url_;
  request.headers = headers_;
  // The Cookie header joins the object's own cookies in libcurl's one line,
  // so that a cookie set by the response never makes two.
  auto cookie = std::find_if(
      request.headers.begin(), request.headers.end(),
      [](const std::string& line) { return SameHeaderName(HeaderLineName(line), "Cookie"); });
  if (cookie != request.headers.end()) {
    request.cookie = HeaderValue(*cookie);
    request.headers.erase(cookie);
  }
  request.followRedirects = false;
  request.cookies = CookieStore::kHandle;
  request.connectTimeout = connectTimeout_;
  request.idleTimeout = idleTimeout_;
  request.deadline = deadline_;
  request.bodySink = bodySink_;
  request.gate = gate_;
  const std::size_t sinkStart = bodySink_ ? bodySink_->size() : 0;
  outcome_ = Perform(easy_.get(), request);
  if (!outcome_.ok()) {
    body_.clear();
    if (bodySink_) bodySink_->Truncate(sinkStart);
    responseHeaders_.clear();
    status_ = 0;
    return false;
  }
  body_ = std::move(outcome_.body);
  responseHeaders_ = std::move(outcome_.headerBlock);
  status_ = static_cast<int>(outcome_.status);
  return true;
}

}  // namespace quenlit
