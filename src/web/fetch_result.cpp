#include "web/fetch_result.h"

#include <array>

#include "text/encoding.h"

namespace quenlit {

const Text& FailureReason(FetchFailure failure) {
  static const std::array<Text, 13> reasons = [] {
    std::array<Text, 13> r;
    const char* utf8[] = {"",
                          "地址无效",
                          "无法解析主机名",
                          "无法连接",
                          "连接超时",
                          "连接被重置",
                          "证书验证失败",
                          "安全连接失败",
                          "响应不完整",
                          "拒绝了不安全的重定向",
                          "重定向次数过多",
                          "已取消",
                          "请求失败"};
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = Utf8ToAnsi(utf8[i]);
    return r;
  }();
  return reasons[static_cast<std::size_t>(failure)];
}

}  // namespace quenlit
