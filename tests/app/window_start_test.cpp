// Starting the window where there is no display: one line and a failure
// status instead of Qt's abort.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "quenlit/display_check.h"
#include "quenlit/window_arguments.h"
#include "support/program_run.h"

namespace quenlit {
namespace {

TEST(HasDisplay, PlatformsAndVariables) {
  struct Case {
    DisplayEnvironment environment;  // argument, QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY
    bool hasDisplay;
  };
  const std::vector<Case> cases = {
      {{"", "", "", ""}, false},
      {{"", "", ":0", ""}, true},
      {{"", "", "", "wayland-0"}, true},
      {{"", "xcb", "", ""}, false},
      {{"", "wayland;xcb", "", ""}, false},
      {{"", "wayland-egl", "", ""}, false},
      {{"", "offscreen", "", ""}, true},
      {{"", "minimal", "", ""}, true},
      {{"", "vnc:size=800x600", "", ""}, true},
      {{"", "xcb;offscreen", "", ""}, true},  // Qt falls back to the second
      {{"offscreen", "xcb", "", ""}, true},   // the argument wins
      {{"xcb", "offscreen", "", ""}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasDisplay(c.environment), c.hasDisplay)
        << c.environment.platformArgument << " | " << c.environment.qtPlatform << " | "
        << c.environment.display << " | " << c.environment.waylandDisplay;
  }
}

TEST(WindowArguments, SourcesFile) {
  struct Case {
    std::vector<const char*> arguments;  // after the program's name
    std::optional<std::string> file;
  };
  const std::vector<Case> cases = {
      {{}, std::nullopt},
      {{"--sources", "mine.toml"}, "mine.toml"},
      {{"--sources=mine.toml"}, "mine.toml"},
      {{"--sources=a.toml", "--sources", "b.toml"}, "b.toml"},  // the last one wins
      {{"--sources="}, ""},                 // named, and empty: reading it is the problem
      {{"--sources"}, std::nullopt},        // no value follows
      {{"--sourcesx", "a"}, std::nullopt},  // another option
      {{"-style", "fusion", "--sources", "-x.toml"}, "-x.toml"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"quenlit"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(SourcesFileArgument(static_cast<int>(argv.size()), argv.data()), c.file)
        << c.arguments.size() << " arguments, first "
        << (c.arguments.empty() ? "" : c.arguments[0]);
  }
}

TEST(WindowArguments, SourcesProblemsArePrintedAsTheCommandLinePrintsThem) {
  EXPECT_EQ(SourcesProblemLines({}), "");
  EXPECT_EQ(SourcesProblemLines({"f.toml:1:1: source \"\x1b]0;x\a\x1b[31m\": bad", "a\r\nb\xff"}),
            "quenlit: f.toml:1:1: source \"\xEF\xBF\xBD]0;x\xEF\xBF\xBD\xEF\xBF\xBD[31m\": bad\n"
            "quenlit: a  b\xEF\xBF\xBD\n");
}

// Help and version need no display: printed, status 0, no window.
TEST(WindowStart, HelpAndVersionWithoutDisplay) {
  const std::vector<std::string> environment =
      test::EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
  for (const char* help : {"--help", "-h"}) {
    const test::ProgramRun run =
        test::RunProgram(QUENLIT_WINDOW_PATH, {help}, test::StdoutTo::kPipe, environment);
    EXPECT_EQ(run.status, 0) << help << ": " << run.err;
    EXPECT_EQ(run.out, std::string(kWindowHelp)) << help;
    EXPECT_EQ(run.err, "") << help;
  }
  const test::ProgramRun version =
      test::RunProgram(QUENLIT_WINDOW_PATH, {"--sources", "x.toml", "--version"},
                       test::StdoutTo::kPipe, environment);
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_TRUE(version.out.starts_with("quenlit 2.")) << version.out;
}

TEST(WindowStart, WithoutDisplayOneLineAndFailure) {
  std::vector<std::string> environment =
      test::EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
  const test::ProgramRun none =
      test::RunProgram(QUENLIT_WINDOW_PATH, {}, test::StdoutTo::kPipe, environment);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err,
            "quenlit: no display found: set DISPLAY or WAYLAND_DISPLAY, or use quenlit-cli\n");

  // A display that nobody serves: Qt's fatal message turns into one line too.
  environment.push_back("DISPLAY=:9876");
  const test::ProgramRun unserved =
      test::RunProgram(QUENLIT_WINDOW_PATH, {}, test::StdoutTo::kPipe, environment);
  EXPECT_EQ(unserved.status, 1);
  EXPECT_EQ(unserved.err.rfind("quenlit: cannot connect to the display", 0), 0u) << unserved.err;
  EXPECT_EQ(unserved.err.find('\n'), unserved.err.size() - 1) << unserved.err;
}

}  // namespace
}  // namespace quenlit
