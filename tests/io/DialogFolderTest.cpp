#include <gtest/gtest.h>

#include <filesystem>

#include "IoTestSupport.h"
#include "io/DialogFolder.h"
#include "model/Workbook.h"

namespace dalvora::test {
namespace {

TEST(DialogFolder, OwnFolderThenLastUsedThenHomeNeverTheWorkingFolder) {
  ScratchDir dir;
  const std::string own = dir.Path("own");
  const std::string last = dir.Path("last");
  const std::string home = dir.Path("home");
  for (const std::string& folder : {own, last, home}) std::filesystem::create_directory(folder);
  Workbook wb;
  wb.FileName = own + "/data.dlv";
  wb.Untitled = false;
  EXPECT_EQ(DialogStartFolder(wb, last, home), own);
  wb.FileName = dir.Path("gone/data.dlv");  // its folder was removed since
  EXPECT_EQ(DialogStartFolder(wb, last, home), last);
  wb.FileName.clear();  // a new workbook
  wb.Untitled = true;
  EXPECT_EQ(DialogStartFolder(wb, last, home), last);
  EXPECT_EQ(DialogStartFolder(wb, dir.Path("gone"), home), home);
  EXPECT_EQ(DialogStartFolder(wb, "", home), home);
  EXPECT_EQ(DialogStartFolder(wb, ".", home), home);  // relative: the working folder
}

TEST(DialogFolder, FolderOfAFileName) {
  EXPECT_EQ(FolderOf("/home/user/Documents/plantgrowth.dlv"), "/home/user/Documents");
  EXPECT_EQ(FolderOf("/home/user/./a/../b.csv"), "/home/user");
  EXPECT_EQ(FolderOf(""), "");
  EXPECT_EQ(FolderOf("x.dlv"), std::filesystem::current_path().string());
}

TEST(DialogFolder, WorkbookBaseNameIsTheFileNameWithoutFolderAndExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/user/plantgrowth.dlv", "plantgrowth"},
      {"/home/user/data.2024.csv", "data.2024"},  // only the last extension goes
      {"/home/user/noextension", "noextension"},
      {"/home/user/実験データ.tsv", "実験データ"},
      {"", ""},  // a new workbook
  };
  for (const auto& [file, base] : cases) {
    Workbook wb;
    wb.FileName = file;
    EXPECT_EQ(WorkbookBaseName(wb), base) << file;
  }
}

}  // namespace
}  // namespace dalvora::test
