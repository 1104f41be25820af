#include "platform/qt/qt_controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

#include "platform/qt/qt_text.h"
#include "platform/qt/readable_colour.h"
#include "platform/qt/rtf_reader.h"
#include "platform/web_address.h"

namespace quenlit {

namespace {

// The dynamic property under which a rich-text box keeps its RTF document.
constexpr const char* kRtfProperty = "quenlitRtf";

QString FromWindowsLines(const Text& text) {
  return ToQString(ReplaceAll(text, "\r\n", "\n"));
}

Text ToWindowsLines(const QString& text) {
  return ReplaceAll(ToText(text), "\n", "\r\n");
}

QLabel* Pane(QStatusBar* bar, int pane) {
  if (bar == nullptr) return nullptr;
  for (QLabel* label : bar->findChildren<QLabel*>()) {
    if (label->property("pane").toInt() == pane && label->property("pane").isValid()) return label;
  }
  return nullptr;
}

// Every coloured run of `document` made readable on `base`.
void KeepColoursReadable(QTextDocument& document, const QColor& base) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QBrush brush = fragment.charFormat().foreground();
      if (brush.style() == Qt::NoBrush) continue;
      const QColor readable = ReadableOn(brush.color(), base);
      if (readable == brush.color()) continue;
      QTextCursor run(&document);
      run.setPosition(fragment.position());
      run.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      QTextCharFormat format;
      format.setForeground(readable);
      run.mergeCharFormat(format);
    }
  }
}

QTreeWidgetItem* Row(QTreeWidget* view, int row) {
  return view != nullptr && row >= 0 ? view->topLevelItem(row) : nullptr;
}

}  // namespace

QtControls::QtControls(QWidget& window) : window_(window) {
  opener_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

void QtControls::SetAddressOpener(AddressOpener opener) {
  opener_ = std::move(opener);
}

template <typename Widget>
Widget* QtControls::Find(std::string_view name) {
  const QString key = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  QPointer<QWidget>& widget = found_[key];
  if (widget.isNull()) widget = window_.findChild<QWidget*>(key);
  return qobject_cast<Widget*>(widget.data());
}

Text QtControls::GetText(std::string_view control) {
  if (auto* edit = Find<QLineEdit>(control)) return ToText(edit->text());
  if (auto* box = Find<QPlainTextEdit>(control)) return ToWindowsLines(box->toPlainText());
  if (auto* box = Find<QTextEdit>(control)) return ToWindowsLines(box->toPlainText());
  if (auto* combo = Find<QComboBox>(control)) return ToText(combo->currentText());
  if (auto* button = Find<QAbstractButton>(control)) return ToText(button->text());
  if (auto* label = Find<QLabel>(control)) return ToText(label->text());
  return {};
}

void QtControls::SetText(std::string_view control, const Text& text) {
  if (auto* edit = Find<QLineEdit>(control)) {
    edit->setText(ToQString(text));
  } else if (auto* box = Find<QPlainTextEdit>(control)) {
    box->setPlainText(FromWindowsLines(text));
  } else if (auto* rich = Find<QTextEdit>(control)) {
    rich->setPlainText(FromWindowsLines(text));
  } else if (auto* combo = Find<QComboBox>(control)) {
    combo->setCurrentText(ToQString(text));
  } else if (auto* button = Find<QAbstractButton>(control)) {
    button->setText(ToQString(text));
  } else if (auto* label = Find<QLabel>(control)) {
    label->setTextFormat(Qt::PlainText);
    label->setText(ToQString(text));
  }
}

bool QtControls::IsVisible(std::string_view control) {
  auto* widget = Find<QWidget>(control);
  return widget != nullptr && !widget->isHidden();
}

void QtControls::SetVisible(std::string_view control, bool visible) {
  if (auto* widget = Find<QWidget>(control)) widget->setVisible(visible);
}

bool QtControls::IsEnabled(std::string_view control) {
  auto* widget = Find<QWidget>(control);
  return widget != nullptr && widget->isEnabled();
}

void QtControls::SetEnabled(std::string_view control, bool enabled) {
  if (auto* widget = Find<QWidget>(control)) widget->setEnabled(enabled);
}

int QtControls::CurrentIndex(std::string_view control) {
  if (auto* combo = Find<QComboBox>(control)) return combo->currentIndex();
  if (auto* list = Find<QListWidget>(control)) return list->currentRow();
  if (auto* view = Find<QTreeWidget>(control)) {
    return view->currentItem() != nullptr ? view->indexOfTopLevelItem(view->currentItem()) : -1;
  }
  return -1;
}

void QtControls::SetCurrentIndex(std::string_view control, int index) {
  if (auto* combo = Find<QComboBox>(control)) {
    combo->setCurrentIndex(index < combo->count() ? index : -1);
  } else if (auto* list = Find<QListWidget>(control)) {
    list->setCurrentRow(index < list->count() ? index : -1);
  } else if (auto* view = Find<QTreeWidget>(control)) {
    view->setCurrentItem(Row(view, index));
  }
}

bool QtControls::IsChecked(std::string_view radioButton) {
  auto* button = Find<QAbstractButton>(radioButton);
  return button != nullptr && button->isChecked();
}

void QtControls::SetChecked(std::string_view radioButton, bool checked) {
  if (auto* button = Find<QAbstractButton>(radioButton)) button->setChecked(checked);
}

void QtControls::ClearItems(std::string_view listBox) {
  if (auto* list = Find<QListWidget>(listBox)) list->clear();
  if (auto* combo = Find<QComboBox>(listBox)) combo->clear();
}

void QtControls::AddItem(std::string_view listBox, const Text& item) {
  if (auto* list = Find<QListWidget>(listBox)) list->addItem(ToQString(item));
  if (auto* combo = Find<QComboBox>(listBox)) combo->addItem(ToQString(item));
}

int QtControls::ItemCount(std::string_view listBox) {
  if (auto* list = Find<QListWidget>(listBox)) return list->count();
  if (auto* combo = Find<QComboBox>(listBox)) return combo->count();
  return 0;
}

Text QtControls::ItemText(std::string_view listBox, int index) {
  if (auto* list = Find<QListWidget>(listBox)) {
    const QListWidgetItem* item = index >= 0 ? list->item(index) : nullptr;
    return item != nullptr ? ToText(item->text()) : Text();
  }
  if (auto* combo = Find<QComboBox>(listBox)) {
    return index >= 0 && index < combo->count() ? ToText(combo->itemText(index)) : Text();
  }
  return {};
}

void QtControls::DeleteAllRows(std::string_view listView) {
  if (auto* view = Find<QTreeWidget>(listView)) view->clear();
}

int QtControls::InsertRow(std::string_view listView) {
  auto* view = Find<QTreeWidget>(listView);
  if (view == nullptr) return -1;
  view->addTopLevelItem(new QTreeWidgetItem());
  return view->topLevelItemCount() - 1;
}

int QtControls::RowCount(std::string_view listView) {
  auto* view = Find<QTreeWidget>(listView);
  return view != nullptr ? view->topLevelItemCount() : 0;
}

void QtControls::SetCell(std::string_view listView, int row, int column, const Text& text) {
  if (QTreeWidgetItem* item = Row(Find<QTreeWidget>(listView), row); item && column >= 0) {
    item->setText(column, ToQString(text));
  }
}

Text QtControls::Cell(std::string_view listView, int row, int column) {
  QTreeWidgetItem* item = Row(Find<QTreeWidget>(listView), row);
  return item != nullptr && column >= 0 ? ToText(item->text(column)) : Text();
}

void QtControls::SetPaneText(std::string_view statusBar, int pane, const Text& text) {
  if (QLabel* label = Pane(Find<QStatusBar>(statusBar), pane)) {
    label->setTextFormat(Qt::PlainText);  // a pane may show a site's title
    label->setText(ToQString(text));
  }
}

Text QtControls::PaneText(std::string_view statusBar, int pane) {
  QLabel* label = Pane(Find<QStatusBar>(statusBar), pane);
  return label != nullptr ? ToText(label->text()) : Text();
}

void QtControls::SetRichText(std::string_view richTextBox, const Text& rtf) {
  auto* box = Find<QTextEdit>(richTextBox);
  if (box == nullptr) return;
  box->setProperty(kRtfProperty, QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
  // One edit block, so the box reports one text change for the whole document.
  QTextCursor cursor(box->document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
  cursor.setBlockFormat(QTextBlockFormat());
  InsertRtf(cursor, rtf);
  KeepColoursReadable(*box->document(), box->palette().color(QPalette::Base));
  cursor.endEditBlock();
}

Text QtControls::RichText(std::string_view richTextBox) {
  auto* box = Find<QTextEdit>(richTextBox);
  return box != nullptr ? box->property(kRtfProperty).toByteArray().toStdString() : Text();
}

void QtControls::ShowBusyCursor() {
  busyCursor_.Show();
}

void QtControls::OpenAddress(const Text& address) {
  const std::optional<std::string> open = BrowserAddress(address);
  if (!open) return;
  opener_(QUrl(ToQString(*open), QUrl::TolerantMode));
}

}  // namespace quenlit
