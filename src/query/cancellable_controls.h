#pragma once
// Controls seen through a stop token: once a stop is requested, nothing is
// passed on any more. Writes are dropped and reads give the empty values, so
// a cancelled query changes no control and never waits on the window (which
// may itself be waiting for the query to end). A call already passed on when
// the stop is requested still completes.

#include <stop_token>

#include "platform/controls.h"

namespace quenlit {

class CancellableControls final : public Controls {
 public:
  // `inner` must outlive this object.
  CancellableControls(Controls& inner, std::stop_token stop);

  Text GetText(std::string_view control) override;
  void SetText(std::string_view control, const Text& text) override;
  bool IsVisible(std::string_view control) override;
  void SetVisible(std::string_view control, bool visible) override;
  bool IsEnabled(std::string_view control) override;
  void SetEnabled(std::string_view control, bool enabled) override;
  int CurrentIndex(std::string_view control) override;
  void SetCurrentIndex(std::string_view control, int index) override;
  bool IsChecked(std::string_view radioButton) override;
  void SetChecked(std::string_view radioButton, bool checked) override;
  void ClearItems(std::string_view listBox) override;
  void AddItem(std::string_view listBox, const Text& item) override;
  int ItemCount(std::string_view listBox) override;
  Text ItemText(std::string_view listBox, int index) override;
  void DeleteAllRows(std::string_view listView) override;
  int InsertRow(std::string_view listView) override;
  int RowCount(std::string_view listView) override;
  void SetCell(std::string_view listView, int row, int column, const Text& text) override;
  Text Cell(std::string_view listView, int row, int column) override;
  void SetPaneText(std::string_view statusBar, int pane, const Text& text) override;
  Text PaneText(std::string_view statusBar, int pane) override;
  void SetRichText(std::string_view richTextBox, const Text& rtf) override;
  Text RichText(std::string_view richTextBox) override;
  void ProcessEvents() override;
  void DelayWithEvents(int milliseconds) override;
  void ShowBusyCursor() override;
  void OpenAddress(const Text& address) override;

 private:
  bool Stopped() const { return stop_.stop_requested(); }

  Controls& inner_;
  std::stop_token stop_;
};

}  // namespace quenlit
