/*
 * Shows the wait cursor over a real window and checks that simulated mouse movement takes it off.
 */
#include "platform/qt/busy_cursor.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

namespace quenlit {
namespace {

TEST(BusyCursor, GoesWithTheNextMouseMove) {
  QWidget window;
  window.resize(400, 300);
  window.show();
  BusyCursor busy;
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  busy.Show();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Qt stacks override cursors, so a second push would outlive a single restore.
  busy.Show();  // once is enough to restore
  QTest::mouseMove(&window, QPoint(10, 10));
  QTest::mouseMove(&window, QPoint(20, 20));
  // Runs the event loop until then, for two seconds at most.
  EXPECT_TRUE(QTest::qWaitFor([] { return QGuiApplication::overrideCursor() == nullptr; }, 2000));
}

}  // namespace
}  // namespace quenlit
