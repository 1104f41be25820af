#include "robustness/result_pages.h"

#include <array>
#include <random>

#include "text/encoding.h"

namespace quenlit::test {
namespace {

// Words of the first level of GB 2312, so that code page 936 holds them all.
constexpr std::array<const char*, 24> kWords = {
    "怎么", "如何", "手机", "电脑", "设置", "方法", "教程", "问题", "答案", "经验", "下载", "安装",
    "系统", "软件", "游戏", "学习", "工作", "生活", "健康", "旅游", "美食", "汽车", "天气", "新闻"};

class PageWriter {
 public:
  explicit PageWriter(const ResultPageShape& shape)
      : shape_(shape), random_(static_cast<unsigned>(shape.source * 1000 + shape.page)) {}

  std::string Write() {
    const bool gbk = shape_.source == 1 || shape_.source == 3;
    // The page declares the charset it is sent in, as the sites do.
    out_ = std::string("<!DOCTYPE html>\n<html><head><meta charset=\"") + (gbk ? "gbk" : "utf-8") +
           "\">\n<title>" + std::string(kPageKeyword) + "_" + Words(2) + "</title>\n";
    const std::size_t head = shape_.size / 2;
    while (out_.size() < head) Filler();
    out_ += "</head>\n<body>\n<div id=\"wrapper\"><div id=\"content_left\">\n";
    for (int k = 1; k <= shape_.results; ++k) {
      if (shape_.todaysShape) {
        TodaysResult(k);
      } else {
        Result(k);
      }
    }
    if (shape_.todaysShape) {
      out_ +=
          "<div class=\"result-op c-container new-pmd\" tpl=\"recommend_list\"><div "
          "class=\"c-title\">大家还在搜</div><h3><a href=\"/s?wd=" +
          Number() + "\">" + Words(2) + "</a></h3></div>\n";
    }
    out_ += "</div></div>\n";
    while (out_.size() < shape_.size) Filler();
    out_ += "<div id=\"foot\"><p>&copy;2024 " + Words(2) + "</p></div>\n</body></html>\n";
    return gbk ? Utf8ToAnsi(out_) : out_;
  }

 private:
  unsigned Next(unsigned below) { return static_cast<unsigned>(random_() % below); }

  std::string Words(int n) {
    std::string words;
    for (int i = 0; i < n; ++i) words += kWords[Next(kWords.size())];
    return words;
  }

  std::string Number() { return std::to_string(random_()); }

  std::string Title(int k) {
    return ResultTitleWords(shape_.page, k) + " <em>" + kPageKeyword + "</em>" + Words(2);
  }

  std::string Abstract() {
    std::string text = Words(3) + "<em>" + kPageKeyword + "</em>" + Words(4) + "&nbsp;" +
                       "&ldquo;" + Words(2) + "&rdquo;";
    for (unsigned i = 4 + Next(8); i > 0; --i) text += Words(3) + "，" + Words(2) + " ";
    return text + "&#47;" + Words(2) + "...";
  }

  // Inline style, minified script and navigation markup, none of which the
  // sources' patterns take for a result.
  void Filler() {
    switch (Next(4)) {
      case 0:
        out_ += "<style type=\"text/css\">";
        for (unsigned i = 20 + Next(40); i > 0; --i) {
          out_ += ".s-" + Number() + " .c-item-" + std::to_string(i) + "{margin:0 " +
                  std::to_string(Next(16)) + "px;padding:2px 4px;color:#" +
                  std::to_string(Next(999)) + ";font-size:13px;line-height:1.54}";
        }
        out_ += "</style>\n";
        break;
      case 1:
        out_ += "<script>var s_conf" + Number() + "={";
        for (unsigned i = 10 + Next(60); i > 0; --i) {
          out_ += "\"k" + std::to_string(i) + "\":{\"id\":" + Number() + ",\"name\":\"" + Words(2) +
                  "\",\"list\":[" + std::to_string(Next(99)) + "," + std::to_string(Next(99)) +
                  "],\"on\":true},";
        }
        out_ += "\"end\":0};function f" + Number() +
                "(a,b){for(var i=0;i<a.length;i++){if(a[i]===b)return i}return -1}</script>\n";
        break;
      case 2:
        out_ += "<ul class=\"s-nav\">\n";
        for (unsigned i = 3 + Next(8); i > 0; --i) {
          out_ += "  <li><a href=\"/more?kw=" + Number() + "\" target=\"_blank\">" + Words(2) +
                  "</a></li>\n";
        }
        out_ += "</ul>\n";
        break;
      default:
        out_ += "<div class=\"rs-item\" data-index=\"" + Number() + "\"><span class=\"rs-text\">" +
                Words(3) + "</span><i class=\"c-icon\"></i></div>\n";
    }
  }

  void Result(int k) {
    const std::string& host = shape_.host;
    const std::string id = Number();
    const std::string title = Title(k);
    const std::string abstract = Abstract();
    switch (shape_.source) {
      case 0:
        out_ += "<dl class=\"search-result\"><dt><a href=\"/article/" + id +
                ".html\" log=\"type:1000,pos:search_result,num:" + std::to_string(k) +
                "\" class=\"title\" target=\"_blank\">" + title + "</a> <span class=\"tag\">" +
                Words(1) + "</span>\n<span class=\"succ-times\">" + std::to_string(Next(999)) +
                "</span></dt>\n<dd class=\"content\"><span class=\"abstract\">" + abstract +
                "</span><br><span class=\"date\">2021-03-04</span></dd></dl>\n";
        break;
      case 1:
        out_ +=
            "<dl class=\"dl\" data-fb=\"pos:dt,type:normal\"><dt class=\"dt mb-4 line\">"
            "<a href=\"http://" +
            host + "/question/" + id + ".html?fr=iks&ie=gbk\" target=\"_blank\" class=\"ti\">" +
            title + "</a></dt>\n<dd class=\"dd answer\"><i class=\"i-answer-text\">答：</i>" +
            abstract +
            "</dd>\n<dd class=\"dd explain f-light\"><span>2019-05-20</span></dd></dl>\n";
        break;
      case 2:
        out_ += "<dd class=\"search-list\"><a class=\"result-title\" href=\"/item/" + Words(2) +
                "/" + id + "\" target=\"_blank\">" + title +
                "</a>\n            <p class=\"result-summary\">" + abstract +
                "</p>\n            <div class=\"result-foot\">" + Words(2) + "</div></dd>\n";
        break;
      case 3:
        out_ +=
            "<dl><dt class=\"logFirstClickTime mb6 clearfix\"><p class=\"fl\"><a href=\"https://" +
            host + "/view/" + id + ".html?from=search\" title=\"" +
            ResultTitleWords(shape_.page, k) + "\" target=\"_blank\" class=\"log-xsend\">" + title +
            "</a></p></dt>\n<dd class=\"clearfix\"><div class=\"summary-box fl\"><p "
            "class=\"summary "
            "lh21\">" +
            abstract + "</p></div></dd></dl>\n";
        break;
      default: {
        const std::string link = "http://" + host + "/link?url=" + id;
        out_ += "<div class=\"result c-container\" id=\"" + std::to_string(k) +
                "\"><h3 class=\"t\"><a href=\"" + link + "\">" + title +
                "</a></h3>\n<div class=\"c-abstract\"><span class=\" newTimeFactor_before_abs m\">"
                "2020年1月1日&nbsp;-&nbsp;</span>" +
                abstract + "</div><div class=\"f13\"><a target=\"_blank\" href=\"" + link +
                "\" class=\"c-showurl\">www." + id +
                ".com&nbsp;</a><div class=\"c-tools\" "
                "data-tools='{\"title\":\"" +
                title + "\",\"url\":\"" + link +
                "\"}'><i class=\"c-icon\"></i></div></div></div>\n";
      }
    }
  }

  void TodaysResult(int k) {
    const std::string link = "http://" + shape_.host + "/link?url=" + Number();
    const std::string address = TodaysResultAddress(shape_.host, k);
    switch (k % 3) {
      case 1:
        out_ += "<div class=\"result-op c-container xpath-log new-pmd\" srcid=\"91\" id=\"" +
                std::to_string(k) + "\" tpl=\"bk_polysemy\" mu=\"" + address +
                "\">\n<h3 class=\"t\"><a href=\"" + link + "\" target=\"_blank\">" + Title(k) +
                "</a></h3>\n<div class=\"c-row\"><span class=\"content-right_8Zs40\">" +
                Abstract() + "</span></div>\n</div>\n";
        break;
      case 2:
        out_ += "<div class=\"result c-container new-pmd\" id=\"" + std::to_string(k) +
                "\" tpl=\"se_com_default\">\n<h3 class=\"t\"><a href=\"" + address + "\">" +
                Title(k) + "</a></h3>\n<div class=\"c-abstract\">" + Abstract() +
                "</div>\n<div class=\"c-tools\" data-tools='{\"title\":\"" + Words(2) +
                "\",\"url\":\"" + address + "\"}'></div>\n</div>\n";
        break;
      default:
        out_ += "<div class=\"c-container\" tpl=\"www_index\" id=\"" + std::to_string(k) +
                "\">\n<!--s-data:{\"title\":\"" + Words(2) + "\",\"url\":\"" + address +
                "\"}-->\n<div class=\"cosc-title_3XDkb\"><a href=\"" + address + "\">" + Title(k) +
                "</a></div>\n<span class=\"summary-text_560AW\">" + Abstract() +
                "</span>\n</div>\n";
    }
  }

  const ResultPageShape& shape_;
  std::mt19937 random_;
  std::string out_;
};

}  // namespace

std::string ResultPage(const ResultPageShape& shape) {
  return PageWriter(shape).Write();
}

std::string TodaysResultAddress(const std::string& host, int k) {
  return k % 3 == 1 ? "https://target" + std::to_string(k) + ".example.com/page"
                    : "http://" + host + "/link?url=R" + std::to_string(k);
}

std::string ResultTitleWords(int page, int k) {
  return "第" + std::to_string(page) + "页第" + std::to_string(k) + "条";
}

}  // namespace quenlit::test
