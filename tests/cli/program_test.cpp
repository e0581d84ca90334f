// The real program, run as a user would run it: its exit status and the first
// line it prints, for each kind of command line.
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

struct TRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it, as a shell reports it
  std::string out, err;
};

// A folder of its own per test, where the program runs and writes.
class TessvaneProgram : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "tessvane-cli-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Runs tessvane ARGS in the folder with no display in its environment, so a
  // line that wrongly opened the windows would end at once instead of hanging,
  // and with no locale variable but those of Locale ("NAME=VALUE"), so the
  // texts do not depend on the machine's language.
  TRun Run(const Args& args, const Args& locale = {}) const {
    const std::string outPath = Path("stdout"), errPath = Path("stderr");
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(120);
      const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(121);
      for (const char* name :
           {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        unsetenv(name);
      for (const std::string& variable : locale) putenv(const_cast<char*>(variable.c_str()));
      std::vector<char*> argv = {const_cast<char*>(TESSVANE_EXE)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(TESSVANE_EXE, argv.data());
      _exit(122);
    }
    TRun run;
    int wstatus = 0;
    if (pid < 0 || waitpid(pid, &wstatus, 0) != pid) return run;
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
  }

  std::string dir_;
};

std::string Joined(const Args& args) {
  std::string s;
  for (const std::string& a : args) s += "[" + a + "]";
  return s;
}

const char kUsageLine[] =
    "usage: tessvane --render OUT.png [OPTION...]   draws into a picture file, without a window";

TEST_F(TessvaneProgram, ExitStatusAndFirstLine) {
  enum TStream { Out, Err };
  const struct {
    Args args;
    int status;
    TStream stream;
    std::string firstLine;
  } cases[] = {
      {{"--help"}, 0, Out, kUsageLine},
      {{"--version"}, 0, Out, std::string("tessvane ") + TESSVANE_VERSION},
      {{"--render", "p.png"}, 0, Err, ""},
      {{"--render=p.png", "--function=sin(x)*cos(y)", "--x1=-4"}, 0, Err, ""},
      {{"-platform", "offscreen", "--render", "p.png", "-style", "fusion"}, 0, Err, ""},
      {{"--render", "p.png", "--function", "ln(x)"}, 1, Err, "Nepřípustný argument logaritmu"},
      {{"--render", "p.png", "--segm-x", "0"}, 1, Err, "Floating point division by zero."},
      {{"--bogus"}, 2, Err, "tessvane: unknown option --bogus"},
      {{"--render", "p.png", "--bogus=1"}, 2, Err, "tessvane: unknown option --bogus"},
      {{"stray"}, 2, Err, "tessvane: unexpected argument stray"},
      {{"--render", "p.png", "stray"}, 2, Err, "tessvane: unexpected argument stray"},
      {{"--render", "p.png", "--far-to-near=1"}, 2, Err, "tessvane: --far-to-near takes no value"},
      {{"--render", "p.png", "--x1"}, 2, Err, "tessvane: --x1 needs a value"},
      {{"--render", "p.png", "--x1", "1", "--x1=2"}, 2, Err, "tessvane: --x1 given twice"},
      {{"--render="}, 2, Err, "tessvane: --render needs a file name"},
      {{"--function", "x"}, 2, Err, "tessvane: --function needs --render OUT.png"},
      {{"-bogus"}, 2, Err, "tessvane: unknown option -bogus"},
      {{"-platform"}, 2, Err, "tessvane: -platform needs a value"},
      // A toolkit option reaches the toolkit: an unknown platform ends it there.
      {{"-platform", "nosuchplatform"},
       128 + SIGABRT,
       Err,
       "qt.qpa.plugin: Could not find the Qt platform plugin \"nosuchplatform\" in \"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const TRun run = Run(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(FirstLine(c.stream == Out ? run.out : run.err), c.firstLine);
    if (c.status == 2) {
      EXPECT_NE(run.err.find(kUsageLine), std::string::npos) << run.err;
    }
  }
}

// The message line as it always was, then where the error is, each line of it
// opened by two spaces.
TEST_F(TessvaneProgram, ErrorsShowWhereTheyAre) {
  const struct {
    std::string function;
    std::string err;
  } cases[] = {
      {"x + y", "Chybny vyraz\n  x + y\n   ^\n"},
      {"2*sinx", "Chybny vyraz\n  2*sinx\n    ^^^^\n"},
      {"sin(x))+(y)", "Chybny vyraz\n  sin(x))+(y)\n        ^\n"},
      {"x+1.2.3", "Chybne cislo\n  x+1.2.3\n    ^^^^^\n"},
      {"2x", "Chybn\xc3\xbd v\xc3\xbdraz\n  2x\n   ^\n"},
      {"1+sqrt(y-x)",
       "Z\xc3\xa1porn\xc3\xbd argument odmocniny\n  1+sqrt(y-x)\n    ^^^^\n"
       "  at x = -1.866666667, y = -2\n"},
      {"exp(1000)", "Floating point overflow.\n  at x = -2, y = -2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    const TRun run = Run({"--render", "p.png", "--function", c.function});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
  }
}

// English where the locale or --lang asks for it; today's texts for C, for
// every other language and with no variable set.
TEST_F(TessvaneProgram, SpeaksTheLanguageAskedFor) {
  const std::string english = "Logarithm of a non-positive number\n  ln(x)\n  ^^\n  at x = -2, y = -2\n";
  const std::string byDefault =
      "Nep\xc5\x99\xc3\xadpustn\xc3\xbd argument logaritmu\n  ln(x)\n  ^^\n"
      "  at x = -2, y = -2\n";
  const struct {
    Args locale, options;
    std::string err;
  } cases[] = {
      {{"LANG=en_US.UTF-8"}, {}, english},
      {{"LANG=C"}, {}, byDefault},
      {{}, {}, byDefault},
      {{"LANG=cs_CZ.UTF-8"}, {}, byDefault},
      {{"LANGUAGE=fr:en", "LANG=fr_FR.UTF-8"}, {}, english},
      {{"LANG=C"}, {"--lang", "en"}, english},
      {{"LC_ALL=en_GB.UTF-8"}, {"--lang=cs"}, byDefault},
  };
  for (const auto& c : cases) {
    Args args = {"--render", "p.png", "--function", "ln(x)"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(Joined(c.locale) + Joined(args));
    const TRun run = Run(args, c.locale);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST_F(TessvaneProgram, FileErrorGivesItsReasonWithoutTheUsage) {
  const struct {
    Args args;
    std::string path;
  } cases[] = {
      {{"--render", Path("missing/p.png")}, Path("missing/p.png")},
      {{"--render", "p.png", "--first-pass", Path("missing/f.png")}, Path("missing/f.png")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const TRun run = Run(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tessvane: cannot write " + c.path + ": No such file or directory\n");
  }
}

TEST_F(TessvaneProgram, EqualsFormDrawsWhatTheSpacedFormDraws) {
  ASSERT_EQ(
      Run({"--render", "spaced.png", "--function", "sin(x)*cos(y)", "--alfa", "200", "--far-to-near"}).status,
      0);
  ASSERT_EQ(Run({"--render=joined.png", "--function=sin(x)*cos(y)", "--alfa=200", "--far-to-near"}).status,
            0);
  ASSERT_EQ(Run({"--render", "default.png", "--function", "sin(x)*cos(y)"}).status, 0);
  EXPECT_EQ(ReadFile(Path("joined.png")), ReadFile(Path("spaced.png")));
  EXPECT_NE(ReadFile(Path("default.png")), ReadFile(Path("spaced.png")));
}

TEST_F(TessvaneProgram, Y2IsDerivedUnlessGiven) {
  ASSERT_EQ(Run({"--render", "derived.png"}).status, 0);
  ASSERT_EQ(Run({"--render", "same.png", "--y2", "2.50"}).status, 0);
  ASSERT_EQ(Run({"--render", "taller.png", "--y2", "6"}).status, 0);
  EXPECT_EQ(ReadFile(Path("same.png")), ReadFile(Path("derived.png")));
  EXPECT_NE(ReadFile(Path("taller.png")), ReadFile(Path("derived.png")));
}

// Cells left out are counted on one line of stderr after the picture is
// written, of the 31 x 30 cells the shaded pass draws; a run that drew no cell
// at all ends with status 1. (How many are left out is the engine tests' matter.)
TEST_F(TessvaneProgram, CellsLeftOutAreCountedOnStderr) {
  const Args dome = {"--function", "sqrt(1-x^2-y^2)", "--bound-x1", "-1",         "--bound-x2",
                     "1",          "--bound-y1",      "-1",         "--bound-y2", "1"};
  const struct {
    Args args;
    int status;
    std::string err;  // a regular expression; # stands for a count between 1 and 929
  } cases[] = {
      {{"--holes"}, 0, ""},
      {{"--z-min", "-4", "--z-max", "0"}, 0, ""},
      {dome, 1, "Záporný argument odmocniny\n  sqrt\\(1-x\\^2-y\\^2\\)\n  \\^\\^\\^\\^\n  at x = -1, y = -1\n"},
      {{"--holes", dome[0], dome[1], dome[2], dome[3], dome[4], dome[5], dome[6], dome[7], dome[8], dome[9]},
       0,
       "tessvane: # of 930 cells left out where f is undefined\n"},
      {{"--z-max", "-1", "--holes"},
       0,
       "tessvane: # of 930 cells left out where f is undefined or outside the height range\n"},
      {{"--z-min=-1"}, 0, "tessvane: # of 930 cells left out where f is outside the height range\n"},
      {{"--function", "ln(x)", "--z-max", "5"}, 1, "Nepřípustný argument logaritmu\n  ln\\(x\\)\n  \\^\\^\n  at x = -2, y = -2\n"},
      {{"--function", "ln(x)", "--bound-x2", "-1", "--holes"},
       1,
       "tessvane: all 900 cells left out where f is undefined\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    Args args = {"--render", "p.png"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const TRun run = Run(args);
    EXPECT_EQ(run.status, c.status);
    std::string pattern = c.err;
    if (const std::size_t n = pattern.find('#'); n != std::string::npos)
      pattern.replace(n, 1, "[1-9][0-9]{0,2}");
    EXPECT_TRUE(std::regex_match(run.err, std::regex(pattern))) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(ReadFile(Path("p.png")).empty());
  }
}

// --fit prints the scale it chose, in a form the command line takes back, and
// draws with it: the same line with those options draws the same picture.
TEST_F(TessvaneProgram, FitPrintsTheScaleItDrawsWith) {
  const Args saddle = {"--function", "x^2-y^2", "--alfa", "200", "--x1", "0", "--x2", "1"};
  Args fitted = {"--render", "fitted.png", "--fit"};
  fitted.insert(fitted.end(), saddle.begin(), saddle.end());
  const TRun fit = Run(fitted);
  ASSERT_EQ(fit.status, 0) << fit.err;
  EXPECT_EQ(fit.err, "");
  std::istringstream line(fit.out);
  std::string x1, x2, y1, a, b, c, rest;
  line >> x1 >> a >> x2 >> b >> y1 >> c;
  EXPECT_EQ(x1 + x2 + y1, "--x1--x2--y1");
  EXPECT_FALSE(line >> rest);
  Args again = {"--render", "again.png", "--function", "x^2-y^2", "--alfa", "200", x1, a, x2, b, y1, c};
  ASSERT_EQ(Run(again).status, 0);
  EXPECT_EQ(ReadFile(Path("again.png")), ReadFile(Path("fitted.png")));
  ASSERT_EQ(Run({"--render", "unfitted.png", "--function", "x^2-y^2", "--alfa", "200"}).status, 0);
  EXPECT_NE(ReadFile(Path("unfitted.png")), ReadFile(Path("fitted.png")));
}

TEST_F(TessvaneProgram, FitThatFindsNoScaleWritesNothing) {
  const TRun run = Run({"--render", "p.png", "--fit", "--d", "1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(
      run.err,
      "Cannot fit: part of the surface lies behind the eye or level with it. Give a larger Center Dist., or "
      "leave that part out with a height range.\n");
  EXPECT_TRUE(ReadFile(Path("p.png")).empty());
  // Where the run itself fails, the fit says nothing and the run says why.
  const TRun failing = Run({"--render", "p.png", "--fit", "--function", "ln(x)"});
  EXPECT_EQ(failing.status, 1);
  EXPECT_EQ(failing.out, "");
  EXPECT_EQ(failing.err, "Nepřípustný argument logaritmu\n  ln(x)\n  ^^\n  at x = -2, y = -2\n");
}

}  // namespace
