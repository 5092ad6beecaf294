// `cmake --install` into a scratch prefix puts everything a desktop needs in place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <sstream>

#include "ProcessRun.h"

namespace dalvora::test {
namespace {

namespace fs = std::filesystem;

const fs::path kBuild = DALVORA_BINARY_DIR;
const fs::path kSource = DALVORA_SOURCE_DIR;
// A size added here must be installed for both the program icon and the workbook icon.
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// Width and height from a PNG's header chunk; {0, 0} when it is no PNG.
std::pair<int, int> PngSize(const fs::path& path) {
  const std::string bytes = ReadWholeFile(path);
  // The 24 bytes are the 8-byte signature, the chunk's length, its type at 12, the width at 16 and
  // the height at 20.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto be32 = [&](size_t at) {
    // Plain char may be signed, and a byte such as 0x89 would then spread its sign over the higher
    // bits. The bytes 00 00 02 00 give 512.
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  return {static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> DesktopKeys(const fs::path& path) {
  std::map<std::string, std::string> keys;
  std::istringstream lines(ReadWholeFile(path));
  std::string line;
  bool inEntry = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line[0] == '[') {
      // Any other group header switches collecting off, so keys of later groups cannot overwrite
      // these. Name[ja] is not taken for a header because its bracket does not start the line.
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    const size_t eq = line.find('=');
    // The split is at the first '=', so a value may contain more of them. Spaces are not trimmed,
    // and of two equal keys the last wins. Finding '=' also proves that the line is not empty
    // before line[0] is read.
    if (inEntry && eq != std::string::npos && line[0] != '#') keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

// Directories carry the execute bit as well, hence the test for a regular file. Only the owner's
// bit is looked at.
bool IsExecutable(const fs::path& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR) != 0;
}

// Installs once for the whole suite and lets the tests look at the result. The state is static
// because SetUpTestSuite runs before any fixture object exists. The two database tests add files
// to the shared tree, so a new test should not expect it to hold only what the install put there.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempFolder>();
    prefix_ = folder_->Dir() / "usr";
    // ctest runs each test in a process of its own, all at once, and every
    // install rewrites the build's install_manifest.txt: one at a time.
    const int lock = open((kBuild / "packaging-install.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Waits until no other process holds the lock. DrawPartTest takes the same file, so the name
    // must stay the same in both. If the file cannot be opened, the install goes ahead without the
    // lock.
    if (lock >= 0) flock(lock, LOCK_EX);
    install_ = RunProcess({DALVORA_CMAKE_COMMAND, "--install", kBuild.string(), "--prefix", prefix_.string()});
    // Closing the descriptor releases the lock. O_CLOEXEC keeps programs started meanwhile from
    // inheriting it and holding the lock longer.
    if (lock >= 0) close(lock);
  }
  static void TearDownTestSuite() { folder_.reset(); }

  void SetUp() override {
    // The outcome is checked here and not during the install, so a failed install keeps every test
    // body from running and shows cmake's output.
    ASSERT_EQ(install_.status, 0) << install_.out << install_.err;
  }

  static fs::path Share() { return prefix_ / "share"; }

  static inline std::unique_ptr<TempFolder> folder_;
  static inline fs::path prefix_;
  static inline ProcessResult install_;
};

TEST_F(Installed, ProgramsLandInBinWhenBuilt) {
  for (const char* program : {"src/ui/dalvora", "tools/dalvora-batch"}) {
    // The program's place in the build tree differs from its installed place: src/ui/dalvora must
    // arrive as bin/dalvora, so only the file name is carried over.
    const fs::path built = kBuild / program;
    if (!fs::exists(built)) continue;  // not part of this build
    EXPECT_TRUE(IsExecutable(prefix_ / "bin" / built.filename())) << built.filename();
  }
}

TEST_F(Installed, DesktopEntryStartsTheProgramOnAFile) {
  const fs::path entry = Share() / "applications" / "dalvora.desktop";
  ASSERT_TRUE(fs::exists(entry));
  auto keys = DesktopKeys(entry);
  // Looking up a missing key yields an empty string, so an absent entry fails these comparisons
  // like a wrong one.
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Name"], "Dalvora");
  EXPECT_FALSE(keys["Name[ja]"].empty());
  EXPECT_FALSE(keys["GenericName[ja]"].empty());
  EXPECT_FALSE(keys["Comment[ja]"].empty());
  // %f hands the program a single file path.
  EXPECT_EQ(keys["Exec"], "dalvora %f");
  EXPECT_EQ(keys["Icon"], "dalvora");
  EXPECT_EQ(keys["Terminal"], "false");
  EXPECT_EQ(keys["MimeType"], "application/x-dalvora-workbook;");
  // The added semicolon lets the first category match the same ";name;" pattern as the others, so
  // Science cannot match inside a longer name.
  const std::string categories = ";" + keys["Categories"];
  EXPECT_NE(categories.find(";Education;"), std::string::npos) << categories;
  EXPECT_NE(categories.find(";Science;"), std::string::npos) << categories;
}

TEST_F(Installed, DesktopEntryPassesTheValidator) {
  const std::string validator = FindInPath("desktop-file-validate");
  if (validator.empty()) GTEST_SKIP() << "desktop-file-validate is not installed (Debian: desktop-file-utils)";
  ProcessResult r = RunProcess({validator, (Share() / "applications" / "dalvora.desktop").string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The printed text is searched as well as the exit status.
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
}

TEST_F(Installed, MimeDatabaseMapsDlvToTheWorkbookType) {
  const fs::path mime = Share() / "mime";
  ASSERT_TRUE(fs::exists(mime / "packages" / "dalvora.xml"));
  const std::string update = FindInPath("update-mime-database");
  if (update.empty()) GTEST_SKIP() << "update-mime-database is not installed (Debian: shared-mime-info)";
  // Compiling the installed package alone proves the XML is what the
  // database accepts, and shows which pattern it registers.
  ProcessResult r = RunProcess({update, mime.string()});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string globs = ReadWholeFile(mime / "globs2");
  // A globs2 line reads weight:type:pattern. The search starts at the first colon, so any weight
  // is accepted.
  EXPECT_NE(globs.find(":application/x-dalvora-workbook:*.dlv"), std::string::npos) << globs;
  const std::string types = ReadWholeFile(mime / "types");
  EXPECT_NE(types.find("application/x-dalvora-workbook"), std::string::npos) << types;
}

// What a file manager consults on a double-click: the type's default program.
TEST_F(Installed, DesktopDatabaseOpensWorkbooksWithDalvora) {
  const std::string update = FindInPath("update-desktop-database");
  if (update.empty()) GTEST_SKIP() << "update-desktop-database is not installed (Debian: desktop-file-utils)";
  const fs::path applications = Share() / "applications";
  ProcessResult r = RunProcess({update, applications.string()});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string cache = ReadWholeFile(applications / "mimeinfo.cache");
  // The tool builds this cache from the MimeType lines of the desktop files in the folder, so the
  // line appears only if dalvora.desktop claims the type.
  EXPECT_NE(cache.find("application/x-dalvora-workbook=dalvora.desktop;"), std::string::npos) << cache;
}

TEST_F(Installed, IconsOfEveryHicolorSize) {
  const fs::path hicolor = Share() / "icons" / "hicolor";
  for (int size : kIconSizes) {
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    for (const char* icon : {"apps/dalvora.png", "mimetypes/application-x-dalvora-workbook.png"}) {
      const fs::path png = hicolor / dir / icon;
      // PngSize gives {0, 0} for something that is no PNG, so that fails here just like an icon of
      // the wrong size in the 48x48 folder.
      EXPECT_EQ(PngSize(png), std::make_pair(size, size)) << png;
    }
  }
  for (const char* svg : {"scalable/apps/dalvora.svg", "scalable/mimetypes/application-x-dalvora-workbook.svg"}) {
    const std::string text = ReadWholeFile(hicolor / svg);
    EXPECT_NE(text.find("<svg"), std::string::npos) << svg;
  }
}

TEST_F(Installed, ExamplesAndReadmeInTheDocumentFolder) {
  const fs::path doc = Share() / "doc" / "dalvora";
  EXPECT_TRUE(fs::exists(doc / "README.md"));
  EXPECT_GT(PngSize(doc / "docs" / "screenshot.png").first, 0) << "the README's screenshot";
  size_t shipped = 0;
  // The list comes from the source folder, so a new example is checked without a change here and
  // fails until it is installed too.
  for (const auto& entry : fs::directory_iterator(kSource / "examples")) {
    const std::string ext = entry.path().extension().string();
    // Other files there, such as the script that makes the workbooks, need not be installed.
    if (ext != ".csv" && ext != ".dlv" && ext != ".md") continue;
    ++shipped;
    const fs::path copy = doc / "examples" / entry.path().filename();
    EXPECT_EQ(ReadWholeFile(copy), ReadWholeFile(entry.path())) << copy;
  }
  // Without a minimum, a folder with no matching files would pass with nothing compared.
  EXPECT_GE(shipped, 4u);
}

TEST_F(Installed, SoftwareCentreEntryNamesTheDesktopEntryAndThisVersion) {
  const std::string text = ReadWholeFile(Share() / "metainfo" / "dalvora.metainfo.xml");
  EXPECT_NE(text.find("<launchable type=\"desktop-id\">dalvora.desktop</launchable>"), std::string::npos);
  EXPECT_NE(text.find("<mediatype>application/x-dalvora-workbook</mediatype>"), std::string::npos);
  // The version is joined in as a string literal, so the macro must expand to one. The closing
  // quote keeps a version from matching a longer one that begins the same way. Raising the version
  // without adding a release entry fails here.
  EXPECT_NE(text.find("<release version=\"" DALVORA_VERSION "\""), std::string::npos)
      << "data/dalvora.metainfo.xml lacks a release entry for " DALVORA_VERSION;
}

TEST_F(Installed, ManualPages) {
  for (const char* page : {"dalvora.1", "dalvora-batch.1"}) {
    const std::string text = ReadWholeFile(Share() / "man" / "man1" / page);
    // .TH is the title macro that opens a manual page, so an empty or wrongly generated page is
    // noticed.
    EXPECT_NE(text.find(".TH "), std::string::npos) << page;
  }
}

}  // namespace
}  // namespace dalvora::test
