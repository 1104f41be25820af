#include "support/loopback_server.h"

#include <stdexcept>

#include "support/test_certificates.h"
#include "web/web_settings.h"

namespace quenlit::test {

LoopbackServer::LoopbackServer(Scheme scheme) {
  if (scheme == kHttps) {
    certificates_ = &TestCertificates::Shared();
    SetExtraCaFile(certificates_->ca_file());
  }
  Start();
}

LoopbackServer::LoopbackServer(const TestCertificates& certificates)
    : certificates_(&certificates) {
  Start();
}

void LoopbackServer::Start() {
  if (certificates_) {
    server_ = std::make_unique<httplib::SSLServer>(certificates_->cert_file().c_str(),
                                                   certificates_->key_file().c_str());
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  if (!server_->is_valid()) throw std::runtime_error("loopback server: invalid set-up");
  server_->set_tcp_nodelay(true);
  server_->set_keep_alive_max_count(1000);
  server_->set_keep_alive_timeout(30);
  if (certificates_) {
    // Plain servers are recorded byte for byte by the relay instead.
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      RawRequest request{req.method, req.target, {}, req.body};
      for (const auto& [name, value] : req.headers) request.lines.push_back(name + ": " + value);
      Record(std::move(request));
      return httplib::Server::HandlerResponse::Unhandled;
    });
  }
  innerPort_ = server_->bind_to_any_port("127.0.0.1");
  if (innerPort_ <= 0) throw std::runtime_error("loopback server: cannot listen");
  serverThread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() does nothing until the listen loop runs: a server destroyed right
  // away would otherwise wait for its thread forever.
  while (!server_->is_running()) std::this_thread::yield();
  front_ = std::make_unique<TcpListener>([this](int client) { Relay(client); });
  frontReady_.store(front_.get(), std::memory_order_release);
}

LoopbackServer::~LoopbackServer() {
  front_->Stop();
  server_->stop();
  serverThread_.join();
}

// Each client connection is carried over a connection of its own to the inner
// server, so that connections can be counted, plain requests recorded as sent,
// and all of them closed when the server stops.
void LoopbackServer::Relay(int client) {
  TcpListener* front = nullptr;
  while (!(front = frontReady_.load(std::memory_order_acquire))) std::this_thread::yield();
  int inner = front->Connect(innerPort_);
  if (inner < 0) return;
  if (certificates_) {
    Pump(client, inner);
  } else {
    RequestStreamParser parser;
    Pump(client, inner, [&](std::string_view bytes) {
      for (RawRequest& request : parser.Feed(bytes)) Record(std::move(request));
    });
  }
  front->Close(inner);
}

void LoopbackServer::Record(RawRequest request) {
  std::lock_guard lock(mutex_);
  requests_.push_back(std::move(request));
}

std::string LoopbackServer::base_url() const {
  return std::string(certificates_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port());
}

std::string LoopbackServer::url(std::string_view path) const {
  return base_url() + std::string(path);
}

const std::string& LoopbackServer::ca_file() const {
  return (certificates_ ? *certificates_ : TestCertificates::Shared()).ca_file();
}

std::vector<RawRequest> LoopbackServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace quenlit::test
