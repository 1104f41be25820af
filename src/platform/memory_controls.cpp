#include "platform/memory_controls.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/web_address.h"

namespace quenlit {

MemoryControls::Control& MemoryControls::At(std::string_view name) {
  auto it = controls_.find(name);
  if (it == controls_.end()) it = controls_.emplace(std::string(name), Control{}).first;
  return it->second;
}

const MemoryControls::Control* MemoryControls::Find(std::string_view name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : &it->second;
}

Text MemoryControls::GetText(std::string_view control) {
  std::lock_guard lock(mutex_);
  const Control* c = Find(control);
  return c ? c->text : Text();
}

void MemoryControls::SetText(std::string_view control, const Text& text) {
  TextChangedHook hook;
  {
    std::lock_guard lock(mutex_);
    At(control).text = text;
    hook = textChanged_;
  }
  if (hook) hook(control);
}

bool MemoryControls::IsVisible(std::string_view control) {
  std::lock_guard lock(mutex_);
  const Control* c = Find(control);
  return c ? c->visible : true;
}

void MemoryControls::SetVisible(std::string_view control, bool visible) {
  std::lock_guard lock(mutex_);
  At(control).visible = visible;
}

bool MemoryControls::IsEnabled(std::string_view control) {
  std::lock_guard lock(mutex_);
  const Control* c = Find(control);
  return c ? c->enabled : true;
}

void MemoryControls::SetEnabled(std::string_view control, bool enabled) {
  std::lock_guard lock(mutex_);
  At(control).enabled = enabled;
}

int MemoryControls::CurrentIndex(std::string_view control) {
  std::lock_guard lock(mutex_);
  const Control* c = Find(control);
  return c ? c->current : -1;
}

void MemoryControls::SetCurrentIndex(std::string_view control, int index) {
  std::lock_guard lock(mutex_);
  Control& c = At(control);
  const auto count = static_cast<int>(std::max(c.items.size(), c.rows.size()));
  c.current = (index >= 0 && index < count) ? index : -1;
}

bool MemoryControls::IsChecked(std::string_view radioButton) {
  std::lock_guard lock(mutex_);
  const Control* c = Find(radioButton);
  return c ? c->checked : false;
}

void MemoryControls::SetChecked(std::string_view radioButton, bool checked) {
  std::lock_guard lock(mutex_);
  At(radioButton).checked = checked;
}

void MemoryControls::ClearItems(std::string_view listBox) {
  std::lock_guard lock(mutex_);
  Control& c = At(listBox);
  c.items.clear();
  c.current = -1;
}

void MemoryControls::AddItem(std::string_view listBox, const Text& item) {
  std::lock_guard lock(mutex_);
  At(listBox).items.push_back(item);
}

int MemoryControls::ItemCount(std::string_view listBox) {
  std::lock_guard lock(mutex_);
  const Control* c = Find(listBox);
  return c ? static_cast<int>(c->items.size()) : 0;
}

Text MemoryControls::ItemText(std::string_view listBox, int index) {
  std::lock_guard lock(mutex_);
  const Control* c = Find(listBox);
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return {};
  return c->items[static_cast<std::size_t>(index)];
}

void MemoryControls::DeleteAllRows(std::string_view listView) {
  std::lock_guard lock(mutex_);
  Control& c = At(listView);
  c.rows.clear();
  c.current = -1;
}

int MemoryControls::InsertRow(std::string_view listView) {
  std::lock_guard lock(mutex_);
  Control& c = At(listView);
  c.rows.emplace_back();
  return static_cast<int>(c.rows.size()) - 1;
}

int MemoryControls::RowCount(std::string_view listView) {
  std::lock_guard lock(mutex_);
  const Control* c = Find(listView);
  return c ? static_cast<int>(c->rows.size()) : 0;
}

void MemoryControls::SetCell(std::string_view listView, int row, int column, const Text& text) {
  std::lock_guard lock(mutex_);
  Control& c = At(listView);
  if (row < 0 || row >= static_cast<int>(c.rows.size()) || column < 0) return;
  auto& cells = c.rows[static_cast<std::size_t>(row)];
  if (static_cast<std::size_t>(column) >= cells.size()) cells.resize(column + 1);
  cells[static_cast<std::size_t>(column)] = text;
}

Text MemoryControls::Cell(std::string_view listView, int row, int column) {
  std::lock_guard lock(mutex_);
  const Control* c = Find(listView);
  if (!c || row < 0 || row >= static_cast<int>(c->rows.size()) || column < 0) return {};
  const auto& cells = c->rows[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)]
                                                         : Text();
}

void MemoryControls::SetPaneText(std::string_view statusBar, int pane, const Text& text) {
  PaneHook hook;
  PaneWrite write{std::string(statusBar), pane, text};
  {
    std::lock_guard lock(mutex_);
    At(statusBar).panes[pane] = text;
    paneWrites_.push_back(write);
    hook = paneHook_;
  }
  if (hook) hook(write);
}

Text MemoryControls::PaneText(std::string_view statusBar, int pane) {
  std::lock_guard lock(mutex_);
  const Control* c = Find(statusBar);
  if (!c) return {};
  auto it = c->panes.find(pane);
  return it == c->panes.end() ? Text() : it->second;
}

void MemoryControls::SetRichText(std::string_view richTextBox, const Text& rtf) {
  std::lock_guard lock(mutex_);
  At(richTextBox).rtf = rtf;
}

Text MemoryControls::RichText(std::string_view richTextBox) {
  std::lock_guard lock(mutex_);
  const Control* c = Find(richTextBox);
  return c ? c->rtf : Text();
}

void MemoryControls::DelayWithEvents(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void MemoryControls::ShowBusyCursor() {
  std::lock_guard lock(mutex_);
  ++busyCursors_;
}

void MemoryControls::OpenAddress(const Text& address) {
  std::optional<std::string> open = BrowserAddress(address);
  if (!open) return;
  std::lock_guard lock(mutex_);
  opened_.push_back(std::move(*open));
}

std::vector<MemoryControls::PaneWrite> MemoryControls::PaneWrites() const {
  std::lock_guard lock(mutex_);
  return paneWrites_;
}

std::vector<Text> MemoryControls::OpenedAddresses() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

int MemoryControls::BusyCursorCount() const {
  std::lock_guard lock(mutex_);
  return busyCursors_;
}

void MemoryControls::SetTextChangedHook(TextChangedHook hook) {
  std::lock_guard lock(mutex_);
  textChanged_ = std::move(hook);
}

void MemoryControls::SetPaneHook(PaneHook hook) {
  std::lock_guard lock(mutex_);
  paneHook_ = std::move(hook);
}

}  // namespace quenlit
