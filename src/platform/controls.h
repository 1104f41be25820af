#pragma once
// The window's controls as the engine sees them: addressed by the names the
// window gives them ("编辑框1", "超级列表框1", "状态条1", ...; names are UTF-8
// in code), holding code page 936 text. The Qt window and the in-memory
// controls implement it.
//
// Called on the user-interface thread only. Reads of a name that does not
// exist give "" / 0 / -1 / false; writes to it do nothing.

#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

class Controls {
 public:
  virtual ~Controls() = default;

  // Edit box, combo box and button caption text. Every write raises the
  // control's text-changed event, as a keystroke would.
  virtual Text GetText(std::string_view control) = 0;
  virtual void SetText(std::string_view control, const Text& text) = 0;

  virtual bool IsVisible(std::string_view control) = 0;
  virtual void SetVisible(std::string_view control, bool visible) = 0;
  virtual bool IsEnabled(std::string_view control) = 0;
  virtual void SetEnabled(std::string_view control, bool enabled) = 0;

  // Current item (combo box, list box) or current row (list view), 0-based;
  // -1 when none. Writing 0 to a list view selects its first row.
  virtual int CurrentIndex(std::string_view control) = 0;
  virtual void SetCurrentIndex(std::string_view control, int index) = 0;

  virtual bool IsChecked(std::string_view radioButton) = 0;
  virtual void SetChecked(std::string_view radioButton, bool checked) = 0;

  // List box items.
  virtual void ClearItems(std::string_view listBox) = 0;
  virtual void AddItem(std::string_view listBox, const Text& item) = 0;
  virtual int ItemCount(std::string_view listBox) = 0;
  virtual Text ItemText(std::string_view listBox, int index) = 0;

  // List view rows and cells; columns count from 0.
  virtual void DeleteAllRows(std::string_view listView) = 0;
  virtual int InsertRow(std::string_view listView) = 0;  // appends; returns the new row's index
  virtual int RowCount(std::string_view listView) = 0;
  virtual void SetCell(std::string_view listView, int row, int column, const Text& text) = 0;
  virtual Text Cell(std::string_view listView, int row, int column) = 0;

  virtual void SetPaneText(std::string_view statusBar, int pane, const Text& text) = 0;
  virtual Text PaneText(std::string_view statusBar, int pane) = 0;

  // Rich-text box content: an RTF document in code page 936.
  virtual void SetRichText(std::string_view richTextBox, const Text& rtf) = 0;
  virtual Text RichText(std::string_view richTextBox) = 0;

  // Shows the busy cursor at once; the next mouse move restores the normal one.
  virtual void ShowBusyCursor() = 0;
  // Hands `address` to the default browser. Implementations open only what
  // BrowserAddress accepts, in the form it gives, and ignore everything else.
  virtual void OpenAddress(const Text& address) = 0;
};

}  // namespace quenlit
