// The window under a real window manager on a virtual display (run through
// with_window_manager.sh): what the desktop does to it, not what the program
// asks for.

#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <ostream>

#include "ui/main_window.h"

inline void PrintTo(const QSize& size, std::ostream* out) {
  *out << size.width() << "×" << size.height();
}

namespace quenlit {
namespace {

class WindowManagerTest : public ::testing::Test {
 protected:
  WindowManagerTest() {
    window_.SetClosePrompt([](QWidget&) { return true; });
    window_.show();
  }

  // Once the manager has framed the window and the opening resize is done.
  ::testing::AssertionResult Framed() {
    if (!QTest::qWaitForWindowExposed(&window_, 30'000)) {
      return ::testing::AssertionFailure() << "never exposed";
    }
    if (!QTest::qWaitFor([&] { return !window_.windowHandle()->frameMargins().isNull(); },
                         30'000)) {
      return ::testing::AssertionFailure() << "never framed";
    }
    if (!Settled()) return ::testing::AssertionFailure() << "size never settled";
    return ::testing::AssertionSuccess();
  }

  // The window system's answers to a state change arrive as several events;
  // the size is read once nothing has changed it for a while.
  bool Settled() {
    QSize last = window_.size();
    for (int quiet = 0, round = 0; round < 200; ++round) {
      QTest::qWait(50);
      quiet = window_.size() == last ? quiet + 1 : 0;
      last = window_.size();
      if (quiet == 6) return true;
    }
    return false;
  }

  MainWindow window_;
};

TEST_F(WindowManagerTest, RestoringFromMaximisedGivesBackTheOpeningSize) {
  ASSERT_TRUE(Framed());
  const QSize opened = window_.size();
  const QSize hint = window_.minimumSize();
  for (int round = 0; round < 3; ++round) {
    window_.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_.width() > opened.width(); }, 10'000));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(window_.minimumSize(), hint) << "maximised, round " << round;

    window_.showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_.width() < 1000; }, 10'000));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(window_.size(), opened) << "restored, round " << round;
    EXPECT_EQ(window_.minimumSize(), hint) << "restored, round " << round;
  }
}

}  // namespace
}  // namespace quenlit
