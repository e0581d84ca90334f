// Reusing f's value and the pixel where a corner recurs must change nothing a
// host can see: every scene is run with the reuse and without it, and the two
// runs must agree on the pictures, the host's calls in order, every message and
// fault with its point, and where the evaluation was left.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/draw3d.h"
#include "engine/run.h"
#include "test_support.h"

namespace tessvane {
namespace {

using testing_support::SameBytes;

// Writes down every call as a line, and keeps both pictures.
struct TLogHost : TRunHost {
  explicit TLogHost(const TDraw3D& d, int stopAt) : draw3d(d), stopAtKeepAlive(stopAt) {}
  void RepaintImage() override { log << "repaint\n"; }
  bool ProcessMessages() override {
    log << "yield\n";
    return true;
  }
  bool KeepAlive() override {
    log << "alive\n";
    return ++keepAlives != stopAtKeepAlive;
  }
  void FirstPassEnded() override {
    log << "first pass ended\n";
    flat = draw3d.Image;
  }
  void ShowError(const TError& e) override { Error("error", e); }
  void ShowFloatError(const TError& e) override { Error("fault", e); }
  void CellsLeftOut(const TLeftOut& c) override {
    log << "left out " << c.ShadedPass << ' ' << c.Cells << ' ' << c.LeftOut << '\n';
  }
  void Error(const char* kind, const TError& e) {
    log << kind << ' ' << static_cast<int>(e.Code);
    if (e.Point) log << " at " << e.Point->X << ' ' << e.Point->Y;
    if (e.Span) log << " span " << e.Span->Offset << ' ' << e.Span->Length;
    log << '\n';
  }

  const TDraw3D& draw3d;
  int stopAtKeepAlive, keepAlives = 0;
  std::ostringstream log;
  TBitmap24 flat;
};

struct TScene {
  const char* name;
  TPanelTexts texts;
  TRunOptions options;
  TRunOutcome outcome;
  int stopAtKeepAlive = 0;  // the host asks the run to end at this call; 0: never
};

TPanelTexts Texts(std::string f, std::string segments = "30") {
  TPanelTexts t;
  t.Rov = std::move(f);
  t.SegmX = t.SegmY = std::move(segments);
  return t;
}

// Limits and counts whose steps do not add up exactly, so that many corners
// come out as a neighbour's point one bit off and must be worked out again.
TPanelTexts Drifting() {
  TPanelTexts t = Texts("sin(3*x)*cos(2*y)", "37");
  t.BoundX1 = "-1.3";
  t.BoundX2 = "2.7";
  t.BoundY1 = "-2.1";
  t.BoundY2 = "1.9";
  return t;
}

// Drifting, with f far apart at neighbouring doubles: a value taken from a
// corner one bit away shows.
TPanelTexts Ulps() {
  TPanelTexts t = Drifting();
  t.Rov = "sin(x*10^16)+sin(y*10^16)";
  return t;
}

TRunOptions With(void (*set)(TRunOptions&)) {
  TRunOptions o;
  o.PauseMilliseconds = 0;
  set(o);
  return o;
}

std::vector<TScene> Scenes() {
  const auto none = [](TRunOptions&) {};
  TPanelTexts behind = Texts("x*y");
  behind.Alfa = "200";
  behind.Beta = "12";
  return {
      {"default", TPanelTexts{}, With(none), TRunOutcome::Completed},
      {"fine grid", Texts("-4*exp(-x^2-y^2)", "100"), With(none), TRunOutcome::Completed},
      {"drifting steps", Drifting(), With(none), TRunOutcome::Completed},
      {"a function that tells one bit from the next", Ulps(), With(none), TRunOutcome::Completed},
      {"far to near", Drifting(), With([](TRunOptions& o) { o.FarToNear = true; }), TRunOutcome::Completed},
      {"depth, from behind", behind, With([](TRunOptions& o) { o.DepthTest = true; }),
       TRunOutcome::Completed},
      {"depth, colours by height", behind, With([](TRunOptions& o) {
         o.DepthTest = true;
         o.Colors = TSurfaceColors::Height;
       }),
       TRunOutcome::Completed},
      {"headlight", behind, With([](TRunOptions& o) { o.Headlight = true; }), TRunOutcome::Completed},
      {"holes", Texts("ln(x)+sqrt(y+1)"), With([](TRunOptions& o) { o.Holes = true; }),
       TRunOutcome::Completed},
      {"height range", Drifting(), With([](TRunOptions& o) {
         o.ZMin = "-0.5";
         o.ZMax = "0.7";
       }),
       TRunOutcome::Completed},
      {"message mid flat pass", Texts("ln(1.5-x)"), With(none), TRunOutcome::ExpressionError},
      {"messages in the sampling's last column", Texts("ln(2.2-x)"), With(none), TRunOutcome::Completed},
      {"fault mid flat pass", Texts("exp(x*400)"), With(none), TRunOutcome::FloatError},
      {"stopped mid flat pass", Drifting(), With(none), TRunOutcome::Stopped, 40},
      {"stopped mid sampling", Drifting(), With(none), TRunOutcome::Stopped, 120},
      {"stopped mid shaded pass", Drifting(), With(none), TRunOutcome::Stopped, 220},
  };
}

TEST(RunReuse, ChangesNothingTheHostSees) {
  for (const TScene& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    std::string logs[2];
    TBitmap24 flat[2], last[2];
    double where[2][2];
    for (int reuse = 0; reuse < 2; ++reuse) {
      TDraw3D draw3d;
      draw3d.SetImage(500, 500);
      draw3d.SetMemoryImage(500, 500);
      TRunState state;
      TLogHost host(draw3d, scene.stopAtKeepAlive);
      TRunOptions options = scene.options;
      options.ReuseCorners = reuse != 0;
      EXPECT_EQ(RenderRun(scene.texts, draw3d, state, host, options), scene.outcome);
      logs[reuse] = host.log.str();
      flat[reuse] = host.flat;
      last[reuse] = draw3d.Image;
      where[reuse][0] = draw3d.VarX;
      where[reuse][1] = draw3d.VarY;
    }
    EXPECT_EQ(logs[1], logs[0]);
    EXPECT_TRUE(SameBytes(flat[1], flat[0]));
    EXPECT_TRUE(SameBytes(last[1], last[0]));
    EXPECT_EQ(where[1][0], where[0][0]);
    EXPECT_EQ(where[1][1], where[0][1]);
  }
}

}  // namespace
}  // namespace tessvane
