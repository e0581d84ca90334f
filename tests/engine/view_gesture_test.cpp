// Turning, zooming and panning as texts: angles on the half-degree grid that
// step over what the view cannot take, and Scale edges that keep the point under
// the cursor (or the dragged point) where it was, written as a person types.
#include "engine/view_gesture.h"

#include <cmath>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "engine/number_text.h"

namespace tessvane {
namespace {

TEST(TurnView, AnglesStayOnTheGridAndStepOverWhatTheViewCannotTake) {
  struct TCase {
    const char *Alfa, *Beta;
    double DeltaAlfa, DeltaBeta;
    const char *WantAlfa, *WantBeta;
  };
  const TCase cases[] = {
      {"20", "30", 10, 0, "30", "30"},
      {"20", "30", -20, 0, "360", "30"},       // 0 is 360
      {"359.5", "30", 1, 0, "0.5", "30"},      // wraps into (0, 360]
      {"20", "30", -380.5, 0, "359.5", "30"},  // more than a turn
      {"20.3", "30", 0.5, 0, "21", "30"},      // a typed angle joins the grid
      {"20", "30", 0, -30, "20", "-0.5"},      // landing on 0, downwards
      {"20", "-1", 0, 1, "20", "0.5"},         // and upwards
      {"20", "0.2", 0, -0.5, "20", "-0.5"},
      {"20", "30", 0, 100, "20", "89.5"},  // no further than the view handles
      {"20", "30", 0, -200, "20", "-89.5"},
      {"20", "30", 0, 0, "20", "30"},
      {"20", "0", 5, 0, "25", "0"},  // only a changed angle is rewritten
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Alfa) + " " + c.Beta + " " + std::to_string(c.DeltaAlfa) + " " +
                 std::to_string(c.DeltaBeta));
    TPanelTexts from;
    from.Alfa = c.Alfa;
    from.Beta = c.Beta;
    const TPanelTexts to = TurnView(from, c.DeltaAlfa, c.DeltaBeta);
    EXPECT_EQ(to.Alfa, c.WantAlfa);
    EXPECT_EQ(to.Beta, c.WantBeta);
    EXPECT_EQ(to.X1, from.X1);
  }
}

TEST(TurnView, AnAngleThatCannotBeReadLeavesTheTexts) {
  TPanelTexts from;
  from.Alfa = "1e999";
  const TPanelTexts to = TurnView(from, 5, 5);
  EXPECT_EQ(to.Alfa, from.Alfa);
  EXPECT_EQ(to.Beta, from.Beta);
}

// The pixel, rounded as a run rounds it, where the texts show the plane point (u, v).
struct TPixel {
  int X, Y;
  friend bool operator==(TPixel, TPixel) = default;
};
TPixel Where(const TPanelTexts& t, double u, double v) {
  TView view;
  view.SetWindow(RoundToReal48(StrToExtended(t.X1)), RoundToReal48(StrToExtended(t.X2)),
                 RoundToReal48(StrToExtended(t.Y1)), RoundToReal48(StrToExtended(t.Y2)), 500, 500);
  return {view.MapX(u), view.MapY(v)};
}

// At most four significant digits beyond the leading zeros, no exponent.
bool Typable(const std::string& text) {
  static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
  if (!std::regex_match(text, number)) return false;
  const std::size_t first = text.find_first_of("123456789");
  std::string digits;
  for (char c : text.substr(first == std::string::npos ? 0 : first))
    if (c >= '0' && c <= '9') digits += c;
  digits.erase(digits.find_last_not_of('0') + 1);
  return digits.size() <= 6;
}

void ExpectTypedWindow(const TPanelTexts& t, const TFitSize& size) {
  EXPECT_TRUE(Typable(t.X1)) << t.X1;
  EXPECT_TRUE(Typable(t.X2)) << t.X2;
  EXPECT_TRUE(Typable(t.Y1)) << t.Y1;
  TDraw3D scratch;
  EXPECT_EQ(t.Y2, SetY2(t.X1, t.X2, t.Y1, size.ClientWidth, size.ClientHeight, scratch));
}

TEST(ZoomView, ThePointUnderTheCursorStaysThere) {
  const TFitSize size;
  struct TCase {
    int X, Y, Steps;
  };
  for (const TCase c : {TCase{100, 400, 3}, TCase{450, 20, -2}, TCase{250, 250, 1}, TCase{0, 499, 5}}) {
    SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y) + " x" + std::to_string(c.Steps));
    TPanelTexts t;
    const double u = -3.5 + c.X * 6.5 / 500, v = 2.5 - c.Y * 6.5 / 500;
    t = ZoomView(t, c.X, c.Y, c.Steps, size);
    ExpectTypedWindow(t, size);
    const TPixel at = Where(t, u, v);
    EXPECT_LE(std::abs(at.X - c.X), 1);
    // Y2's two decimals may move the top edge by half a hundredth.
    EXPECT_LE(std::abs(at.Y - c.Y), 2);
    const double width = std::stod(t.X2) - std::stod(t.X1);
    EXPECT_NEAR(width, 6.5 * std::pow(0.8, c.Steps), 6.5 * std::pow(0.8, c.Steps) * 1e-3);
  }
}

TEST(ZoomView, StopsWhereTheDerivedTopCouldNoLongerFollow) {
  const TFitSize size;
  TPanelTexts t;
  for (int i = 0; i < 200; ++i) t = ZoomView(t, 250, 250, 1, size);
  const TPanelTexts before = t;
  EXPECT_EQ(ZoomView(t, 250, 250, 1, size).X1, before.X1);
  EXPECT_GT(StrToExtended(t.Y2) - StrToExtended(t.Y1), 0.2L);
  ExpectTypedWindow(t, size);
}

TEST(PanView, TheDraggedPointFollowsTheHand) {
  const TFitSize size;
  const TPanelTexts from;
  struct TCase {
    int DeltaX, DeltaY;
  };
  for (const TCase c : {TCase{50, -20}, TCase{-120, 300}, TCase{1, 0}}) {
    SCOPED_TRACE(std::to_string(c.DeltaX) + "," + std::to_string(c.DeltaY));
    const TPanelTexts t = PanView(from, c.DeltaX, c.DeltaY, size);
    ExpectTypedWindow(t, size);
    const double u = -3.5 + 100 * 6.5 / 500, v = 2.5 - 100 * 6.5 / 500;
    EXPECT_EQ(Where(t, u, v), (TPixel{100 + c.DeltaX, 100 + c.DeltaY}));
  }
}

}  // namespace
}  // namespace tessvane
