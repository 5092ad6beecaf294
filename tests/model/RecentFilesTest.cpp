#include <gtest/gtest.h>

#include "model/RecentFiles.h"

namespace dalvora {
namespace {

using Paths = std::vector<std::string>;

TEST(RecentFiles, NewestFirstWithoutRepeatsAndAtMostEight) {
  RecentFiles recent;
  for (int i = 1; i <= 10; ++i) recent.Add("/d/" + std::to_string(i) + ".dlv");
  recent.Add("/d/5.dlv");  // used again: back to the top, not twice
  EXPECT_EQ(recent.Paths(), Paths({"/d/5.dlv", "/d/10.dlv", "/d/9.dlv", "/d/8.dlv", "/d/7.dlv",
                                   "/d/6.dlv", "/d/4.dlv", "/d/3.dlv"}));
  EXPECT_TRUE(recent.Remove("/d/9.dlv"));
  EXPECT_FALSE(recent.Remove("/d/9.dlv"));
  EXPECT_EQ(recent.Paths().size(), 7u);
  recent.Add("");
  EXPECT_EQ(recent.Paths().size(), 7u);
}

TEST(RecentFiles, AStoredListIsCleanedOnReading) {
  const RecentFiles recent({"/a.dlv", "", "/b.csv", "/a.dlv", "/c", "/d", "/e", "/f", "/g", "/h", "/i"});
  EXPECT_EQ(recent.Paths(), Paths({"/a.dlv", "/b.csv", "/c", "/d", "/e", "/f", "/g", "/h"}));
}

}  // namespace
}  // namespace dalvora
