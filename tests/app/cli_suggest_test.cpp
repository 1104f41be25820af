// quenlit-cli --suggest in-process against a loopback suggestion service.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "cli_run_fixture.h"
#include "support/config_home.h"
#include "support/loopback_server.h"
#include "support/tcp_listener.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

using testing::CliRun;
using testing::CliRunTest;

// No sources file of the user's takes part in any run here.
const test::ConfigHome kConfigHome;

class SuggestTest : public CliRunTest {
 protected:
  void SetUp() override {
    PointHostsAt(server_);
    server_.http().Get("/seg/su", [](const httplib::Request& req, httplib::Response& res) {
      const std::string keyword = req.get_param_value("wd");
      std::string reply = "window.baidu.sug({q:\"" + keyword + "\",p:false,s:[]});";
      if (keyword == "手机") {
        reply = "window.baidu.sug({q:\"手机\",p:false,s:[\"手机壳\",\"手机号\"]});";
      } else if (keyword == "ab") {
        reply = "window.baidu.sug({s:[\"abc\"]});";  // no keyword of its own
      }
      res.set_content(Utf8ToAnsi(reply), "text/javascript");
    });
  }

  test::LoopbackServer server_{test::LoopbackServer::kHttps};
};

TEST_F(SuggestTest, ShownListExitsWithZero) {
  const CliRun run = Cli({"--suggest", "手机"});
  EXPECT_EQ(run.status, 0);
  // The keyword's own quoted string counts but is not listed.
  EXPECT_EQ(run.out, "手机壳\n手机号\n");
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_TRUE(
      std::regex_search(server_.requests()[0].target, std::regex("&prod=zhidao&_=[0-9]{13}$")));
}

TEST_F(SuggestTest, HiddenListExitsWithOne) {
  // One quoted string, the keyword itself: nothing listed, list hidden.
  const CliRun alone = Cli({"--suggest", "xyz"});
  EXPECT_EQ(alone.status, 1);
  EXPECT_EQ(alone.out, "");
  EXPECT_EQ(alone.err, "");
  // One quoted string that differs from the keyword: listed, yet hidden.
  const CliRun one = Cli({"--suggest", "ab"});
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(one.out, "abc\n");
}

TEST_F(CliRunTest, SuggestUnreachableServerNamesTheError) {
  hosts_.SuggestHost = "127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
  const CliRun run = Cli({"--suggest", "手机"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(std::regex_match(run.err, std::regex("7[0-9][0-9] \\S+\n"))) << run.err;
}

}  // namespace
}  // namespace quenlit
