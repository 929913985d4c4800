// The folders of src/ stand in layers: each includes and links only folders
// below it, in the order docs/architecture.md gives.

#include "layout/layering.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "temp_dir.hpp"

namespace brax::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

const fs::path kSource = BRAX_SOURCE_DIR;

// Puts one finding on each line for the failure messages.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

// Comparing the sorted order with the folders on disk catches a missing folder, a stale name and a
// name listed twice, since a duplicate makes the lists differ.
TEST(Layers, TheOrderNamesEveryFolderOfTheSourceTreeOnce) {
  const auto order = ReadLayerOrder(kSource / "docs" / "architecture.md");
  // Has to stop the test on failure, because front() and back() need a list that is not empty.
  ASSERT_GE(order.size(), 5u);
  EXPECT_EQ(order.front(), "platform");
  EXPECT_EQ(order.back(), "app");
  std::vector<std::string> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, LayerFolders(kSource / "src"));
  // Each back end is a layer of its own, so that the test sees between them.
  for (const std::string back_end : {"backends/headless", "backends/sdl", "backends/web"})
    EXPECT_NE(std::find(order.begin(), order.end(), back_end), order.end()) << back_end;
}

TEST(Layers, NoIncludeOrLinkClimbs) {
  const auto order = ReadLayerOrder(kSource / "docs" / "architecture.md");
  // With an empty order every layer would be reported as unlisted, hiding the real cause.
  ASSERT_FALSE(order.empty());
  const auto includes = ClimbingIncludes(kSource / "src", order);
  EXPECT_TRUE(includes.empty()) << Joined(includes);
  const auto links = ClimbingLinks(kSource / "src" / "CMakeLists.txt", order);
  EXPECT_TRUE(links.empty()) << Joined(links);
}

// A small tree with one climbing include of each kind and one climbing link.
class LayeringFixture : public ::testing::Test {
 protected:
  // Replaces a file that is already there, which lets a test rewrite its CMakeLists.txt. The
  // temporary stream closes at the end of its statement, so the text is on disk before the checks
  // read it.
  void Write(const std::string& name, const std::string& text) {
    const fs::path path = dir_.path() / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  fs::path Src() const { return dir_.path() / "src"; }

  TempDir dir_{"brax-layers"};
  const std::vector<std::string> order_{"low", "high"};
};

// First a clean tree that must give no findings, then three additions that must each give exactly
// one.
TEST_F(LayeringFixture, FindsIncludesThatClimbByNameOrRelativePath) {
  Write("src/low/a.hpp", "#include \"low/b.hpp\"\n#include <vector>\n");
  Write("src/low/b.hpp", "#include \"c.hpp\"\n");  // beside it
  Write("src/low/c.hpp", "");
  Write("src/high/d.hpp", "#include \"low/a.hpp\"\n");
  EXPECT_THAT(ClimbingIncludes(Src(), order_), IsEmpty());

  // Spaces before and after the "#" are allowed in an include line.
  Write("src/low/e.cpp", "  #  include \"high/d.hpp\"\n");
  Write("src/low/deep/f.cpp", "#include \"../../high/d.hpp\"\n");
  // Only the folder is reported; the file in it is then skipped, which keeps the count at three.
  Write("src/odd/g.hpp", "");
  const auto found = ClimbingIncludes(Src(), order_);
  ASSERT_EQ(found.size(), 3u) << Joined(found);
  const std::string all = Joined(found);
  EXPECT_NE(all.find("src/low/e.cpp: includes high/d.hpp (high is not below low)"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("src/low/deep/f.cpp: includes ../../high/d.hpp (high is not below low)"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("src/odd is not in the layer order"), std::string::npos) << all;
}

TEST_F(LayeringFixture, FindsLinksThatClimb) {
  Write("src/CMakeLists.txt",
        "brax_library(brax_low low)\n"
        "brax_library(brax_high high DEPS brax_low PkgConfig::PNG)\n"
        "# target_link_libraries(brax_low PUBLIC brax_high) in a comment counts for nothing\n"
        "brax_program(tool app/tool.cpp DEPS brax_high)\n");
  // DEPS and PkgConfig::PNG name no target declared in the file, so they are passed over.
  EXPECT_THAT(ClimbingLinks(Src() / "CMakeLists.txt", {"low", "high", "app"}), IsEmpty());

  Write("src/CMakeLists.txt",
        "brax_library(brax_low low DEPS\n    brax_high)\n"
        "brax_library(brax_high high)\n"
        "target_link_libraries(brax_high PUBLIC brax_low)\n"
        "target_link_libraries(brax_low PRIVATE brax_high)\n");
  const auto found = ClimbingLinks(Src() / "CMakeLists.txt", order_);
  // The same line is expected twice: once from the DEPS of the declaration, once from
  // target_link_libraries. Calls are judged in file order, so the whole list can be compared.
  EXPECT_EQ(found, (std::vector<std::string>{"brax_low links brax_high (high is not below low)",
                                             "brax_low links brax_high (high is not below low)"}));
}

TEST_F(LayeringFixture, FoldersInOneGroupStandSideBySide) {
  const std::vector<std::string> order{"low", "ends/a", "ends/b", "top"};
  Write("src/low/l.hpp", "");
  // The second include leads back into ends/a, and a layer may always use itself.
  Write("src/ends/a/a.hpp", "#include \"low/l.hpp\"\n#include \"../a/a2.hpp\"\n");
  Write("src/ends/a/a2.hpp", "");
  Write("src/ends/b/deep/b.cpp", "#include \"low/l.hpp\"\n");
  Write("src/top/t.cpp", "#include \"ends/a/a.hpp\"\n#include \"ends/b/deep/b.cpp\"\n");
  EXPECT_THAT(ClimbingIncludes(Src(), order), IsEmpty());
  EXPECT_EQ(LayerFolders(Src()), (std::vector<std::string>{"ends/a", "ends/b", "low", "top"}));

  // Either way round, by name or by a path that climbs out of its folder.
  Write("src/ends/b/deep/b2.cpp", "#include \"ends/a/a.hpp\"\n");
  // ends/a is listed below ends/b, so the order alone already forbids this one; the include in
  // b2.cpp is the one only the sibling rule catches.
  Write("src/ends/a/a3.cpp", "#include \"../b/deep/b.cpp\"\n");
  Write("src/ends/c/c.hpp", "");
  // The findings follow the directory iteration, whose order is not fixed, so they are counted and
  // searched for rather than compared as a list.
  const auto found = ClimbingIncludes(Src(), order);
  const std::string all = Joined(found);
  ASSERT_EQ(found.size(), 3u) << all;
  EXPECT_NE(all.find("src/ends/b/deep/b2.cpp: includes ends/a/a.hpp (ends/a stands beside ends/b, "
                     "not below it)"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("src/ends/a/a3.cpp: includes ../b/deep/b.cpp (ends/b stands beside "
                     "ends/a, not below it)"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("src/ends/c is not in the layer order"), std::string::npos) << all;

  Write("src/CMakeLists.txt",
        "brax_library(brax_low low)\n"
        "brax_library(brax_a ends/a DEPS brax_low)\n"
        "brax_library(brax_b ends/b DEPS brax_a brax_low)\n"
        "brax_program(tool top/tool.cpp DEPS brax_a brax_b)\n");
  // The tool may link both siblings, since top lies above each of them; only the link from one to
  // the other is reported.
  EXPECT_EQ(ClimbingLinks(Src() / "CMakeLists.txt", order),
            (std::vector<std::string>{"brax_b links brax_a (ends/a stands beside ends/b, not "
                                      "below it)"}));
}

TEST_F(LayeringFixture, ReadsTheOrderFromTheLayersBlockOnly) {
  // Three fenced blocks: one before the heading, the wanted one, and paths after its closing
  // fence. The plain text between heading and fence must be ignored too.
  Write("arch.md",
        "# Architecture\n```\nsrc/elsewhere/ not this block\n```\n"
        "## Layers (bottom to top)\n\ntext\n```\nsrc/low/   the floor\n"
        "src/high/  above it\nsrc/ends/a/ one end\n```\nsrc/after/ not this either\n");
  EXPECT_EQ(ReadLayerOrder(dir_.path() / "arch.md"),
            (std::vector<std::string>{"low", "high", "ends/a"}));
}

}  // namespace
}  // namespace brax::testing
