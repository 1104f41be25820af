#include "support/raw_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace quenlit::test {

std::optional<RawRequest> RawConnection::ReadRequest() {
  char buffer[16384];
  while (ready_.empty()) {
    if (parser_.done()) return std::nullopt;
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    for (RawRequest& request : parser_.Feed(std::string_view(buffer, static_cast<size_t>(n)))) {
      server_.Record(request);
      ready_.push_back(std::move(request));
    }
  }
  RawRequest request = std::move(ready_.front());
  ready_.erase(ready_.begin());
  return request;
}

bool RawConnection::Write(std::string_view bytes) {
  return WriteAll(fd_, bytes);
}

void RawConnection::Stall() {
  char buffer[4096];
  for (;;) {
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n == 0 || (n < 0 && errno != EINTR)) return;
  }
}

void RawConnection::Reset() {
  linger reset{1, 0};
  setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}

RawServer::RawServer(Handler handler)
    : handler_(std::move(handler)), listener_([this](int fd) {
        RawConnection connection(*this, fd);
        handler_(connection);
      }) {}

RawServer::~RawServer() {
  listener_.Stop();
}

std::string RawServer::base_url() const {
  return "http://127.0.0.1:" + std::to_string(port());
}

std::string RawServer::url(std::string_view path) const {
  return base_url() + std::string(path);
}

std::vector<RawRequest> RawServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

RawServer::Handler RawServer::Replying(std::string response) {
  return [response = std::move(response)](RawConnection& connection) {
    while (connection.ReadRequest()) {
      if (!connection.Write(response)) return;
    }
  };
}

std::string RawServer::Response(std::string_view status, std::string_view headers,
                                std::string_view body) {
  std::string out = "HTTP/1.1 ";
  out.append(status).append("\r\n").append(headers);
  out.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n\r\n");
  out.append(body);
  return out;
}

void RawServer::Record(const RawRequest& request) {
  std::lock_guard lock(mutex_);
  requests_.push_back(request);
}

}  // namespace quenlit::test
