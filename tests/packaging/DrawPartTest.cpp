// dalvora-batch maps no Qt library for a text report; its drawing part is
// found beside it in the build tree and in an installed prefix, and a missing
// or broken one fails only the drawing.
#include <gtest/gtest.h>

#include <elf.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "ProcessRun.h"

namespace dalvora::test {
namespace {

namespace fs = std::filesystem;

const fs::path kBuild = DALVORA_BINARY_DIR;
const fs::path kSource = DALVORA_SOURCE_DIR;
const fs::path kBuiltBatch = kBuild / "tools" / "dalvora-batch";
const fs::path kBuiltPart = kBuild / "lib" / "dalvora" / "dalvora-draw.so";

// The DT_NEEDED entries of a 64-bit ELF file, read from its .dynamic section
// and the string table that section links to. Empty for anything else.
std::vector<std::string> NeededLibraries(const fs::path& path) {
  const std::string bytes = ReadWholeFile(path);
  std::vector<std::string> needed;
  if (bytes.size() < sizeof(Elf64_Ehdr) || bytes.compare(0, 4, ELFMAG) != 0 || bytes[EI_CLASS] != ELFCLASS64)
    return needed;
  Elf64_Ehdr eh;
  std::memcpy(&eh, bytes.data(), sizeof eh);
  auto section = [&](size_t i) {
    Elf64_Shdr sh{};
    const size_t at = eh.e_shoff + i * eh.e_shentsize;
    if (at + sizeof sh <= bytes.size()) std::memcpy(&sh, bytes.data() + at, sizeof sh);
    return sh;
  };
  for (size_t i = 0; i < eh.e_shnum; ++i) {
    const Elf64_Shdr dyn = section(i);
    if (dyn.sh_type != SHT_DYNAMIC) continue;
    const Elf64_Shdr strtab = section(dyn.sh_link);
    for (size_t at = dyn.sh_offset; at + sizeof(Elf64_Dyn) <= dyn.sh_offset + dyn.sh_size; at += sizeof(Elf64_Dyn)) {
      Elf64_Dyn d;
      std::memcpy(&d, bytes.data() + at, sizeof d);
      if (d.d_tag == DT_NULL) break;
      const size_t name = strtab.sh_offset + d.d_un.d_val;
      if (d.d_tag == DT_NEEDED && name < bytes.size()) needed.emplace_back(bytes.c_str() + name);
    }
  }
  return needed;
}

bool NamesAny(const std::vector<std::string>& libs, std::initializer_list<const char*> prefixes) {
  for (const std::string& lib : libs)
    for (const char* prefix : prefixes)
      if (lib.rfind(prefix, 0) == 0) return true;
  return false;
}

std::string Example(const char* name) { return (kSource / "examples" / name).string(); }

TEST(DrawPart, BatchRunnerLinksNoQtAndThePartDoes) {
  const std::vector<std::string> batch = NeededLibraries(kBuiltBatch);
  ASSERT_FALSE(batch.empty()) << "no dynamic section read from " << kBuiltBatch;
  std::string list;
  for (const std::string& lib : batch) list += lib + " ";
  EXPECT_FALSE(NamesAny(batch, {"libQt", "libicu", "libEGL", "libGL", "libOpenGL", "libfontconfig", "libdbus",
                                "libxkbcommon", "libfreetype"}))
      << list;
  if (!fs::exists(kBuiltPart)) GTEST_SKIP() << "this build has no drawing part (built without Qt)";
  EXPECT_TRUE(NamesAny(NeededLibraries(kBuiltPart), {"libQt6Gui"})) << "the reader missed the part's Qt";
}

// Runs one PDF report and the three figure formats with the batch runner at
// `batch`; the files land in `out`.
void DrawEverything(const fs::path& batch, const fs::path& out) {
  const std::string plant = Example("plantgrowth.dlv");
  ProcessResult pdf = RunProcess({batch.string(), "--command", "109", "--compare", "tukey", "--pdf",
                                  (out / "report.pdf").string(), plant});
  ASSERT_EQ(pdf.status, 0) << batch << ": " << pdf.err;
  EXPECT_NE(pdf.out.find("第2列 v.s. 第3列:*"), std::string::npos) << pdf.out;
  EXPECT_EQ(0u, ReadWholeFile(out / "report.pdf").rfind("%PDF", 0));
  for (const char* ext : {"svg", "pdf", "png"}) {
    const fs::path figure = out / (std::string("figure.") + ext);
    ProcessResult r = RunProcess({batch.string(), "--figure", "126", "--out", figure.string(), plant});
    ASSERT_EQ(r.status, 0) << batch << " " << ext << ": " << r.err;
    EXPECT_EQ("", r.err);
    EXPECT_GT(fs::file_size(figure), 100u) << figure;
  }
}

class DrawPartInstalled : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kBuiltPart)) GTEST_SKIP() << "this build has no drawing part (built without Qt)";
  }
  TempFolder folder_;
};

// The part is found by the same relative place in the build tree and under an
// installed prefix, and both draw the same bytes.
TEST_F(DrawPartInstalled, FiguresAndPdfFromTheBuildTreeAndAnInstalledPrefix) {
  const fs::path prefix = folder_.Dir() / "some" / "prefix";
  const int lock = open((kBuild / "packaging-install.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock >= 0) flock(lock, LOCK_EX);
  ProcessResult install = RunProcess({DALVORA_CMAKE_COMMAND, "--install", kBuild.string(), "--prefix", prefix.string()});
  if (lock >= 0) close(lock);
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  ASSERT_TRUE(fs::exists(prefix / "lib" / "dalvora" / "dalvora-draw.so"));

  const fs::path built = folder_.Dir() / "built", installed = folder_.Dir() / "installed";
  fs::create_directories(built);
  fs::create_directories(installed);
  DrawEverything(kBuiltBatch, built);
  DrawEverything(prefix / "bin" / "dalvora-batch", installed);
  for (const char* name : {"figure.svg", "figure.png"})
    EXPECT_EQ(ReadWholeFile(built / name), ReadWholeFile(installed / name)) << name;
}

// Without its part, or with a broken one, the batch runner still reports;
// only the drawing fails, with a message naming the part, and exit 1.
TEST_F(DrawPartInstalled, MissingOrBrokenPartFailsOnlyTheDrawing) {
  const fs::path bin = folder_.Dir() / "bin";
  fs::create_directories(bin);
  fs::copy_file(kBuiltBatch, bin / "dalvora-batch");
  const std::string batch = (bin / "dalvora-batch").string();
  const std::string plant = Example("plantgrowth.dlv");
  const fs::path part = folder_.Dir() / "lib" / "dalvora" / "dalvora-draw.so";

  struct Case {
    const char* what;
    std::string contents;  // empty: no part at all
    const char* message;
  };
  for (const Case& c : {Case{"missing", "", "is missing"}, Case{"broken", "not an ELF file\n", "cannot load"}}) {
    SCOPED_TRACE(c.what);
    if (!c.contents.empty()) {
      fs::create_directories(part.parent_path());
      std::ofstream(part, std::ios::binary) << c.contents;
    }
    ProcessResult text = RunProcess({batch, "--command", "109", "--compare", "tukey", plant});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ("", text.err);

    const fs::path pdfFile = folder_.Dir() / "r.pdf";
    ProcessResult pdf = RunProcess({batch, "--command", "109", "--compare", "tukey", "--pdf", pdfFile.string(), plant});
    EXPECT_EQ(pdf.status, 1);
    EXPECT_EQ(text.out, pdf.out) << "the report itself is still printed";
    EXPECT_EQ(0u, pdf.err.rfind("dalvora-batch: ", 0)) << pdf.err;
    EXPECT_NE(pdf.err.find(c.message), std::string::npos) << pdf.err;
    EXPECT_NE(pdf.err.find(part.filename().string()), std::string::npos) << pdf.err;
    EXPECT_FALSE(fs::exists(pdfFile));

    const fs::path svg = folder_.Dir() / "f.svg";
    ProcessResult figure = RunProcess({batch, "--figure", "126", "--out", svg.string(), plant});
    EXPECT_EQ(figure.status, 1);
    EXPECT_NE(figure.err.find(c.message), std::string::npos) << figure.err;
    EXPECT_FALSE(fs::exists(svg));
  }
}

}  // namespace
}  // namespace dalvora::test
