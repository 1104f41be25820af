// The proxy a transfer takes: the environment's, or the process-wide override.
#include "web/proxy_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "support/forward_proxy.h"
#include "support/loopback_server.h"
#include "support/tcp_listener.h"
#include "web/com_fetch.h"
#include "web/inet_fetch.h"
#include "web/web_settings.h"
#include "web/winhttp_fetch.h"
#include "web_test_support.h"

namespace quenlit {
namespace {

using test::ForwardProxy;
using test::LoopbackServer;
using Variables = std::map<std::string, std::string>;

constexpr const char* kVariables[] = {"http_proxy",  "HTTP_PROXY", "https_proxy",
                                      "HTTPS_PROXY", "all_proxy",  "ALL_PROXY",
                                      "no_proxy",    "NO_PROXY",   "REQUEST_METHOD"};

// Each test starts with none of the variables and no override, and leaves
// the process as it found it.
class ProxyChoiceTest : public WebTest {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      if (const char* value = std::getenv(name)) saved_[name] = value;
    }
    Use({});
  }
  void TearDown() override {
    Use(saved_);
    SetProxyOverride(std::nullopt);
  }
  static void Use(const Variables& variables) {
    for (const char* name : kVariables) unsetenv(name);
    for (const auto& [name, value] : variables) setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  Variables saved_;
};

TEST_F(ProxyChoiceTest, EnvironmentAndOverride) {
  LoopbackServer plain;
  LoopbackServer secure(LoopbackServer::kHttps);
  for (LoopbackServer* server : {&plain, &secure}) {
    server->http().Get("/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("page", "text/plain");
    });
  }
  // Stand-ins for each row's own proxy (pooled connections never carry a
  // row's request through an earlier row's proxy), as a URL or bare.
  const std::string via = "VIA", bare = "BARE";
  const std::string dead = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
  struct Row {
    const char* name;
    Variables environment;
    bool https;
    bool throughProxy;
    std::optional<std::string> override = std::nullopt;
  };
  const Row rows[] = {
      {"https_proxy carries HTTPS", {{"https_proxy", via}}, true, true},
      {"HTTPS_PROXY in capitals", {{"HTTPS_PROXY", via}}, true, true},
      {"lower case first", {{"https_proxy", via}, {"HTTPS_PROXY", dead}}, true, true},
      {"http_proxy carries HTTP", {{"http_proxy", via}}, false, true},
      {"HTTP_PROXY in capitals", {{"HTTP_PROXY", via}}, false, true},
      {"HTTP_PROXY not inside a CGI request",
       {{"HTTP_PROXY", dead}, {"REQUEST_METHOD", "GET"}},
       false,
       false},
      {"http_proxy does not carry HTTPS", {{"http_proxy", dead}}, true, false},
      {"all_proxy carries HTTPS", {{"all_proxy", via}}, true, true},
      {"ALL_PROXY carries HTTP", {{"ALL_PROXY", via}}, false, true},
      {"a bare host and port", {{"https_proxy", bare}}, true, true},
      {"no_proxy lists the host", {{"https_proxy", dead}, {"no_proxy", "127.0.0.1"}}, true, false},
      {"NO_PROXY in capitals", {{"http_proxy", dead}, {"NO_PROXY", "127.0.0.1"}}, false, false},
      {"override to direct", {{"https_proxy", dead}}, true, false, ""},
      {"override names the proxy", {{"https_proxy", dead}}, true, true, via},
  };
  for (const Row& row : rows) {
    ForwardProxy proxy;
    const auto resolve = [&](const std::string& value) {
      return value == via ? "http://" + proxy.address() : value == bare ? proxy.address() : value;
    };
    Variables environment;
    for (const auto& [name, value] : row.environment) environment[name] = resolve(value);
    Use(environment);
    SetProxyOverride(row.override ? std::optional(resolve(*row.override)) : std::nullopt);
    const FetchResult reply = InetFetch((row.https ? secure : plain).url("/"));
    EXPECT_EQ(reply.body, "page") << row.name << ": " << FailureReason(reply.failure);
    EXPECT_EQ(proxy.requests().size(), row.throughProxy ? 1u : 0u) << row.name;
  }
}

TEST_F(ProxyChoiceTest, EveryRoutineTakesTheEnvironmentsProxyWithItsCredentials) {
  LoopbackServer secure(LoopbackServer::kHttps);
  secure.http().Get("/", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.has_header("Proxy-Authorization") ? "leaked" : "page", "text/plain");
  });
  const std::string credentials = "Basic dXNlcjpwYXNz";  // user:pass
  const std::string address = secure.url("/");
  const struct {
    const char* name;
    std::function<FetchResult()> fetch;
  } routines[] = {
      {"InetFetch", [&] { return InetFetch(address); }},
      {"ComFetch", [&] { return ComFetch(address); }},
      {"WinHttpFetch", [&] { return WinHttpFetch(address); }},
  };
  for (const auto& routine : routines) {
    ForwardProxy guarded(credentials);
    Use({{"https_proxy", "http://user:pass@" + guarded.address()}});
    EXPECT_EQ(routine.fetch().body, "page") << routine.name;
    ASSERT_EQ(guarded.requests().size(), 1u) << routine.name;
    EXPECT_EQ(guarded.requests()[0].method, "CONNECT") << routine.name;
    EXPECT_EQ(guarded.requests()[0].header("Proxy-Authorization"), credentials) << routine.name;
  }
}

}  // namespace
}  // namespace quenlit
