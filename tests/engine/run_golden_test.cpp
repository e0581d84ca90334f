// Whole runs against the pictures they drew before any later change: each
// scene's picture after the flat pass and at the end, as a 64-bit FNV-1a of its
// pixel bytes, with the outcome and the message. Any change to a pixel, a colour
// or a message of an existing scene shows here; new options must leave every
// scene as it is.
#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "engine/run.h"
#include "test_support.h"

namespace tessvane {
namespace {

using testing_support::PictureHash;

// Runs each scene of a fixed table through RenderRun and pins what it drew and said. THashHost
// hashes the picture at the moment the run reports the end of its flat pass and gathers the text
// of every error the run shows; the test then hashes the picture again after the run. Outcome,
// message and both hashes are compared with the scene's row. The host reads through draw3d, so
// that pointer must be set before the run, or FirstPassEnded would dereference null.
struct THashHost : TRunHost {
  void FirstPassEnded() override { firstPass = PictureHash(draw3d->Image); }
  // Both error kinds append rather than replace, so a run that showed two errors would give their
  // texts joined and fail against the single message in the table.
  void ShowError(const TError& e) override { message += MessageText(e.Code); }
  void ShowFloatError(const TError& e) override { message += MessageText(e.Code); }
  const TDraw3D* draw3d = nullptr;
  uint64_t firstPass = 0;
  std::string message;
};

// One row per run: message is the expected joined error text, empty when the run shows none, and
// firstPass and final are the expected picture hashes after the flat pass and after the whole run.
struct TScene {
  const char* name;
  TPanelTexts texts;
  bool farToNear;
  TRunOutcome outcome;
  const char* message;
  uint64_t firstPass, final;
};

// Starts from the default texts and writes each listed field through its pointer-to-member in list
// order, so a later entry for the same field wins. An empty list gives the defaults, as in the
// "default" scene.
TPanelTexts With(std::initializer_list<std::pair<std::string TPanelTexts::*, const char*>> changes) {
  TPanelTexts t;
  for (const auto& [field, text] : changes) t.*field = text;
  return t;
}

using T = TPanelTexts;
using O = TRunOutcome;

// Several scenes appear twice, once with farToNear set, so both drawing orders stay pinned for the
// same surface. Rows whose run fails or draws nothing beyond the flat pass carry the same value
// for both hashes.
const TScene kScenes[] = {
    {"default", {}, false, O::Completed, "", 0x4e635aeef6f572c3ull, 0x3a886f1d35a0ee03ull},
    {"default far to near", {}, true, O::Completed, "", 0xc2e07e5341e018c5ull, 0x824ffa8a5cc81f79ull},
    {"saddle from behind", With({{&T::Rov, "(x^2-y^2)/4"}, {&T::Alfa, "200"}}), false, O::Completed, "",
     0xbee8c7f2e3b0d78cull, 0x90ab6d3b45b0e99full},
    {"saddle from behind far to near", With({{&T::Rov, "(x^2-y^2)/4"}, {&T::Alfa, "200"}}), true,
     O::Completed, "", 0x3ddc389e5e57550cull, 0xa2c5cc4556ed8518ull},
    {"waves",
     With({{&T::Rov, "sin(x)*cos(y)"},
           {&T::BoundX1, "-3"},
           {&T::BoundX2, "3"},
           {&T::BoundY1, "-3"},
           {&T::BoundY2, "3"},
           {&T::SegmX, "40"},
           {&T::SegmY, "40"},
           {&T::X1, "-6"},
           {&T::X2, "6"},
           {&T::Y1, "-7"},
           {&T::Y2, "5.00"}}),
     false, O::Completed, "", 0xfb8b3ce73f9b001aull, 0xad29aa3e0cf09847ull},
    {"steep view, close eye",
     With({{&T::Rov, "abs(x)*arctan(y)+sqr(x)/5"},
           {&T::Alfa, "135"},
           {&T::Beta, "15"},
           {&T::D, "4"},
           {&T::AlfaLight, "250"},
           {&T::BetaLight, "45"}}),
     false, O::Completed, "", 0x77acf28a401a1034ull, 0x1e94c09283d1183dull},
    {"fourth quadrant from below",
     With({{&T::Rov, "x*y/2"}, {&T::Alfa, "300"}, {&T::Beta, "-25"}, {&T::BetaLight, "-40"}}), false,
     O::Completed, "", 0x41ec7fd6d8f7bbedull, 0x9406a26578788a3full},
    {"uneven grid",
     With({{&T::Rov, "cos(x*y)+y/3"},
           {&T::BoundX1, "-1.5"},
           {&T::BoundX2, "2.5"},
           {&T::BoundY1, "-1"},
           {&T::BoundY2, "3"},
           {&T::SegmX, "7"},
           {&T::SegmY, "3"}}),
     false, O::Completed, "", 0x13e25f162ad8bb31ull, 0xbd71077c2c5940cdull},
    {"fine grid", With({{&T::Rov, "sin(x*y)"}, {&T::SegmX, "150"}, {&T::SegmY, "120"}}), false, O::Completed,
     "", 0x59b60773c936383cull, 0xe822ccb33298624full},
    {"spike far to near", With({{&T::Rov, "1/(x^2+y^2+0.3)"}, {&T::Alfa, "250"}, {&T::Beta, "20"}}), true,
     O::Completed, "", 0x2366c52c7567b1ccull, 0x63a02e01a6d92441ull},
    {"reversed x bounds", With({{&T::BoundX1, "2"}, {&T::BoundX2, "-2"}}), false, O::Completed, "",
     0xbe431ec5ba4878e4ull, 0xbe431ec5ba4878e4ull},
    {"compile error", With({{&T::Rov, "x y"}}), false, O::ExpressionError, "Chybny vyraz",
     0x7501ce825765e785ull, 0x7501ce825765e785ull},
    {"logarithm at the first corner", With({{&T::Rov, "ln(x)"}}), false, O::ExpressionError,
     "Nepřípustný argument logaritmu", 0x7501ce825765e785ull, 0x7501ce825765e785ull},
    {"root fails in row 23", With({{&T::Rov, "sqrt(1-y)"}}), false, O::ExpressionError,
     "Záporný argument odmocniny", 0x10d80c0e6838eefeull, 0x10d80c0e6838eefeull},
    {"root fails far to near", With({{&T::Rov, "sqrt(1-y)"}}), true, O::ExpressionError,
     "Záporný argument odmocniny", 0x52c11cab32da907eull, 0x52c11cab32da907eull},
    {"angle 0", With({{&T::Alfa, "0"}}), false, O::FloatError, "Floating point division by zero",
     0x7501ce825765e785ull, 0x7501ce825765e785ull},
    {"overflow in f", With({{&T::Rov, "exp(x*400)"}}), false, O::FloatError, "Floating point overflow",
     0xbfc4bb0fe1fe18a5ull, 0xbfc4bb0fe1fe18a5ull},
    {"equal bounds refused", With({{&T::BoundX1, "1"}, {&T::BoundX2, "1"}}), false, O::Refused,
     "Cannot draw: along x the cells would never reach the upper limit. Give two different x Function "
     "Limits, the lower one first, and a positive No. of Segments.",
     0x7501ce825765e785ull, 0x7501ce825765e785ull},
};

// Each scene gets a fresh TDraw3D, TRunState and host, so no picture, grid or message carries over
// from the scene before. A zero pause keeps the run from waiting between steps.
TEST(RunGolden, EveryScenePaintsWhatItPaintedBefore) {
  for (const TScene& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    TDraw3D draw3d;
    draw3d.SetImage(500, 500);
    draw3d.SetMemoryImage(500, 500);
    TRunState state;
    THashHost host;
    host.draw3d = &draw3d;
    TRunOptions options;
    options.PauseMilliseconds = 0;
    options.FarToNear = scene.farToNear;
    EXPECT_EQ(RenderRun(scene.texts, draw3d, state, host, options), scene.outcome);
    EXPECT_EQ(host.message, scene.message);
    // The final hash is taken after RenderRun returns, whatever the outcome, so a failed run is
    // still checked for what it left on the picture.
    const uint64_t final = PictureHash(draw3d.Image);
    // On a mismatch both hashes are printed in hex, in the same form as the table's literals, so
    // an intended change can be copied back into the scene's row.
    EXPECT_EQ(host.firstPass, scene.firstPass) << std::hex << "first pass 0x" << host.firstPass;
    EXPECT_EQ(final, scene.final) << std::hex << "final 0x" << final;
  }
}

}  // namespace
}  // namespace tessvane
