#pragma once
// The busy cursor of the whole application: shown at once, gone with the next
// mouse move. User-interface thread only; a QApplication must exist.

#include <QObject>

namespace quenlit {

class BusyCursor : public QObject {
 public:
  BusyCursor() = default;
  ~BusyCursor() override;  // restores the normal cursor when still busy

  // Shows the busy cursor; showing it again while shown changes nothing.
  void Show();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Restore();
  bool shown_ = false;
};

}  // namespace quenlit
