// The keyword history as data and as a file: order, merging, the cap, and a
// save that leaves either the old file or the new one.

#include "ui/keyword_history.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quenlit {
namespace {

using Entries = std::vector<std::string>;

// A repeated keyword moves to the front, and blank ones are ignored. Each line break character
// becomes one space, so "c\r\nd" comes back with two. Case tells keywords apart.
TEST(KeywordHistoryTest, AddKeepsTheMostRecentFirstWithoutDuplicates) {
  struct Case {
    Entries added;
    Entries expected;
  };
  const Case cases[] = {
      {{"甲", "乙"}, {"乙", "甲"}},     {{"甲", "乙", "甲"}, {"甲", "乙"}},
      {{"甲", "", "  ", "\t"}, {"甲"}}, {{"a\nb", "c\r\nd"}, {"c  d", "a b"}},
      {{"Ab", "ab"}, {"ab", "Ab"}},
  };
  for (const Case& c : cases) {
    KeywordHistory history;
    for (const std::string& keyword : c.added) history.Add(keyword);
    EXPECT_EQ(history.Entries(), c.expected) << c.added.front();
  }
}

TEST(KeywordHistoryTest, KeepsTheHundredMostRecent) {
  KeywordHistory history;
  // Adds k0 to k129; a cap of 100 drops the oldest thirty, leaving k129 down to k30.
  for (int i = 0; i < 130; ++i) history.Add("k" + std::to_string(i));
  ASSERT_EQ(history.Entries().size(), KeywordHistory::kMostKept);
  EXPECT_EQ(history.Entries().front(), "k129");
  EXPECT_EQ(history.Entries().back(), "k30");
  history.Add("k30");  // a kept one comes back to the front, nothing lost
  EXPECT_EQ(history.Entries().front(), "k30");
  // k30 was the last entry, so moving it to the front leaves k31 at the end.
  EXPECT_EQ(history.Entries().back(), "k31");
  // Remove reports whether the keyword was there, so the second call returns false.
  EXPECT_TRUE(history.Remove("k30"));
  EXPECT_FALSE(history.Remove("k30"));
  EXPECT_EQ(history.Entries().size(), KeywordHistory::kMostKept - 1);
}

// Gives each test a fresh folder under /tmp and deletes it with its contents afterwards.
class KeywordHistoryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/quenlit-history-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Names come in no set order, so a caller expecting more than one must sort them.
  std::vector<std::string> FilesIn(const std::filesystem::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  std::filesystem::path folder_;
};

TEST_F(KeywordHistoryFileTest, SavedHistoryLoadsBackInTheSameOrder) {
  const std::string path = (folder_ / "state/quenlit/keyword_history").string();
  KeywordHistory history;
  // The second "二" moves it ahead of "三", which gives the order expected below.
  for (const char* keyword : {"一", "二", "三", "二"}) history.Add(keyword);
  ASSERT_TRUE(history.Save(path));  // its folders are made
  EXPECT_EQ(KeywordHistory::Load(path).Entries(), (Entries{"二", "三", "一"}));
  EXPECT_EQ(FilesIn(folder_ / "state/quenlit"), Entries{"keyword_history"});  // no temporary left
  EXPECT_TRUE(KeywordHistory::Load((folder_ / "missing").string()).Entries().empty());
}

TEST_F(KeywordHistoryFileTest, AFileEditedByHandIsMergedAndCapped) {
  const std::string path = (folder_ / "keyword_history").string();
  {
    // The block closes the stream, so all lines are written out before Load reads the file.
    std::ofstream file(path, std::ios::binary);
    // The file holds the most recent first. The empty line and the second "new" are dropped, which
    // leaves 152 different keywords; the cap keeps new, old and k0 to k97.
    file << "new\n\nold\nnew\n";
    for (int i = 0; i < 150; ++i) file << "k" << i << "\n";
  }
  const KeywordHistory history = KeywordHistory::Load(path);
  ASSERT_EQ(history.Entries().size(), KeywordHistory::kMostKept);
  EXPECT_EQ(history.Entries()[0], "new");
  EXPECT_EQ(history.Entries()[1], "old");
  EXPECT_EQ(history.Entries()[2], "k0");
}

TEST_F(KeywordHistoryFileTest, AFailedSaveSaysSoAndLeavesNoTemporary) {
  KeywordHistory history;
  history.Add("lost");
  // Its folder is a file: nothing can be written.
  std::ofstream(folder_ / "plain") << "x";
  EXPECT_FALSE(history.Save((folder_ / "plain/keyword_history").string()));
  // Written, but the rename fails: the temporary goes, what was there stays.
  std::filesystem::create_directories(folder_ / "taken/inside");
  // A file cannot be renamed onto a directory, so this save fails at its last step.
  EXPECT_FALSE(history.Save((folder_ / "taken").string()));
  std::vector<std::string> names = FilesIn(folder_);
  std::sort(names.begin(), names.end());
  // Only the two entries made by the test remain, so neither failed save left a file behind.
  EXPECT_EQ(names, (Entries{"plain", "taken"}));
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "taken/inside"));
}

}  // namespace
}  // namespace quenlit
