#pragma once
// An HTTP or HTTPS test server on 127.0.0.1 (a free port), on threads of its
// own, serving the handlers a test registers on the cpp-httplib server:
//
//   LoopbackServer server;                       // or LoopbackServer(kHttps)
//   server.http().Get("/page", [](const httplib::Request&, httplib::Response& res) {
//     res.set_content("<html>...</html>", "text/html");
//   });
//   InetFetch(server.url("/page"));
//
// Register handlers before the first request. The pre-routing handler is taken
// by the recorder: don't replace it. LoopbackServer(kHttps) presents a
// certificate of TestCertificates::Shared() and makes the web layer trust its
// CA (quenlit::SetExtraCaFile); a server made with other certificates is
// trusted only after SetExtraCaFile(server.ca_file()).
//
// Every request is recorded; on plain HTTP exactly as it came on the wire
// (header order and letter case kept), on HTTPS as cpp-httplib parsed it
// (header order and case not kept). Connections are counted as accepted. The
// destructor closes every connection, so clients' idle pooled connections do
// not hold it up.

#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/raw_request.h"
#include "support/tcp_listener.h"

namespace quenlit::test {

class TestCertificates;

class LoopbackServer {
 public:
  enum Scheme { kHttp, kHttps };

  // Starts at once; throws std::runtime_error when it cannot listen. kHttps
  // also sets the web layer's extra CA file to the shared test CA.
  explicit LoopbackServer(Scheme scheme = kHttp);
  // HTTPS with the given certificates (kept by reference: they must outlive the server).
  explicit LoopbackServer(const TestCertificates& certificates);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& http() { return *server_; }
  int port() const { return front_->port(); }
  std::string base_url() const;                  // "http://127.0.0.1:PORT" or "https://..."
  std::string url(std::string_view path) const;  // base_url() + path
  const std::string& ca_file() const;            // the CA to trust for HTTPS
  int connection_count() const { return front_->accepted(); }
  std::vector<RawRequest> requests() const;  // in arrival order

 private:
  void Start();
  void Relay(int client);
  void Record(RawRequest request);

  const TestCertificates* certificates_ = nullptr;
  std::unique_ptr<httplib::Server> server_;
  int innerPort_ = 0;
  std::thread serverThread_;
  mutable std::mutex mutex_;
  std::vector<RawRequest> requests_;
  std::unique_ptr<TcpListener> front_;
  // front_ once set: its accept thread may take a client (one a child process
  // opened, say) before the assignment is visible to it.
  std::atomic<TcpListener*> frontReady_{nullptr};
};

}  // namespace quenlit::test
