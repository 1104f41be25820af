#pragma once
// A shown main window whose every host points at one loopback HTTPS server:
// subclasses register their handlers in SetUp, then call OpenWindow.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "query/site_hosts.h"
#include "support/loopback_server.h"
#include "ui/main_window.h"

namespace quenlit::test {

inline QString Q(const char* utf8) {
  return QString::fromUtf8(utf8);
}

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = "127.0.0.1:" + std::to_string(server_.port());
    hosts_ = {host_, host_, host_, host_, host_, host_, "seg"};
  }

  void TearDown() override {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    window_.reset();
  }

  // On the hosts set in SetUp; closing it needs no answer.
  void OpenWindow() {
    window_ = std::make_unique<MainWindow>(hosts_);
    window_->SetClosePrompt([](QWidget&) { return true; });
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }

  // Runs `keyword` on the questions-and-answers source, one page, to its end.
  void QueryAnswersSource(const char* keyword) {
    C().sourceCombo->setFocus();
    QTest::keyClick(C().sourceCombo, Qt::Key_Down);  // the questions-and-answers source
    C().pageRadios[0]->click();
    C().keywordBox->setText(keyword);
    QTest::keyClick(C().keywordBox, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  }

  // For a server handler: keeps its reply back until the test ends (10 s at
  // most), so the window meets a request still under way.
  void HoldReply() {
    std::unique_lock lock(mutex_);
    released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
  }

  // Chinese comes through the input method: each character committed.
  static void TypeChinese(QWidget* box, const char* utf8) {
    for (const QChar character : Q(utf8)) {
      QInputMethodEvent event;
      event.setCommitString(QString(character));
      QCoreApplication::sendEvent(box, &event);
    }
  }

  const WindowControls& C() { return window_->Widgets(); }

  LoopbackServer server_{LoopbackServer::kHttps};
  std::string host_;
  SiteHosts hosts_;
  std::unique_ptr<MainWindow> window_;
  std::mutex mutex_;  // also guards what subclasses' handlers record

 private:
  std::condition_variable released_;
  bool release_ = false;
};

}  // namespace quenlit::test
