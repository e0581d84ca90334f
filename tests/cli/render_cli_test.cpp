// The headless renderer as a user runs it: the real executable, its options
// for larger, smoother and vector pictures, its files and exit statuses.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Filled by RunProgram; status stays -1 when the shell did not exit normally, since only an exit
// status is copied in.
struct TResult {
  int status;
  std::string output;  // stdout and stderr
};

// Through the shell, after Prefix (such as a ulimit).
TResult RunProgram(const std::string& executable, const std::string& arguments,
                   const std::string& prefix = "") {
  TResult r{-1, ""};
  // Through the shell the arguments are split there, a prefix such as a ulimit applies to the
  // program, and 2>&1 sends stderr into the same pipe, so output holds both streams.
  FILE* p = popen((prefix + executable + " " + arguments + " 2>&1").c_str(), "r");
  char buffer[4096];
  // Reads the pipe in pieces of up to 4096 bytes until fread returns 0 at end of file, so output
  // of any length is kept whole.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) r.output.append(buffer, n);
  const int status = pclose(p);
  // A shell ended by a signal gives -1 here, which matches none of the 0, 1 or 2 the tests expect.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Width and height from a PNG's header.
std::pair<uint32_t, uint32_t> PngSize(const std::string& png) {
  auto at = [&](std::size_t i) {
    // Four bytes at offset i read as a big-endian number; each char passes through uint8_t first
    // so a byte above 127 does not sign-extend into the high bits.
    return uint32_t{static_cast<uint8_t>(png[i])} << 24 | uint32_t{static_cast<uint8_t>(png[i + 1])} << 16 |
           uint32_t{static_cast<uint8_t>(png[i + 2])} << 8 | uint32_t{static_cast<uint8_t>(png[i + 3])};
  };
  // A PNG's IHDR chunk holds the width at byte 16 and the height at byte 20, so 24 bytes are
  // needed; a shorter or missing file gives {0, 0}, which no size case expects.
  return png.size() < 24 ? std::pair<uint32_t, uint32_t>{0, 0} : std::pair{at(16), at(20)};
}

class RenderCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named by the process id, so tests in one process share the name; TearDown's remove_all
    // empties it between them.
    dir = fs::temp_directory_path() / ("render_cli_test." + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  TResult Tessvane(const std::string& arguments, const std::string& prefix = "") {
    return RunProgram(TESSVANE_EXE, arguments, prefix);
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(RenderCli, ScaleOneWritesTheSameFile) {
  ASSERT_EQ(Tessvane("--render " + Path("plain.png")).status, 0);
  ASSERT_EQ(Tessvane("--render " + Path("one.png") + " --scale 1").status, 0);
  // Option order and the = form must not matter, and --scale 1 must leave the bytes as they are
  // without it.
  ASSERT_EQ(Tessvane("--scale=1 --render=" + Path("two.png") + " --alfa 200 --far-to-near").status, 0);
  ASSERT_EQ(Tessvane("--render=" + Path("three.png") + " --alfa 200 --far-to-near").status, 0);
  EXPECT_EQ(Contents(dir / "one.png"), Contents(dir / "plain.png"));
  EXPECT_EQ(Contents(dir / "two.png"), Contents(dir / "three.png"));
  // Shows that --alfa 200 --far-to-near really changes the picture, so the equality of two.png and
  // three.png is not just two default pictures.
  EXPECT_NE(Contents(dir / "two.png"), Contents(dir / "plain.png"));
}

TEST_F(RenderCli, SideColoursAreTheDefaultAndHeightColoursDiffer) {
  ASSERT_EQ(Tessvane("--render " + Path("plain.png")).status, 0);
  ASSERT_EQ(Tessvane("--render " + Path("sides.png") + " --colors sides").status, 0);
  ASSERT_EQ(Tessvane("--render " + Path("height.png") + " --colors=height").status, 0);
  // With no --colors the picture is the one --colors sides draws, byte for byte.
  EXPECT_EQ(Contents(dir / "sides.png"), Contents(dir / "plain.png"));
  EXPECT_NE(Contents(dir / "height.png"), Contents(dir / "plain.png"));
}

// The layers go over the finished picture: the flat pass's file is as it was,
// and a run that ends early keeps its picture as it stands, without them.
TEST_F(RenderCli, LayersGoOverTheFinishedPictureOnly) {
  ASSERT_EQ(Tessvane("--render " + Path("plain.png") + " --first-pass " + Path("plain-first.png")).status, 0);
  const TResult r =
      Tessvane("--render " + Path("axes.png") + " --first-pass " + Path("axes-first.png") + " --axes");
  ASSERT_EQ(r.status, 0) << r.output;
  // Equal first-pass files show --axes leaves the flat pass untouched, while the final pictures
  // differ because the layers went over them.
  EXPECT_TRUE(Contents(dir / "axes-first.png") == Contents(dir / "plain-first.png"));
  EXPECT_FALSE(Contents(dir / "axes.png") == Contents(dir / "plain.png"));

  const std::string failing = " --function 'ln(1.5-y)'";  // fails in the flat pass's later rows
  ASSERT_EQ(Tessvane("--render " + Path("fails.png") + failing).status, 1);
  EXPECT_EQ(Tessvane("--render " + Path("fails-axes.png") + failing + " --axes").status, 1);
  // The same status 1 and the same bytes show the failing run stopped before any layer was drawn,
  // still writing what it had.
  EXPECT_TRUE(Contents(dir / "fails-axes.png") == Contents(dir / "fails.png"));
}

TEST_F(RenderCli, ScaleAndAntialiasSetThePicturesSize) {
  const struct {
    const char* options;
    uint32_t side;
  } cases[] = {{"--scale 2", 1000},
               {"--antialias", 500},
               {"--antialias --scale 3", 1500},
               {"--axes --colors height --scale 2 --antialias", 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const TResult r =
        Tessvane("--render " + Path("p.png") + " --first-pass " + Path("f.png") + " " + c.options);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(PngSize(Contents(dir / "p.png")), std::pair(c.side, c.side));
    EXPECT_EQ(PngSize(Contents(dir / "f.png")), std::pair(c.side, c.side));
  }
}

TEST_F(RenderCli, WritesEachFormatByOptionOrExtension) {
  const TResult both =
      Tessvane("--render " + Path("p.png") + " --pdf " + Path("p.pdf") + " --svg=" + Path("p.svg"));
  EXPECT_EQ(both.status, 0) << both.output;
  // A PNG starts with one byte and then the letters PNG, so bytes 1 to 3 are compared.
  EXPECT_EQ(Contents(dir / "p.png").substr(1, 3), "PNG");
  EXPECT_EQ(Contents(dir / "p.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(Contents(dir / "p.svg").substr(0, 5), "<?xml");

  // By the extension, in any case, and --pdf or --svg alone: nothing else is written.
  fs::create_directory(dir / "alone");
  EXPECT_EQ(Tessvane("--render " + Path("alone/r.PDF")).status, 0);
  EXPECT_EQ(Tessvane("--render " + Path("alone/r.Svg")).status, 0);
  EXPECT_EQ(Tessvane("--pdf " + Path("alone/o.pdf")).status, 0);
  EXPECT_EQ(Tessvane("--svg " + Path("alone/o.svg")).status, 0);
  // The files of the combined run serve as reference: a format chosen by extension or by option
  // alone gives the same bytes.
  EXPECT_EQ(Contents(dir / "alone/r.PDF"), Contents(dir / "p.pdf"));
  EXPECT_EQ(Contents(dir / "alone/r.Svg"), Contents(dir / "p.svg"));
  EXPECT_EQ(Contents(dir / "alone/o.pdf"), Contents(dir / "p.pdf"));
  EXPECT_EQ(Contents(dir / "alone/o.svg"), Contents(dir / "p.svg"));
  int files = 0;
  // Counting the regular files checks that nothing is written beyond the four files asked for.
  for (const auto& e : fs::directory_iterator(dir / "alone")) files += e.is_regular_file();
  EXPECT_EQ(files, 4);
}

TEST_F(RenderCli, RefusesWhatItCannotDo) {
  const std::string usage =
      "usage: tessvane --render OUT.png [OPTION...]   draws into a picture file, without a window\n"
      "       tessvane [TOOLKIT OPTION...]             opens the windows\n";
  const struct {
    std::string arguments, output;
  } cases[] = {
      {"--render " + Path("p.png") + " --scale 9",
       "tessvane: --scale takes a whole number from 1 to 8, not \"9\"\n" + usage},
      {"--render " + Path("p.png") + " --scale=1.5",
       "tessvane: --scale takes a whole number from 1 to 8, not \"1.5\"\n" + usage},
      {"--render " + Path("p.png") + " --scale", "tessvane: --scale needs a value\n" + usage},
      {"--render " + Path("p.png") + " --colors Height",
       "tessvane: --colors takes sides or height, not \"Height\"\n" + usage},
      {"--pdf " + Path("missing/p.pdf"),
       "tessvane: cannot write " + Path("missing/p.pdf") + ": No such file or directory\n"},
      {"--svg " + Path("missing/p.svg"),
       "tessvane: cannot write " + Path("missing/p.svg") + ": No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const TResult r = Tessvane(c.arguments);
    // Bad values end with status 2 and the usage after the message, while a file that cannot be
    // written gives only its reason.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output, c.output);
  }
  // The folder stays empty, so no refused run leaves a file behind, not even a partial one.
  EXPECT_TRUE(fs::is_empty(dir));
}

// Not under AddressSanitizer, which reserves more address space than the limit allows.
#if !defined(__SANITIZE_ADDRESS__)
// The largest drawing, 16000 x 16000 pixels, in a process allowed half a
// gigabyte: refused with a message, not ended by the system.
TEST_F(RenderCli, SaysWhenADrawingDoesNotFitInMemory) {
  // ulimit -v counts kilobytes, so 500000 is about half a gigabyte; --scale 8 gives a 4000-pixel
  // side, and the message names 16000, four times that, with --antialias.
  const TResult r = Tessvane("--render " + Path("p.png") + " --scale 8 --antialias", "ulimit -v 500000 && ");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.output.substr(0, r.output.find('\n')),
            "tessvane: not enough memory to draw 16000 x 16000 pixels");
  // Refused before anything is written: the folder holds no file.
  EXPECT_TRUE(fs::is_empty(dir));
}
#endif

// The executable alone, without the cairo module beside it: the PNG and SVG need
// no cairo, and a PDF or layers say what is missing.
TEST_F(RenderCli, NeedsTheCairoModuleOnlyForAPdfOrLayers) {
  // The copy sits in the test folder with no cairo module beside it, so loading the module fails
  // there.
  fs::copy_file(TESSVANE_EXE, dir / "tessvane");
  const std::string alone = (dir / "tessvane").string();
  EXPECT_EQ(RunProgram(alone, "--render " + Path("p.png") + " --svg " + Path("p.svg")).status, 0);
  const TResult pdf = RunProgram(alone, "--pdf " + Path("p.pdf"));
  EXPECT_EQ(pdf.status, 2);
  EXPECT_NE(pdf.output.find("tessvane: cannot write " + Path("p.pdf") + ": cannot load the PDF writer: "),
            std::string::npos)
      << pdf.output;
  // The PNG and SVG of the earlier run need no cairo and are written; the refused PDF leaves no
  // file.
  EXPECT_TRUE(fs::exists(dir / "p.png"));
  EXPECT_FALSE(fs::exists(dir / "p.pdf"));
  const TResult axes = RunProgram(alone, "--render " + Path("a.png") + " --axes");
  EXPECT_EQ(axes.status, 2);
  // rfind from position 0 checks that the output begins with this text.
  EXPECT_EQ(axes.output.rfind("tessvane: cannot load the layers' drawing: ", 0), 0u) << axes.output;
  // Lacking the layers' drawing, the run writes no PNG at all rather than one without the axes.
  EXPECT_FALSE(fs::exists(dir / "a.png"));
}

}  // namespace
