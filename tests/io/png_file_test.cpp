/*
 * Checks that WritePng writes files that QImage decodes to exactly the bitmap's pixels, and that a
 * write replaces its target as a whole: the mode is kept, a symbolic link is followed, and on
 * failure the previous file stays and no temporary remains. Each test works in its own directory,
 * made in SetUp and removed in TearDown, and Names lists what that directory holds afterwards. The
 * cut-short test lowers the file size limit around a single call and restores both the limit and
 * the SIGXFSZ handler before checking.
 */
#include "io/png_file.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <gtest/gtest.h>

#include "engine/run.h"

namespace tessvane {
namespace {

namespace fs = std::filesystem;

// An "F" in red on blue with a green corner: no symmetry, so a swapped channel
// or a mirrored row shows at once.
TBitmap24 SmallPicture() {
  TBitmap24 b;
  b.Reset(7, 5);
  for (int32_t y = 0; y < 5; ++y) {
    uint8_t* row = b.ScanLine(y);
    for (int32_t x = 0; x < 7; ++x) {
      // Column 1 is the F's stem; the top bar spans columns 0 to 4 and the middle bar columns 0 to
      // 3.
      const bool f = x == 1 || (y == 0 && x < 5) || (y == 2 && x < 4);
      const TColorRGB c = x == 6 && y == 4 ? TColorRGB{0, 200, 0}
                          : f              ? TColorRGB{220, 0, 0}
                                           : TColorRGB{0, 0, 180};
      // Stored blue, green, red, the order ExpectSamePixels reads back.
      row[3 * x] = c.b;
      row[3 * x + 1] = c.g;
      row[3 * x + 2] = c.r;
    }
  }
  return b;
}

TBitmap24 DefaultSurface() {
  TDraw3D draw3d;
  draw3d.SetImage(500, 500);
  draw3d.SetMemoryImage(500, 500);
  TRunState state;
  TRunHost host;
  TRunOptions options;
  options.PauseMilliseconds = 0;
  // A full run of the default panel gives a picture whose encoding the cut-short test checks is
  // larger than its 16384-byte limit.
  RenderRun(TPanelTexts{}, draw3d, state, host, options);
  return draw3d.Image;
}

// Every pixel of the decoded file against the bitmap.
void ExpectSamePixels(const TBitmap24& b, const QImage& decoded) {
  ASSERT_EQ(decoded.width(), b.Width());
  ASSERT_EQ(decoded.height(), b.Height());
  int differing = 0;
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) {
      const uint8_t* px = b.ScanLine(y) + 3 * x;
      // qRgb takes red, green, blue, so the stored bytes are passed reversed; counting mismatches
      // gives one failure rather than one per pixel.
      differing += decoded.pixel(x, y) != qRgb(px[2], px[1], px[0]);
    }
  EXPECT_EQ(differing, 0);
}

std::string Contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class PngFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two runs of the binary at once out of each other's directory.
    dir = fs::temp_directory_path() / ("png_file_test." + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Nothing but the given names: no temporary file left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    // Sorted so the comparison with an expected list does not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

TEST_F(PngFileTest, DecodesToTheBitmapsPixels) {
  for (const TBitmap24& picture : {SmallPicture(), DefaultSurface()}) {
    SCOPED_TRACE(picture.Width());
    const fs::path path = dir / "p.png";
    std::string reason;
    ASSERT_TRUE(WritePng(picture, path, reason)) << reason;
    QImage decoded;
    ASSERT_TRUE(decoded.load(QString::fromStdString(path)));
    ExpectSamePixels(picture, decoded);
  }
}

TEST_F(PngFileTest, ReplacesTheFileWholeKeepingItsMode) {
  const fs::path path = dir / "p.png";
  std::ofstream(path) << "old";
  // The old contents must be gone entirely, since the file is compared with EncodePng's bytes,
  // while the 0640 mode must survive.
  chmod(path.c_str(), 0640);
  std::string reason;
  ASSERT_TRUE(WritePng(SmallPicture(), path, reason)) << reason;
  const std::vector<uint8_t> expected = EncodePng(SmallPicture());
  EXPECT_EQ(Contents(path), std::string(expected.begin(), expected.end()));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(), std::vector<std::string>{"p.png"});
}

TEST_F(PngFileTest, WritesThroughASymbolicLink) {
  std::ofstream(dir / "real.png") << "old";
  // The target is relative, so the link resolves to real.png in the same directory.
  fs::create_symlink("real.png", dir / "link.png");
  std::string reason;
  ASSERT_TRUE(WritePng(SmallPicture(), dir / "link.png", reason)) << reason;
  EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
  // Bytes 1 to 3 of a PNG signature read "PNG"; the link still being a link shows the target was
  // written rather than the link replaced.
  EXPECT_EQ(Contents(dir / "real.png").substr(1, 3), "PNG");
}

TEST_F(PngFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"missing/p.png", "No such file or directory"},
      {"folder.png", "Is a directory"},
  };
  // The directory makes the second case fail; the first fails because "missing" does not exist.
  // After each, folder.png must be the only entry.
  fs::create_directory(dir / "folder.png");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reason;
    EXPECT_FALSE(WritePng(SmallPicture(), dir / c.name, reason));
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(Names(), std::vector<std::string>{"folder.png"});
  }
}

// A full disk, as a file size limit shows it: the write stops half-way.
TEST_F(PngFileTest, AWriteCutShortKeepsThePreviousPicture) {
  const fs::path path = dir / "old.png";
  std::string reason;
  ASSERT_TRUE(WritePng(SmallPicture(), path, reason));
  const std::string before = Contents(path);

  const TBitmap24 large = DefaultSurface();
  // Without this the limit might not cut the write short and the test would prove nothing.
  ASSERT_GT(EncodePng(large).size(), 16384u);
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  // Exceeding the limit raises SIGXFSZ, which by default ends the process; ignored, the write
  // fails with EFBIG, whose text is "File too large".
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered, so the saved limits can be set back afterwards.
  small.rlim_cur = 16384;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool written = WritePng(large, path, reason);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(reason, "File too large");
  // The earlier picture must survive byte for byte.
  EXPECT_EQ(Contents(path), before);
  EXPECT_EQ(Names(), std::vector<std::string>{"old.png"});
}

}  // namespace
}  // namespace tessvane
