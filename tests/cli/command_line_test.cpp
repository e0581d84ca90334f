/*
 * Tests ParseCommandLine through TParsed: usage errors and their messages, the two ways of giving
 * a value, the option of every panel input, flags, help, version and language without --render,
 * and the toolkit arguments handed to the windows in order. They also test RenderCommandLine's
 * copied line for the leave-out options.
 */
#include "cli/command_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// The parse of "tessvane ARGS...", with the toolkit's arguments copied out
// while the argument strings they point into still live.
struct TParsed {
  // storage owns the argument strings, with the program name put first as main would see it. argv
  // points into them and ends in a nullptr, which argc does not count.
  explicit TParsed(Args args) : storage(std::move(args)) {
    storage.insert(storage.begin(), "tessvane");
    std::vector<char*> argv;
    for (std::string& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    line = ParseCommandLine(static_cast<int>(storage.size()), argv.data());
    for (const char* a : line.ToolkitArgs) toolkit.emplace_back(a);
  }
  Args storage;
  TCommandLine line;
  Args toolkit;
};

// Bracketing each argument makes empty values and trailing spaces visible in a failure trace;
// {"--x1", "3"} becomes "[--x1][3]".
std::string Joined(const Args& args) {
  std::string s;
  for (const std::string& a : args) s += "[" + a + "]";
  return s;
}

// The table pins down several rules. Option names match case-sensitively, and "--" and "-" are not
// special. A repeated option is an error whether given with = or with a space. Options that need
// --render report that only when --render is absent. Single-dash names outside the toolkit's list
// are unknown.
TEST(CommandLine, UsageErrorsNameTheirCause) {
  const struct {
    Args args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--render", "a.png", "--bogus=3"}, "unknown option --bogus"},
      {{"--"}, "unknown option --"},
      {{"--Render", "a.png"}, "unknown option --Render"},
      {{"stray"}, "unexpected argument stray"},
      {{"--render", "a.png", "b.png"}, "unexpected argument b.png"},
      {{"--render", "a.png", "-"}, "unexpected argument -"},
      {{"--render", "a.png", "--far-to-near=1"}, "--far-to-near takes no value"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--render", "a.png", "--x1"}, "--x1 needs a value"},
      {{"--render"}, "--render needs a value"},
      {{"--render", "a.png", "--x1", "1", "--x1", "2"}, "--x1 given twice"},
      {{"--render", "a.png", "--x1=1", "--x1", "1"}, "--x1 given twice"},
      {{"--render", "a.png", "--far-to-near", "--far-to-near"}, "--far-to-near given twice"},
      {{"--render", "a.png", "--render", "b.png"}, "--render given twice"},
      {{"--render="}, "--render needs a file name"},
      {{"--x1", "3"}, "--x1 needs --render OUT.png"},
      {{"--far-to-near"}, "--far-to-near needs --render OUT.png"},
      {{"-platform", "offscreen", "--first-pass", "f.png"}, "--first-pass needs --render OUT.png"},
      {{"-foo"}, "unknown option -foo"},
      {{"-x1", "3"}, "unknown option -x1"},
      {{"-platform"}, "-platform needs a value"},
      {{"-platform=offscreen"}, "unknown option -platform=offscreen"},
      {{"-reverse=1"}, "unknown option -reverse=1"},
      {{"-qmljsdebugger", "port:1"}, "unknown option -qmljsdebugger"},
      {{"--lang", "de"}, "--lang takes en or cs, not de"},
      {{"--render", "a.png", "--lang=english"}, "--lang takes en or cs, not english"},
      {{"--lang="}, "--lang takes en or cs, not an empty value"},
      {{"--lang", "en", "--x1", "3"}, "--x1 needs --render OUT.png"},
      {{"--lang"}, "--lang needs a value"},
  };
  // Each case parses afresh, and SCOPED_TRACE puts the case's arguments into any failure message.
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    EXPECT_EQ(TParsed(c.args).line.Error, c.error);
  }
}

TEST(CommandLine, ValuesComeAfterASpaceOrAnEqualsSign) {
  // "--d=" gives an empty value. --first-pass takes the next argument "--y1" as its value, so --y1
  // itself is never set.
  const TParsed p({"--render=out.png", "--x1", "-3.5", "--function=x=y", "--d=", "--first-pass", "--y1"});
  ASSERT_EQ(p.line.Error, "");
  const tessvane::TRenderRequest& r = p.line.Request;
  EXPECT_EQ(r.OutPath, "out.png");
  EXPECT_EQ(r.Texts.X1, "-3.5");       // the next argument, whatever it looks like
  EXPECT_EQ(r.Texts.Rov, "x=y");       // split at the first '='
  EXPECT_EQ(r.Texts.D, "");            // given, and empty
  EXPECT_EQ(r.FirstPassPath, "--y1");  // a value, not an option
  // An input not given keeps its default text.
  EXPECT_EQ(r.Texts.Y1, tessvane::TPanelTexts{}.Y1);
  EXPECT_FALSE(r.FarToNear);
  EXPECT_FALSE(r.Y2Given);
}

TEST(CommandLine, EveryInputHasItsOption) {
  Args args = {"--render", "out.png"};
  for (const tessvane::TPanelInput& input : tessvane::kPanelInputs)
    args.push_back(std::string(input.Flag) + "=" + input.Name);
  const TParsed p(args);
  ASSERT_EQ(p.line.Error, "");
  for (const tessvane::TPanelInput& input : tessvane::kPanelInputs)
    EXPECT_EQ(p.line.Request.Texts.*input.Text, input.Name);
  // The loop also gave --y2, so Y2Given is set.
  EXPECT_TRUE(p.line.Request.Y2Given);
}

TEST(CommandLine, FlagsAndHelpNeedNoRender) {
  EXPECT_TRUE(TParsed({"--render", "a.png", "--far-to-near"}).line.Request.FarToNear);
  // --help is accepted even beside --x1 without --render: the "needs --render" error is not raised
  // here.
  const TParsed help({"--x1", "3", "--help"});
  EXPECT_EQ(help.line.Error, "");
  EXPECT_TRUE(help.line.Request.Help);
  const TParsed version({"--version"});
  EXPECT_EQ(version.line.Error, "");
  EXPECT_TRUE(version.line.Request.Version);
  const TParsed none({});
  EXPECT_EQ(none.line.Error, "");
  EXPECT_EQ(none.line.Request.OutPath, "");
  // With no arguments the toolkit still gets the program name as its first argument.
  EXPECT_EQ(none.toolkit, Args{"tessvane"});
}

// The language is the windows' as much as the renderer's.
TEST(CommandLine, LanguageNeedsNoRender) {
  const TParsed windows({"--lang", "en", "-platform", "offscreen"});
  EXPECT_EQ(windows.line.Error, "");
  EXPECT_EQ(windows.line.Request.Language, "en");
  EXPECT_EQ(windows.line.Request.OutPath, "");
  // The toolkit arguments keep the program name first and their given order, while --lang stays
  // with the request.
  EXPECT_EQ(windows.toolkit, (Args{"tessvane", "-platform", "offscreen"}));
  const TParsed render({"--render", "a.png", "--lang=cs"});
  EXPECT_EQ(render.line.Error, "");
  EXPECT_EQ(render.line.Request.Language, "cs");
}

TEST(CommandLine, LeaveOutAndFitOptions) {
  // "--z-max=5 " keeps its trailing space, and "-1" is taken as the value of --z-min, not as an
  // option.
  const TParsed p({"--render", "a.png", "--holes", "--z-min", "-1", "--z-max=5 ", "--fit"});
  ASSERT_EQ(p.line.Error, "");
  const tessvane::TRenderRequest& r = p.line.Request;
  EXPECT_TRUE(r.Holes);
  EXPECT_TRUE(r.Fit);
  EXPECT_EQ(r.ZMin, "-1");
  EXPECT_EQ(r.ZMax, "5 ");
  // RunOptionsOf passes the height bounds on as typed, and always with a pause of 0.
  const tessvane::TRunOptions o = tessvane::RunOptionsOf(r);
  EXPECT_TRUE(o.Holes);
  EXPECT_EQ(o.ZMin, "-1");
  EXPECT_EQ(o.ZMax, "5 ");
  EXPECT_EQ(o.PauseMilliseconds, 0);
  const struct {
    Args args;
    const char* error;
  } errors[] = {
      {{"--render", "a.png", "--holes=1"}, "--holes takes no value"},
      {{"--render", "a.png", "--z-max"}, "--z-max needs a value"},
      {{"--fit"}, "--fit needs --render OUT.png"},
      {{"--z-min", "1"}, "--z-min needs --render OUT.png"},
  };
  for (const auto& e : errors) {
    SCOPED_TRACE(Joined(e.args));
    EXPECT_EQ(TParsed(e.args).line.Error, e.error);
  }
}

// The copied line carries the options that change the picture: a height is
// quoted as the inputs are, whatever it looks like; an empty one is no bound.
TEST(RenderCommandLine, CarriesHolesAndTheHeightRange) {
  tessvane::TRenderRequest r;
  r.OutPath = "picture.png";
  // The default request gives these fifteen inputs and no --y2, because its Y2 equals the one
  // derived from them.
  const std::string inputs =
      " --x1 '-3.5' --x2 '3' --y1 '-4' --segm-x '30' --segm-y '30' --bound-x1 '-2' --bound-x2 '2'"
      " --bound-y1 '-2' --bound-y2 '2' --alfa '20' --beta '30' --alfa-light '60' --beta-light '30' --d '7'"
      " --function '-4*exp(-x^2-y^2)'";
  EXPECT_EQ(tessvane::RenderCommandLine(r), "tessvane --render picture.png" + inputs);
  r.Holes = true;
  r.ZMin = "-1";
  // The valued options come before the flags, so --z-min precedes --holes, in table order.
  EXPECT_EQ(tessvane::RenderCommandLine(r), "tessvane --render picture.png --z-min '-1' --holes" + inputs);
  r.Holes = false;
  r.ZMin = "";
  r.ZMax = "2 'x";
  // The quote inside 2 'x is written as '\'', so the value stays one shell word.
  EXPECT_EQ(tessvane::RenderCommandLine(r), "tessvane --render picture.png --z-max '2 '\\''x'" + inputs);
}

TEST(CommandLine, ToolkitOptionsPassToTheWindowsInTheirOrder) {
  const Args toolkit = {"-platform",
                        "offscreen",
                        "-style",
                        "fusion",
                        "-geometry",
                        "600x400+10+10",
                        "-reverse",
                        "-style=windows",
                        "-stylesheet",
                        "a.qss",
                        "-stylesheet=b.qss",
                        "-qwindowtitle",
                        "T",
                        "-display",
                        ":1",
                        "-widgetcount",
                        "-qmljsdebugger=port:1234",
                        "-platformtheme",
                        "none",
                        "-session",
                        "s",
                        "-plugin",
                        "p",
                        "-platformpluginpath",
                        "/p",
                        "-qwindowgeometry",
                        "1x1",
                        "-qwindowicon",
                        "i"};
  // Valued toolkit options take their next argument, while -reverse and -widgetcount take none;
  // the = forms of -style and -stylesheet are accepted here.
  const TParsed p(toolkit);
  ASSERT_EQ(p.line.Error, "");
  Args expected = {"tessvane"};
  expected.insert(expected.end(), toolkit.begin(), toolkit.end());
  EXPECT_EQ(p.toolkit, expected);
  EXPECT_TRUE(p.line.ToolkitPlatformGiven);
  // Only -platform sets ToolkitPlatformGiven; other toolkit options do not.
  EXPECT_FALSE(TParsed({"-style", "fusion"}).line.ToolkitPlatformGiven);
  // A toolkit option's value is its own, even where it looks like an option.
  EXPECT_EQ(TParsed({"-qwindowtitle", "--render"}).toolkit, (Args{"tessvane", "-qwindowtitle", "--render"}));
}

TEST(CommandLine, ToolkitOptionsAreAcceptedBesideRender) {
  // Toolkit options may come before and after --render without disturbing the request.
  const TParsed p({"-platform", "offscreen", "--render", "a.png", "-style", "fusion"});
  EXPECT_EQ(p.line.Error, "");
  EXPECT_EQ(p.line.Request.OutPath, "a.png");
}

}  // namespace
