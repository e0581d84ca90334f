/*
 * Tests TView. SetView turns two angles in degrees and an eye distance into Center, Plane and
 * ProjMatrix, and SetWindow turns a plane window and a pixel size into ScaleX, ScaleY, OffsetX and
 * OffsetY. A point passes through ProjectByMode, chosen by ProjMode, then Project2D to plane
 * coordinates, then MapX and MapY to pixels, and ProjectToScreen runs that chain in one call.
 * Expected rows come from the closed-form orthographic view. Faults are read as FloatingPointError
 * texts through FaultText, which also shows what SetView had already written when it stopped.
 */
#include "engine/view.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/fp_error.h"
#include "test_support.h"

namespace tessvane {
namespace {

// Degrees to radians, because SetView and DirVector take their angles in degrees.
constexpr double kDeg = std::numbers::pi / 180;

// Runs f and returns the text of the FloatingPointError it raises ("" if none).
using testing_support::FaultText;

// Trigonometric results are compared within tol, not exactly.
void ExpectPoint(TPoint3D p, TPoint3D expected, double tol) {
  EXPECT_NEAR(p.x, expected.x, tol);
  EXPECT_NEAR(p.y, expected.y, tol);
  EXPECT_NEAR(p.z, expected.z, tol);
}

// The u and v columns of ProjMatrix's x, y and z rows, that is, where each world axis lands in the
// picture plane. The third column is never checked.
struct TRows {
  double xu, xv, yu, yv, zu, zv;
};

void ExpectRows(const TView& view, TRows expected, double tol) {
  EXPECT_NEAR(view.ProjMatrix[0][0], expected.xu, tol);
  EXPECT_NEAR(view.ProjMatrix[0][1], expected.xv, tol);
  EXPECT_NEAR(view.ProjMatrix[1][0], expected.yu, tol);
  EXPECT_NEAR(view.ProjMatrix[1][1], expected.yv, tol);
  EXPECT_NEAR(view.ProjMatrix[2][0], expected.zu, tol);
  EXPECT_NEAR(view.ProjMatrix[2][1], expected.zv, tol);
}

// The orthographic view along (cos a cos b, sin a cos b, sin b).
TRows ClosedFormRows(double alfa, double beta) {
  const double a = alfa * kDeg, b = beta * kDeg;
  // The picture-plane axes are u = (-sin a, cos a, 0) and v = (-cos a sin b, -sin a sin b, cos b),
  // both perpendicular to the view direction. At 20 and 30 degrees this gives xu = -0.34202 and xv
  // = -0.93969 * 0.5 = -0.46985, as DefaultView expects.
  return {-std::sin(a), -std::cos(a) * std::sin(b), std::cos(a), -std::sin(a) * std::sin(b), 0, std::cos(b)};
}

// Unit vector toward the eye. Plane should equal it, and Center should be it times the distance.
TPoint3D ViewDirection(double alfa, double beta) {
  const double a = alfa * kDeg, b = beta * kDeg;
  return {std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)};
}

TEST(ViewTransform, DefaultView) {
  TView view;
  // ProjMode starts at 0, and SetView leaves it at 2; that is the mode the Projection fixture
  // projects through.
  EXPECT_EQ(view.ProjMode, 0);
  view.SetView(20, 30, 7, view.Center);
  EXPECT_EQ(view.ProjMode, 2);
  // Center is 7 times the direction: 7 * cos 20 * cos 30 = 7 * 0.93969 * 0.86603 = 5.69658, and z
  // = 7 * sin 30 = 3.5.
  ExpectPoint(view.Center, {5.69658, 2.07339, 3.5}, 5e-6);
  ExpectPoint(view.Plane, {0.81380, 0.29620, 0.5}, 5e-6);
  ExpectRows(view, {-0.34202, -0.46985, 0.93969, -0.17101, 0, 0.86603}, 5e-6);
}

TEST(ViewTransform, Quadrants) {
  // The rows follow the reduced construction; Centre and Plane always follow the angle as given.
  struct Case {
    double alfa, beta;
    TRows rows;
  } cases[] = {
      {150, 30, {-0.5, 0.43301, -0.86603, -0.25, 0, 0.86603}},
      {200, 30, {0.34202, 0.46985, -0.93969, 0.17101, 0, 0.86603}},
      {300, 30, {0.86603, -0.25, 0.5, 0.43301, 0, 0.86603}},
      {180, 30, {0, 0.5, -1, 0, 0, 0.86603}},
      {360, 30, {0, -0.5, 1, 0, 0, 0.86603}},
      {20, -30, {-0.34202, -0.46985, 0.93969, -0.17101, 0, 0.86603}},  // rows of +30
      {-20, 30, {-0.34202, -0.46985, 0.93969, -0.17101, 0, 0.86603}},  // rows of 20
      {400, 30, {0.64279, -0.38302, 0.76604, 0.32139, 0, 0.86603}},    // rows of 320
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Alfa " << c.alfa << " Beta " << c.beta);
    TView view;
    view.SetView(c.alfa, c.beta, 7, view.Center);
    // At multiples of 90 a square root of a rounding residue may show in the 8th place.
    ExpectRows(view, c.rows, 5e-6);
    const TPoint3D dir = ViewDirection(c.alfa, c.beta);
    // Plane and Center must match the unreduced direction to 1e-15 and 1e-14, far tighter than the
    // 5e-6 allowed for the rows.
    ExpectPoint(view.Plane, dir, 1e-15);
    ExpectPoint(view.Center, {7 * dir.x, 7 * dir.y, 7 * dir.z}, 1e-14);
  }
}

TEST(ViewTransform, RowsAreTheOrthographicViewForUsualAngles) {
  // Alfa runs 3, 14, ..., 355, never landing on a multiple of 90, and beta reaches past 90. Across
  // all 198 pairs the rows must match the closed form to 1e-12.
  for (double alfa = 3; alfa <= 360; alfa += 11) {
    for (double beta : {5.0, 30.0, 60.0, 89.0, 120.0, 175.0}) {
      SCOPED_TRACE(testing::Message() << "Alfa " << alfa << " Beta " << beta);
      TView view;
      view.SetView(alfa, beta, 3, view.Center);
      ExpectRows(view, ClosedFormRows(alfa, beta), 1e-12);
    }
  }
}

TEST(ViewTransform, NegativeResidueUnderSquareRootCountsAsZero) {
  // At 180/15 the cosine between the y and z images squares to a hair above 1;
  // its sine is taken as 0 and turns into the x row's u.
  TView view;
  view.SetView(180, 15, 7, view.Center);
  // Compared exactly, while the closed form gives -sin 180, about 1.2e-16, which the 1e-12 check
  // below still accepts.
  EXPECT_EQ(view.ProjMatrix[0][0], 0.0);
  ExpectRows(view, ClosedFormRows(180, 15), 1e-12);
}

TEST(ViewTransform, ZeroAngleDividesByZeroAfterCentreAndPlane) {
  // Each pair has a zero angle, alone or together with the other.
  for (const auto& [alfa, beta] : {std::pair{0.0, 30.0}, std::pair{20.0, 0.0}, std::pair{0.0, 0.0}}) {
    SCOPED_TRACE(testing::Message() << "Alfa " << alfa << " Beta " << beta);
    TView view;
    view.SetView(150, 40, 5, view.Center);  // the previous run's view
    // Copied so the rows can be compared after the fault.
    const TView before = view;
    EXPECT_EQ(FaultText([&] { view.SetView(alfa, beta, 7, view.Center); }),
              "Floating point division by zero");
    // ProjMode stays 2, and Center and Plane take the new angles, so SetView writes them before
    // the division that faults. The rows keep the previous view's values.
    EXPECT_EQ(view.ProjMode, 2);
    const TPoint3D dir = ViewDirection(alfa, beta);
    ExpectPoint(view.Center, {7 * dir.x, 7 * dir.y, 7 * dir.z}, 1e-14);
    ExpectPoint(view.Plane, dir, 1e-15);
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(view.ProjMatrix[row][0], before.ProjMatrix[row][0]);
      EXPECT_EQ(view.ProjMatrix[row][1], before.ProjMatrix[row][1]);
    }
  }
}

// An angle so small that an axis intercept, about 1 / angle, squares beyond the
// double range inside a length: the overflow the hardware traps, never a
// cosine of 0 or NaN. The cut-off lies where the intercept passes 2^512.
TEST(ViewTransform, TinyAngleOverflowsInTheTraceLengths) {
  const struct {
    double alfa, beta;
    const char* fault;
  } cases[] = {
      {1e-300, 30, "Floating point overflow"}, {20, 1e-300, "Floating point overflow"},
      {4.9e-153, 30, "Floating point overflow"}, {5.0e-153, 30, ""},
      {20, 4.2e-153, "Floating point overflow"}, {20, 4.3e-153, ""},
  };
  // Each angle has a pair of cases, one on either side of its cut-off. An empty fault text means
  // SetView finished without a trap.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Alfa " << c.alfa << " Beta " << c.beta);
    TView view;
    EXPECT_EQ(FaultText([&] { view.SetView(c.alfa, c.beta, 7, view.Center); }), c.fault);
  }
}

TEST(ViewTransform, DirVector) {
  struct Case {
    double alfa, beta;
    TPoint3D expected;
  } cases[] = {
      {60, 30, {0.43301, 0.75, 0.5}},      {0, 0, {1, 0, 0}},  {90, 0, {0, 1, 0}},
      {180, -45, {-0.70711, 0, -0.70711}}, {0, 90, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.alfa << ", " << c.beta);
    // At 60 and 30 degrees: cos 60 * cos 30 = 0.43301, sin 60 * cos 30 = 0.75 and sin 30 = 0.5.
    ExpectPoint(DirVector(c.alfa, c.beta), c.expected, 5e-6);
  }
}

class ScreenMapping : public testing::Test {
 protected:
  // u runs from -3.5 to 3 and v from -4 to 2.5, a 6.5 by 6.5 window on 500 by 500 pixels.
  void SetUp() override { view.SetWindow(-3.5, 3, -4, 2.5, 500, 500); }
  TView view;
};

TEST_F(ScreenMapping, DefaultWindow) {
  // The scale is 500 / 6.5 = 76.92308. OffsetX = 3.5 * 76.92308 = 269.23077 puts u = -3.5 at
  // column 0, and OffsetY = 2.5 * 76.92308 = 192.30769 puts v = 2.5 at row 0, with rows growing as
  // v falls.
  EXPECT_NEAR(view.ScaleX, 76.92308, 5e-6);
  EXPECT_NEAR(view.ScaleY, 76.92308, 5e-6);
  EXPECT_NEAR(view.OffsetX, 269.23077, 5e-6);
  EXPECT_NEAR(view.OffsetY, 192.30769, 5e-6);
  struct Case {
    double u, v;
    int32_t column, row;
  } cases[] = {{0, 0, 269, 192}, {-3.5, 2.5, 0, 0}, {3, -4, 500, 500}, {1, -1, 346, 269}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.u << ", " << c.v);
    EXPECT_EQ(view.MapX(c.u), c.column);
    EXPECT_EQ(view.MapY(c.v), c.row);
  }
}

TEST_F(ScreenMapping, HalvesGoToTheEvenNeighbour) {
  view.SetWindow(0, 500, -500, 0, 500, 500);  // column = u, row = -v
  struct Case {
    double value;
    int32_t expected;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999999999999996, 2}, {-3.5, -4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(view.MapX(c.value), c.expected);
    EXPECT_EQ(view.MapY(-c.value), c.expected);
  }
}

TEST_F(ScreenMapping, ValueBeyond32BitsIsInvalid) {
  view.SetWindow(0, 500, -500, 0, 500, 500);
  // 2147483647 is the largest int32 and maps exactly.
  EXPECT_EQ(view.MapX(2147483647.0), 2147483647);
  EXPECT_EQ(view.MapX(-2147483648.5), -2147483647 - 1);  // the tie goes to the even end, inside
  // Values past the int32 range, and NaN, must raise the invalid-operation fault instead of giving
  // any column.
  for (double u : {2147483647.5, -2147483649.0, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(u);
    EXPECT_EQ(FaultText([&] { view.MapX(u); }), "Invalid floating point operation");
    EXPECT_EQ(FaultText([&] { view.MapY(-u); }), "Invalid floating point operation");
  }
}

TEST_F(ScreenMapping, EmptyWindowDividesByZero) {
  // X1 equal to X2, or Y1 equal to Y2, makes a window of width or height 0, which SetWindow
  // reports as a division by zero.
  EXPECT_EQ(FaultText([&] { view.SetWindow(2, 2, -4, 2.5, 500, 500); }), "Floating point division by zero");
  EXPECT_EQ(FaultText([&] { view.SetWindow(-3.5, 3, 1, 1, 500, 500); }), "Floating point division by zero");
}

class Projection : public testing::Test {
 protected:
  void SetUp() override {
    // Same window as ScreenMapping, then the default view at 20, 30 and distance 7, which leaves
    // ProjMode at 2.
    view.SetWindow(-3.5, 3, -4, 2.5, 500, 500);
    view.SetView(20, 30, 7, view.Center);
  }
  TView view;
};

TEST_F(Projection, DefaultViewToPixels) {
  struct Case {
    TPoint3D p;
    TPlanePoint plane;
    int32_t column, row;
  } cases[] = {
      {{2, 2, 0}, {1.75050, -1.87698}, 404, 337},
      {{-2, -2, 0}, {-0.90753, 0.97310}, 199, 117},
      {{0, 0, 0}, {0, 0}, 269, 192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y << ", " << c.p.z);
    const TPlanePoint q = view.Project2D(view.ProjectByMode(c.p));
    EXPECT_NEAR(q.u, c.plane.u, 5e-6);
    EXPECT_NEAR(q.v, c.plane.v, 5e-6);
    // For (2, 2, 0), the column is 269.23 + 1.75050 * 76.923 = 403.88, which rounds to 404, and
    // the row is 192.31 + 1.87698 * 76.923 = 336.69, which rounds to 337.
    const TScreenPoint s = view.ProjectToScreen(c.p);
    EXPECT_EQ(s.x, c.column);
    EXPECT_EQ(s.y, c.row);
  }
}

TEST_F(Projection, HalfwayToTheEyeDoublesTheFoot) {
  // The point lies D/2 along the view direction, off the axis by a vector in the picture plane.
  const TPoint3D inPlane{-std::sin(20 * kDeg), std::cos(20 * kDeg), 0};
  const TPoint3D p{3.5 * view.Plane.x + inPlane.x, 3.5 * view.Plane.y + inPlane.y, 3.5 * view.Plane.z};
  // The eye sits at 7 * Plane, 3.5 beyond the point, so the foot in the plane through the origin
  // lies twice as far off the axis: 7 / 3.5 = 2.
  ExpectPoint(view.CentralProject(p), {2 * inPlane.x, 2 * inPlane.y, 0}, 1e-14);
  // The origin maps to itself exactly, with tolerance 0.
  ExpectPoint(view.CentralProject({0, 0, 0}), {0, 0, 0}, 0);
}

TEST_F(Projection, ParallelModesLeaveThePoint) {
  const TPoint3D p{1.25, -2, 0.5};
  // ProjMode is written directly, without SetView.
  for (uint8_t mode : {0, 1}) {
    view.ProjMode = mode;
    const TPoint3D q = view.ProjectByMode(p);
    EXPECT_EQ(q.x, p.x);
    EXPECT_EQ(q.y, p.y);
    EXPECT_EQ(q.z, p.z);
  }
  // Runs in mode 1, the last one set. ProjectToScreen must agree with Project2D followed by MapX
  // and MapY.
  const TPlanePoint q = view.Project2D(p);
  const TScreenPoint s = view.ProjectToScreen(p);
  EXPECT_EQ(s.x, view.MapX(q.u));
  EXPECT_EQ(s.y, view.MapY(q.v));
}

TEST_F(Projection, SphereModeSendsTheEyeRayToOneUnitTowardTheEye) {
  view.ProjMode = kProjSphere;
  // Points on the eye axis behind the origin, at it, and between it and the eye at 7 must all land
  // on Plane, one unit along the axis, and so at (0, 0) in plane coordinates.
  for (double along : {-4.0, 0.0, 0.25, 3.0, 6.5}) {
    SCOPED_TRACE(along);
    const TPoint3D p{along * view.Plane.x, along * view.Plane.y, along * view.Plane.z};
    const TPoint3D q = view.ProjectByMode(p);
    ExpectPoint(q, view.Plane, 1e-14);
    const TPlanePoint w = view.Project2D(q);
    EXPECT_NEAR(w.u, 0, 1e-14);
    EXPECT_NEAR(w.v, 0, 1e-14);
  }
}

TEST(ProjectionFaults, DivisorsThatMeetZero) {
  TView view;
  // Eye at (0, 0, 5) looking along the z axis, set by hand without SetView.
  view.Plane = {0, 0, 1};
  view.Center = {0, 0, 5};
  // A point level with the eye faults in CentralProject, and the eye itself faults in
  // SphereProject, both as a division by zero.
  EXPECT_EQ(FaultText([&] { view.CentralProject({1, 2, 5}); }), "Floating point division by zero");
  EXPECT_EQ(FaultText([&] { view.SphereProject({0, 0, 5}); }), "Floating point division by zero");
  view.Center = {0, 0, 1};  // radius 0 at the eye: 0 / 0
  EXPECT_EQ(FaultText([&] { view.SphereProject({0, 0, 1}); }), "Invalid floating point operation");
  view.Center = {0, 0, 0};  // eye at the origin, point in the picture plane: 0 / 0
  EXPECT_EQ(FaultText([&] { view.CentralProject({1, 2, 0}); }), "Invalid floating point operation");
}

TEST(ProjectionFaults, EyeAtTheOriginSendsEverythingThere) {
  TView view;
  // Distance 0 puts Center at the origin, and every point then lands exactly on the origin.
  view.SetView(20, 30, 0, view.Center);
  for (TPoint3D p : {TPoint3D{1, 2, 3}, TPoint3D{-4, 0.5, -1}}) {
    ExpectPoint(view.CentralProject(p), {0, 0, 0}, 0);
  }
}

}  // namespace
}  // namespace tessvane
