#include "bench/peer_rules.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "bench/child_process.h"

#include "query/source_table.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

const std::string& PythonInterpreter() {
  static const std::string path = [] {
    ChildProcess python({"python3", "-c", "import sys; print(sys.executable)"});
    const auto line = python.ReadLine();
    if (python.Wait() != 0 || !line || line->empty())
      throw std::runtime_error("no python3 in PATH");
    return *line;
  }();
  return path;
}

bool SendsUtf8(int source) {
  return SourceTable()[static_cast<std::size_t>(source)].traits.pageEncoding ==
         CharsetFamily::kUtf8;
}

std::string PeerRulesJson(const std::vector<std::vector<std::string>>& pageFiles) {
  const auto rows = SourceTable();
  std::string json = "{";
  for (int source = 0; source < kSourceCount; ++source) {
    std::string files;
    if (static_cast<std::size_t>(source) < pageFiles.size()) {
      for (const std::string& name : pageFiles[source])
        files += (files.empty() ? "" : ", ") + JsonString(name);
    }
    const SourceRow& row = rows[source];
    json += (source ? ",\n" : "\n") + JsonString(std::to_string(source)) + ": {\"pages\": [" +
            files + "], \"encoding\": " + JsonString(SendsUtf8(source) ? "utf-8" : "gbk") +
            ", \"question\": " + JsonString(AnsiToUtf8(row.questionPattern)) +
            ", \"answer\": " + JsonString(AnsiToUtf8(row.answerPattern)) +
            ", \"address\": " + JsonString(AnsiToUtf8(row.addressPattern)) +
            ", \"prefix\": " + JsonString(AnsiToUtf8(row.addressPrefix)) + "}";
  }
  return json + "\n}\n";
}

}  // namespace quenlit
