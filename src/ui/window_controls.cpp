/*
 * Builds the main window's widgets at fixed places and returns plain pointers to them; the Qt
 * parents own the widgets. BuildWindowControls works from the top bar through the list, right
 * panel and status bar to the suggestion list, and the order matters where widgets overlap, since
 * later siblings lie on top. It ends by naming the controls for screen readers. PlaceStatusBar is
 * separate because the bar's place depends on the window's current size.
 */
#include "ui/window_controls.h"

#include <QHeaderView>
#include <QPalette>
#include <string_view>

#include "ui/eliding_delegate.h"

namespace quenlit {

namespace {

QString Q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The geometry is relative to `parent`, so a control inside a frame counts from the frame's
// corner. The parent deletes the widget.
template <typename Widget>
Widget* Make(QWidget* parent, std::string_view name, int left, int top, int width, int height) {
  auto* widget = new Widget(parent);
  widget->setObjectName(Q(name));
  widget->setGeometry(left, top, width, height);
  return widget;
}

QFrame* MakeFrame(QWidget* parent, std::string_view name, int left, int top, int width,
                  int height) {
  auto* frame = Make<QFrame>(parent, name, left, top, width, height);
  frame->setFrameShape(QFrame::NoFrame);
  return frame;
}

QTreeWidget* MakeListView(QWidget* parent, std::string_view name, int left, int top, int width,
                          int height, const QStringList& columns) {
  auto* view = Make<QTreeWidget>(parent, name, left, top, width, height);
  view->setColumnCount(static_cast<int>(columns.size()));
  view->setHeaderLabels(columns);
  view->setRootIsDecorated(false);
  // Lets the view measure one row instead of all of them, which holds only while every row has the
  // same height.
  view->setUniformRowHeights(true);
  view->setAllColumnsShowFocus(true);
  view->header()->setStretchLastSection(false);
  // setItemDelegate does not take ownership, so the view is made the delegate's parent to have it
  // deleted along.
  view->setItemDelegate(new ElidingDelegate(view));
  return view;
}

}  // namespace

WindowControls BuildWindowControls(QWidget& window) {
  WindowControls c{};

  c.topBar = MakeFrame(&window, "外形框2", -1, 1, 484, 27);
  c.sourceCombo = Make<QComboBox>(c.topBar, "组合框1", 3, 2, 118, 25);
  c.sourceCombo->setEditable(false);
  c.keywordBox = Make<QLineEdit>(c.topBar, "编辑框1", 121, 2, 283, 25);
  c.queryButton = Make<QPushButton>(c.topBar, "按钮1", 404, 2, 80, 25);

  c.resultList =
      MakeListView(&window, "超级列表框1", 2, 29, 481, 403, {Q("问题"), Q("回答"), Q("来源")});
  c.resultList->setColumnWidth(kTitleColumn, 200);
  c.resultList->setColumnWidth(kAbstractColumn, 270);
  c.resultList->setColumnWidth(kSourceColumn, 70);
  // Moves the source column to the front visually only: the order becomes source, title, abstract,
  // while the logical numbers used for setText and setColumnWidth stay 2, 0, 1. This also makes
  // the abstract the last section, the one that stretches below.
  c.resultList->header()->moveSection(kSourceColumn, 0);
  c.resultList->setColumnHidden(kSourceColumn, true);
  // The abstracts take what a wider window gives.
  c.resultList->header()->setStretchLastSection(true);

  c.rightPanel = MakeFrame(&window, "外形框1", 486, 0, 267, 434);
  c.questionPane = Make<QTextEdit>(c.rightPanel, "编辑框2", 1, 3, 264, 44);
  c.answerPane = Make<QTextEdit>(c.rightPanel, "编辑框3", 1, 51, 264, 168);
  for (QTextEdit* pane : {c.questionPane, c.answerPane}) {
    pane->setReadOnly(true);
    pane->setAcceptRichText(true);
    // Selecting and copying work by mouse and keyboard, but links are not activated, as no link
    // flag is set.
    pane->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
  // This button and the next lie over the answer pane's lower part (the pane reaches y 219, the
  // buttons span 194 to 218), so they must be created after it to be on top.
  c.viewOriginalButton = Make<QPushButton>(c.rightPanel, "超级按钮1", 184, 194, 80, 24);
  c.moreButton = Make<QPushButton>(c.rightPanel, "超级按钮2", 100, 194, 80, 24);

  c.optionsBox = MakeFrame(c.rightPanel, "图片框1", 1, 222, 264, 210);
  const std::array<std::string_view, 4> radioNames = {"单选框1", "单选框2", "单选框3", "单选框4"};
  const std::array<std::array<int, 2>, 4> radioPlaces = {{{14, 2}, {14, 21}, {86, 2}, {86, 21}}};
  // The places run down the left column, then the right one. Sharing optionsBox as parent makes
  // the radios exclusive; any other radio button put there would join the group.
  for (std::size_t i = 0; i < c.pageRadios.size(); ++i) {
    c.pageRadios[i] = Make<QRadioButton>(c.optionsBox, radioNames[i], radioPlaces[i][0],
                                         radioPlaces[i][1], 74, 24);
  }
  c.timeCombo = Make<QComboBox>(c.optionsBox, "组合框2", 164, 11, 92, 24);
  c.timeCombo->setEditable(false);
  c.tipsLabel = Make<QLabel>(c.optionsBox, "标签1", 12, 47, 216, 22);
  c.tipsLabel->setTextFormat(Qt::PlainText);
  c.tipsLabel->setText(Q("小提示之高级搜索："));
  c.tipsBox = Make<QPlainTextEdit>(c.optionsBox, "编辑框4", 7, 65, 248, 136);
  c.tipsBox->setReadOnly(true);
  c.tipsBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Green on the palette's own base: a lighter green where the base is dark.
  QPalette tipsColours = c.tipsBox->palette();
  // Lightness runs from 0 to 255: a white base (255) gets the dark green, a base of 40 the lighter
  // one.
  const bool darkBase = tipsColours.color(QPalette::Base).lightness() < 128;
  tipsColours.setColor(QPalette::Text, darkBase ? QColor(110, 210, 110) : QColor(0, 128, 0));
  c.tipsBox->setPalette(tipsColours);

  c.statusBar = new QStatusBar(&window);
  c.statusBar->setObjectName(Q("状态条1"));
  const std::array<int, 2> paneWidths = {100, 712};
  // The index doubles as the "pane" property and picks the pointer that receives the label: 0 the
  // state, 1 the progress.
  for (int pane = 0; pane < 2; ++pane) {
    auto* label = new QLabel(c.statusBar);
    label->setTextFormat(Qt::PlainText);  // site text, shown as it is
    label->setProperty("pane", pane);
    label->setFixedWidth(paneWidths[static_cast<std::size_t>(pane)]);
    c.statusBar->addWidget(label);
    (pane == 0 ? c.statePane : c.progressPane) = label;
  }

  // Above the result list, which it overlaps.
  c.suggestionList = Make<QListWidget>(&window, "列表框1", 120, 27, 283, 133);
  c.suggestionList->hide();
  c.suggestionList->raise();
  // Comes last because it dereferences the control pointers, which must all be set by now.
  DescribeForAssistiveTools(c);
  return c;
}

void DescribeForAssistiveTools(const WindowControls& c) {
  const struct {
    QWidget* widget;
    const char* name;
    const char* description;
  } described[] = {
      {c.sourceCombo, "搜索来源", "选择要查询的网站；选“全部来源”同时查询所有网站"},
      {c.keywordBox, "搜索关键词", "输入关键词后按回车查询"},
      {c.queryButton, "查询", "开始查询；查询中按Esc停止"},
      {c.suggestionList, "搜索建议", "按回车选用建议，按Esc关闭"},
      {c.resultList, "搜索结果", "回车显示所选结果，Ctrl+回车打开原文"},
      {c.questionPane, "问题详情", "所选结果的问题"},
      {c.answerPane, "回答详情", "所选结果的回答"},
      {c.moreButton, "更多结果", "获取下一组结果页，接在已列出的结果之后（Ctrl+N）"},
      {c.viewOriginalButton, "查看原文", "在浏览器中打开所选结果"},
      {c.pageRadios[0], "加载单页", "查询时获取一页结果"},
      {c.pageRadios[1], "加载双页", "查询时获取两页结果"},
      {c.pageRadios[2], "加载三页", "查询时获取三页结果"},
      {c.pageRadios[3], "加载五页", "查询时获取五页结果"},
      {c.timeCombo, "时间范围", "只查询这段时间内的结果；来源不支持时不可用"},
      {c.tipsBox, "高级搜索提示", ""},
      {c.statusBar, "状态", "查询状态和进度；右键菜单可停止查询"},
  };
  for (const auto& d : described) {
    // The literals are UTF-8, so they are decoded explicitly; an empty description stays empty.
    d.widget->setAccessibleName(QString::fromUtf8(d.name));
    d.widget->setAccessibleDescription(QString::fromUtf8(d.description));
  }
  // Top to bottom, left to right, as the user reads the window.
  QWidget* order[] = {c.sourceCombo,        c.keywordBox,    c.queryButton,   c.suggestionList,
                      c.resultList,         c.questionPane,  c.answerPane,    c.moreButton,
                      c.viewOriginalButton, c.pageRadios[0], c.pageRadios[1], c.pageRadios[2],
                      c.pageRadios[3],      c.timeCombo,     c.tipsBox};
  // Each call links one neighbouring pair, so the loop starts at 1 and the pairs chain into one
  // order. A control added to the window needs its place in this array too.
  for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void PlaceStatusBar(QStatusBar& statusBar, int width, int height) {
  // The height follows the style and font. With a hint of 22 in a client area 600 high, the bar's
  // top is at 578.
  const int barHeight = statusBar.sizeHint().height();
  statusBar.setGeometry(0, height - barHeight, width, barHeight);
}

}  // namespace quenlit
