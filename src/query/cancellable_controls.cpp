#include "query/cancellable_controls.h"

namespace quenlit {

CancellableControls::CancellableControls(Controls& inner, std::stop_token stop)
    : inner_(inner), stop_(std::move(stop)) {}

Text CancellableControls::GetText(std::string_view control) {
  return Stopped() ? Text() : inner_.GetText(control);
}
void CancellableControls::SetText(std::string_view control, const Text& text) {
  if (!Stopped()) inner_.SetText(control, text);
}
bool CancellableControls::IsVisible(std::string_view control) {
  return !Stopped() && inner_.IsVisible(control);
}
void CancellableControls::SetVisible(std::string_view control, bool visible) {
  if (!Stopped()) inner_.SetVisible(control, visible);
}
bool CancellableControls::IsEnabled(std::string_view control) {
  return !Stopped() && inner_.IsEnabled(control);
}
void CancellableControls::SetEnabled(std::string_view control, bool enabled) {
  if (!Stopped()) inner_.SetEnabled(control, enabled);
}
int CancellableControls::CurrentIndex(std::string_view control) {
  return Stopped() ? -1 : inner_.CurrentIndex(control);
}
void CancellableControls::SetCurrentIndex(std::string_view control, int index) {
  if (!Stopped()) inner_.SetCurrentIndex(control, index);
}
bool CancellableControls::IsChecked(std::string_view radioButton) {
  return !Stopped() && inner_.IsChecked(radioButton);
}
void CancellableControls::SetChecked(std::string_view radioButton, bool checked) {
  if (!Stopped()) inner_.SetChecked(radioButton, checked);
}
void CancellableControls::ClearItems(std::string_view listBox) {
  if (!Stopped()) inner_.ClearItems(listBox);
}
void CancellableControls::AddItem(std::string_view listBox, const Text& item) {
  if (!Stopped()) inner_.AddItem(listBox, item);
}
int CancellableControls::ItemCount(std::string_view listBox) {
  return Stopped() ? 0 : inner_.ItemCount(listBox);
}
Text CancellableControls::ItemText(std::string_view listBox, int index) {
  return Stopped() ? Text() : inner_.ItemText(listBox, index);
}
void CancellableControls::DeleteAllRows(std::string_view listView) {
  if (!Stopped()) inner_.DeleteAllRows(listView);
}
int CancellableControls::InsertRow(std::string_view listView) {
  return Stopped() ? -1 : inner_.InsertRow(listView);
}
int CancellableControls::RowCount(std::string_view listView) {
  return Stopped() ? 0 : inner_.RowCount(listView);
}
void CancellableControls::SetCell(std::string_view listView, int row, int column,
                                  const Text& text) {
  if (!Stopped()) inner_.SetCell(listView, row, column, text);
}
Text CancellableControls::Cell(std::string_view listView, int row, int column) {
  return Stopped() ? Text() : inner_.Cell(listView, row, column);
}
void CancellableControls::SetPaneText(std::string_view statusBar, int pane, const Text& text) {
  if (!Stopped()) inner_.SetPaneText(statusBar, pane, text);
}
Text CancellableControls::PaneText(std::string_view statusBar, int pane) {
  return Stopped() ? Text() : inner_.PaneText(statusBar, pane);
}
void CancellableControls::SetRichText(std::string_view richTextBox, const Text& rtf) {
  if (!Stopped()) inner_.SetRichText(richTextBox, rtf);
}
Text CancellableControls::RichText(std::string_view richTextBox) {
  return Stopped() ? Text() : inner_.RichText(richTextBox);
}
void CancellableControls::ProcessEvents() {
  if (!Stopped()) inner_.ProcessEvents();
}
void CancellableControls::DelayWithEvents(int milliseconds) {
  if (!Stopped()) inner_.DelayWithEvents(milliseconds);
}
void CancellableControls::ShowBusyCursor() {
  if (!Stopped()) inner_.ShowBusyCursor();
}
void CancellableControls::OpenAddress(const Text& address) {
  if (!Stopped()) inner_.OpenAddress(address);
}

}  // namespace quenlit
