#include "bench/loopback_sites.h"

#include "web/web_settings.h"

namespace quenlit {

SiteHosts LoopbackSites(const char* caFile, const char* const hosts[5]) {
  SetExtraCaFile(caFile);
  SiteHosts sites;
  sites.ExperienceSiteHost = hosts[0];
  sites.AnswersSiteHost = hosts[1];
  sites.EncyclopediaSiteHost = hosts[2];
  sites.LibrarySiteHost = hosts[3];
  sites.WebSearchHost = hosts[4];
  sites.SuggestHost = hosts[0];
  return sites;
}

}  // namespace quenlit
