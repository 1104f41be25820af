#pragma once
// The controls interface over the widgets of a Qt window: each control is the
// descendant of the window whose object name is the control's name. Kinds:
// QLineEdit, QPlainTextEdit and QLabel (plain text), QComboBox and QListWidget (text,
// items, current item), QAbstractButton (caption, checked), QTreeWidget (rows
// and cells), QStatusBar (panes: its QLabel children carrying the "pane"
// property 0, 1, ...), QTextEdit (rich text, read by the RTF reader).
//
// User-interface thread only. Multi-line boxes take and give "\r\n" line
// breaks.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "platform/controls.h"
#include "platform/qt/busy_cursor.h"

namespace quenlit {

class QtControls final : public Controls {
 public:
  using AddressOpener = std::function<void(const QUrl&)>;

  // `window` must outlive this object.
  explicit QtControls(QWidget& window);

  // Replaces the desktop's browser-opening call (tests record the address).
  void SetAddressOpener(AddressOpener opener);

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
  // Shows the document through the RTF reader, each colour made readable on
  // the box's base colour (ReadableOn); RichText gives back the last
  // document set (the document the box was created with, "" before any).
  void SetRichText(std::string_view richTextBox, const Text& rtf) override;
  Text RichText(std::string_view richTextBox) override;
  void ShowBusyCursor() override;
  // Only http and https addresses reach the opener; the rest is ignored.
  void OpenAddress(const Text& address) override;

 private:
  template <typename Widget>
  Widget* Find(std::string_view name);

  QWidget& window_;
  BusyCursor busyCursor_;
  AddressOpener opener_;
  QHash<QString, QPointer<QWidget>> found_;
};

}  // namespace quenlit
