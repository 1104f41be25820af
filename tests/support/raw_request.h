#pragma once
// A request as it came on the wire, and a parser that follows a connection's
// byte stream from one request to the next.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlit::test {

struct RawRequest {
  std::string method;              // "GET"
  std::string target;              // "/path?query", or "http://host/..." to a proxy
  std::vector<std::string> lines;  // header lines in arrival order, exactly as sent
  std::string body;                // Content-Length bytes (chunked bodies are not kept)

  // Value of the first header named `name` (any letter case), trimmed; nullopt when absent.
  std::optional<std::string> header(std::string_view name) const;
  // Names of the header lines in arrival order, as sent.
  std::vector<std::string> header_names() const;
};

// Parses a request head (request line and header lines, "\r\n" separated,
// without the blank line).
RawRequest ParseRequestHead(std::string_view head);

// Feed it a connection's bytes as they arrive; it hands back each request once
// its head and Content-Length body are complete. After a chunked request it
// stops (done() turns true): nothing later is parsed.
class RequestStreamParser {
 public:
  // Appends `bytes`; returns the requests completed by them, in order.
  std::vector<RawRequest> Feed(std::string_view bytes);
  bool done() const { return done_; }
  // Bytes received but not yet part of a completed request.
  const std::string& pending() const { return buffer_; }

 private:
  std::string buffer_;
  std::optional<RawRequest> head_;  // head parsed, body still arriving
  std::size_t bodyLength_ = 0;
  bool done_ = false;
};

}  // namespace quenlit::test
