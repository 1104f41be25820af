#pragma once
// Controls held as plain data, for tests and the command-line front end. A
// control springs into being, empty, visible and enabled, the first time its
// name is used; every kind of data (text, items, rows, panes, rich text) is
// kept for every name, so a combo box takes items as a list box does.
//
// Thread-safe: the query worker and the caller's thread may use one object at
// once. Hooks run on the writing thread after the write, outside the lock, so
// they may call back into the object.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"

namespace quenlit {

class MemoryControls final : public Controls {
 public:
  struct PaneWrite {
    std::string statusBar;
    int pane = 0;
    Text text;
    bool operator==(const PaneWrite&) const = default;
  };
  // Called after SetText (the text-changed event) and after each pane write.
  using TextChangedHook = std::function<void(std::string_view control)>;
  using PaneHook = std::function<void(const PaneWrite&)>;

  Text GetText(std::string_view control) override;
  void SetText(std::string_view control, const Text& text) override;
  bool IsVisible(std::string_view control) override;
  void SetVisible(std::string_view control, bool visible) override;
  bool IsEnabled(std::string_view control) override;
  void SetEnabled(std::string_view control, bool enabled) override;
  // A current index outside the control's items (or rows) reads back as -1,
  // as a real control refuses it.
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
  // A cell of a row that does not exist is neither written nor created.
  void SetCell(std::string_view listView, int row, int column, const Text& text) override;
  Text Cell(std::string_view listView, int row, int column) override;
  void SetPaneText(std::string_view statusBar, int pane, const Text& text) override;
  Text PaneText(std::string_view statusBar, int pane) override;
  void SetRichText(std::string_view richTextBox, const Text& rtf) override;
  Text RichText(std::string_view richTextBox) override;
  void ProcessEvents() override {}
  void DelayWithEvents(int milliseconds) override;
  void ShowBusyCursor() override;
  // Records the address instead of opening a browser; anything but an http or
  // https address is dropped.
  void OpenAddress(const Text& address) override;

  // Every pane text written so far, in order, over all status bars.
  std::vector<PaneWrite> PaneWrites() const;
  // The addresses OpenAddress accepted, in order, as BrowserAddress gives them.
  std::vector<Text> OpenedAddresses() const;
  int BusyCursorCount() const;

  void SetTextChangedHook(TextChangedHook hook);
  void SetPaneHook(PaneHook hook);

 private:
  struct Control {
    Text text;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    int current = -1;
    std::vector<Text> items;
    std::vector<std::vector<Text>> rows;
    std::map<int, Text> panes;
    Text rtf;
  };
  Control& At(std::string_view name);                // caller holds mutex_
  const Control* Find(std::string_view name) const;  // caller holds mutex_

  mutable std::mutex mutex_;
  std::map<std::string, Control, std::less<>> controls_;
  std::vector<PaneWrite> paneWrites_;
  std::vector<Text> opened_;
  int busyCursors_ = 0;
  TextChangedHook textChanged_;
  PaneHook paneHook_;
};

}  // namespace quenlit
