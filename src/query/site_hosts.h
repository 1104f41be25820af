#pragma once
// The host names the program contacts. The defaults are the real sites; the
// caller hands its own to whatever contacts them (tests point them at
// loopback servers). The program reads them from no file, variable or
// argument.

#include <string>
#include <vector>

namespace quenlit {

struct SiteHosts {
  std::string ExperienceSiteHost = "jingyan.baidu.com";
  std::string AnswersSiteHost = "zhidao.baidu.com";
  std::string EncyclopediaSiteHost = "baike.baidu.com";
  std::string LibrarySiteHost = "wenku.baidu.com";
  std::string WebSearchHost = "www.baidu.com";
  std::string SuggestHost = "sp0.baidu.com";
  std::string SuggestPathSegment = "5a1Fazu8AA54nxGko9WTAnF6hhy";
  // Hosts ("host" or "host:port") that serve only verification pages.
  std::vector<std::string> VerificationHosts = {"wappass.baidu.com", "seccaptcha.baidu.com"};
};

}  // namespace quenlit
