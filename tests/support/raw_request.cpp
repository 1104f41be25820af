#include "support/raw_request.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace quenlit::test {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<std::string> RawRequest::header(std::string_view name) const {
  for (const std::string& line : lines) {
    std::size_t colon = line.find(':');
    if (colon != std::string::npos && SameName(TrimSpaces(line.substr(0, colon)), name)) {
      return std::string(TrimSpaces(std::string_view(line).substr(colon + 1)));
    }
  }
  return std::nullopt;
}

std::vector<std::string> RawRequest::header_names() const {
  std::vector<std::string> names;
  for (const std::string& line : lines) names.push_back(line.substr(0, line.find(':')));
  return names;
}

RawRequest ParseRequestHead(std::string_view head) {
  RawRequest request;
  bool first = true;
  while (!head.empty()) {
    std::size_t end = head.find("\r\n");
    std::string_view line = head.substr(0, end);
    head = end == std::string_view::npos ? std::string_view() : head.substr(end + 2);
    if (first) {
      first = false;
      std::size_t space1 = line.find(' ');
      std::size_t space2 = line.rfind(' ');
      request.method = std::string(line.substr(0, space1));
      if (space1 != std::string_view::npos && space2 > space1) {
        request.target = std::string(line.substr(space1 + 1, space2 - space1 - 1));
      }
    } else if (!line.empty()) {
      request.lines.emplace_back(line);
    }
  }
  return request;
}

std::vector<RawRequest> RequestStreamParser::Feed(std::string_view bytes) {
  std::vector<RawRequest> complete;
  if (done_) return complete;
  buffer_.append(bytes);
  for (;;) {
    if (!head_) {
      std::size_t end = buffer_.find("\r\n\r\n");
      if (end == std::string::npos) break;
      head_ = ParseRequestHead(std::string_view(buffer_).substr(0, end));
      buffer_.erase(0, end + 4);
      std::optional<std::string> length = head_->header("Content-Length");
      bodyLength_ = length ? std::strtoul(length->c_str(), nullptr, 10) : 0;
      std::optional<std::string> coding = head_->header("Transfer-Encoding");
      if (coding && !coding->empty()) {
        complete.push_back(std::move(*head_));
        head_.reset();
        done_ = true;
        break;
      }
    }
    if (buffer_.size() < bodyLength_) break;
    head_->body = buffer_.substr(0, bodyLength_);
    buffer_.erase(0, bodyLength_);
    complete.push_back(std::move(*head_));
    head_.reset();
  }
  return complete;
}

}  // namespace quenlit::test
