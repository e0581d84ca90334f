/*
 * Checks TDraw3D, which projects 3D triangles onto its Image and draws them flat or shaded. The
 * fixture views a 16 x 12 window so that each vertex maps to a known pixel, and results are
 * compared byte for byte with what TRaster draws from those pixels directly. Further tests cover
 * triangles dropped for a vertex off the picture, floating point faults that stop a triangle
 * before anything is drawn, the triangle observer, magnified pictures and a central view of a 500
 * x 500 picture.
 */
#include "engine/draw3d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/fp_error.h"
#include "test_support.h"

namespace tessvane {
namespace {

constexpr TColorRGB kRed{200, 0, 0}, kBlue{0, 0, 200}, kGreen{0, 200, 0}, kBackground{255, 255, 230};

// Copies Stride * Height bytes, padding included, so a comparison also catches bytes written
// outside the pixels.
std::vector<uint8_t> Bytes(const TBitmap24& bitmap) {
  const uint8_t* bits = bitmap.Bits();
  return {bits, bits + bitmap.Stride() * bitmap.Height()};
}

using testing_support::FaultText;

// A 16 x 12 picture seen straight down the z axis: (x, y, z) lands on column x, row 12 - y.
class ProjectedTriangle : public testing::Test {
 protected:
  // Only the two diagonal entries of ProjMatrix are set; with the window 0 .. 16 by 0 .. 12 on a
  // 16 x 12 picture, P1 at x = 2, y = 10 lands on column 2, row 12 - 10 = 2.
  static void Prepare(TDraw3D& d) {
    d.SetImage(16, 12);
    d.SetMemoryImage(16, 12);
    d.ClearImage(kBackground);
    d.SetWindow(0, 16, 0, 12);
    d.ProjMatrix[0][0] = 1;
    d.ProjMatrix[1][1] = 1;
  }
  void SetUp() override { Prepare(draw3d); }

  TDraw3D draw3d;
  // Pixels (2, 2), (9, 2), (2, 8); z plays no part in this view.
  const TPoint3D P1{2, 10, 5}, P2{9, 10, -3}, P3{2, 4, 1};
};

TEST_F(ProjectedTriangle, ParallelModesFillTheProjectedVertices) {
  TRaster expected;
  expected.SetImage(16, 12);
  expected.SetMemoryImage(16, 12);
  expected.ClearImage(kBackground);
  expected.FillTriangle({2, 2}, {9, 2}, {2, 8}, kRed);
  // Prepare resets the pictures for each mode, so mode 1 is compared on a fresh picture and not on
  // top of mode 0's triangle.
  for (uint8_t mode : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Prepare(draw3d);
    draw3d.ProjMode = mode;
    draw3d.DrawTriangle3D(P1, P2, P3, kRed);
    EXPECT_EQ(Bytes(draw3d.Image), Bytes(expected.Image));
  }
  // P2's and P3's pixels are filled, while (9, 8), across the long edge from P1, keeps the
  // background.
  EXPECT_EQ(draw3d.GetImagePixel({9, 2}), kRed);
  EXPECT_EQ(draw3d.GetImagePixel({2, 8}), kRed);
  EXPECT_EQ(draw3d.GetImagePixel({9, 8}), kBackground);
}

// Each vertex pixel holds exactly its own colour, and the shaded fill leaves MemoryImage as white
// as a newly sized one.
TEST_F(ProjectedTriangle, ShadedKeepsEachColourWithItsVertex) {
  draw3d.DrawShadedTriangle3D(P1, P2, P3, kRed, kBlue, kGreen);
  EXPECT_EQ(draw3d.GetImagePixel({2, 2}), kRed);
  EXPECT_EQ(draw3d.GetImagePixel({9, 2}), kBlue);
  EXPECT_EQ(draw3d.GetImagePixel({2, 8}), kGreen);
  TRaster white;
  white.SetMemoryImage(16, 12);
  EXPECT_EQ(Bytes(draw3d.MemoryImage), Bytes(white.MemoryImage));
}

// With all three colours equal the shaded fill matches the flat one byte for byte.
TEST_F(ProjectedTriangle, ShadedInOneColourPaintsWhatFlatPaints) {
  TDraw3D flat;
  Prepare(flat);
  flat.DrawTriangle3D(P1, P2, P3, kBlue);
  draw3d.DrawShadedTriangle3D(P1, P2, P3, kBlue, kBlue, kBlue);
  EXPECT_EQ(Bytes(draw3d.Image), Bytes(flat.Image));
}

TEST_F(ProjectedTriangle, VertexOffThePictureDropsTheTriangle) {
  const std::vector<uint8_t> image = Bytes(draw3d.Image), memory = Bytes(draw3d.MemoryImage);
  draw3d.DrawTriangle3D(P1, {16, 10, 0}, P3, kRed);                      // column 16, one past the last
  draw3d.DrawShadedTriangle3D(P1, P2, {2, 13, 0}, kRed, kBlue, kGreen);  // row -1
  // Neither dropped triangle wrote anything to Image or MemoryImage.
  EXPECT_EQ(Bytes(draw3d.Image), image);
  EXPECT_EQ(Bytes(draw3d.MemoryImage), memory);
}

TEST_F(ProjectedTriangle, FaultsComeStageByStageAndDrawNothing) {
  draw3d.DrawTriangle3D(P1, P2, P3, kGreen);  // an earlier triangle
  const std::vector<uint8_t> image = Bytes(draw3d.Image), memory = Bytes(draw3d.MemoryImage);
  const TPoint3D unmappable{1e12, 0, 0};  // fits no 32-bit column

  // Every vertex is projected before any is mapped: the third vertex's zero
  // divisor speaks before the first vertex's column.
  draw3d.ProjMode = kProjCentral;
  draw3d.Plane = {0, 0, 1};
  draw3d.Center = {0, 0, 5};
  // inEyePlane has the same z as Center, and with Plane along z its central projection divides by
  // zero.
  const TPoint3D inEyePlane{1, 1, 5};
  EXPECT_EQ(FaultText([&] { draw3d.DrawTriangle3D(unmappable, P2, inEyePlane, kRed); }),
            "Floating point division by zero");
  EXPECT_EQ(FaultText([&] { draw3d.DrawShadedTriangle3D(unmappable, P2, inEyePlane, kRed, kBlue, kGreen); }),
            "Floating point division by zero");

  // Every vertex is reduced to the plane before any is mapped.
  draw3d.ProjMode = kProjParallel;
  // The infinite vertex overflows while it is reduced, before unmappable's column is formed, so
  // overflow is reported rather than an invalid operation.
  const TPoint3D infinite{std::numeric_limits<double>::infinity(), 0, 0};
  EXPECT_EQ(FaultText([&] { draw3d.DrawTriangle3D(unmappable, infinite, P3, kRed); }),
            "Floating point overflow");

  // With every other vertex in range, unmappable alone yields an invalid operation once its column
  // is formed.
  EXPECT_EQ(FaultText([&] { draw3d.DrawShadedTriangle3D(P1, P2, unmappable, kRed, kBlue, kGreen); }),
            "Invalid floating point operation");
  // No faulting call changed either picture from what the earlier triangle left.
  EXPECT_EQ(Bytes(draw3d.Image), image);
  EXPECT_EQ(Bytes(draw3d.MemoryImage), memory);
}

// Keeps what an observer is told, as text, so a failure shows the sequence.
struct TTriangleLog : TTriangleObserver {
  // Only the red channel of the clear colour is recorded, which is enough to tell the clears here
  // apart.
  void Cleared(TColorRGB c) override { events.push_back("clear " + std::to_string(c.r)); }
  void Triangle(const TDrawnTriangle& t) override {
    triangles.push_back(t);
    // Dropped triangles are still reported, with Drawn false.
    events.push_back(std::string(t.Shaded ? "shaded" : "flat") + (t.Drawn ? "" : " dropped"));
  }
  std::vector<std::string> events;
  std::vector<TDrawnTriangle> triangles;
};

TEST_F(ProjectedTriangle, ObserverHearsEveryTriangleInOrderAndThePictureStaysTheSame) {
  TDraw3D plain;
  Prepare(plain);
  TTriangleLog log;
  draw3d.Observer = &log;
  // Pixel positions (2.25, 2.5), (9.75, 2), (2, 8.5): the observer gets them unrounded.
  const TPoint3D A{2.25, 9.5, 0}, B{9.75, 10, 0}, C{2, 3.5, 0};
  const TPoint3D offRight{16, 10, 0}, offTop{2, 13, 0};
  // Both get the same calls; plain has no observer, so equal pictures show that observing changes
  // nothing drawn.
  for (TDraw3D* d : {&draw3d, &plain}) {
    d->ClearImage(kBackground);
    d->DrawTriangle3D(A, B, C, kRed);
    d->DrawShadedTriangle3D(C, B, A, kRed, kBlue, kGreen);
    d->DrawTriangle3D(A, offRight, C, kBlue);
    d->DrawShadedTriangle3D(A, B, offTop, kRed, kBlue, kGreen);
  }
  EXPECT_EQ(Bytes(draw3d.Image), Bytes(plain.Image));
  EXPECT_EQ(log.events,
            (std::vector<std::string>{"clear 255", "flat", "shaded", "flat dropped", "shaded dropped"}));
  ASSERT_EQ(log.triangles.size(), 4u);
  // The shaded call passes C, B, A, so C's pixel (2, 8.5) comes first, unrounded, with the first
  // colour.
  const TDrawnTriangle& shaded = log.triangles[1];
  EXPECT_EQ(shaded.X[0], 2);
  EXPECT_EQ(shaded.Y[0], 8.5);
  EXPECT_EQ(shaded.X[1], 9.75);
  EXPECT_EQ(shaded.Y[1], 2);
  EXPECT_EQ(shaded.X[2], 2.25);
  EXPECT_EQ(shaded.Y[2], 2.5);
  EXPECT_EQ(shaded.Color[0], kRed);
  EXPECT_EQ(shaded.Color[1], kBlue);
  EXPECT_EQ(shaded.Color[2], kGreen);
  // A flat triangle reports its one colour at every vertex, here at the third.
  EXPECT_EQ(log.triangles[0].Color[2], kRed);
  // The dropped triangle still reports offRight's unclipped column, 16.
  EXPECT_EQ(log.triangles[2].X[1], 16);
}

TEST_F(ProjectedTriangle, ObserverHearsNothingOfATriangleThatFaults) {
  TTriangleLog log;
  draw3d.Observer = &log;
  const TPoint3D unmappable{1e12, 0, 0};
  EXPECT_EQ(FaultText([&] { draw3d.DrawTriangle3D(P1, unmappable, P3, kRed); }),
            "Invalid floating point operation");
  EXPECT_EQ(FaultText([&] { draw3d.DrawShadedTriangle3D(P1, P2, unmappable, kRed, kBlue, kGreen); }),
            "Invalid floating point operation");
  // Both calls fault, so neither triangle is reported at all.
  EXPECT_TRUE(log.events.empty());
}

// A picture Magnification times as large keeps the framing: the window's
// corner u = X1, v = Y2 lands on the centre of the first block of pixels.
TEST(Magnification, CentresEachPixelsBlockWhereThePixelWas) {
  struct TCase {
    int32_t magnification;
    double left, right, top, bottom;  // PixelX(0), PixelX(16), PixelY(12), PixelY(0)
  };
  // For magnification m, u lands on m * u + (m - 1) / 2: with m = 2, u = 0 gives 0.5, the middle
  // of pixels 0 and 1, and u = 16 gives 32.5.
  const TCase cases[] = {{1, 0, 16, 0, 12}, {2, 0.5, 32.5, 0.5, 24.5}, {4, 1.5, 65.5, 1.5, 49.5}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.magnification);
    TDraw3D d;
    d.SetImage(16 * c.magnification, 12 * c.magnification);
    d.Magnification = c.magnification;
    d.SetWindow(0, 16, 0, 12);
    EXPECT_EQ(d.PixelX(0), c.left);
    EXPECT_EQ(d.PixelX(16), c.right);
    EXPECT_EQ(d.PixelY(12), c.top);
    EXPECT_EQ(d.PixelY(0), c.bottom);
  }
}

TEST(ProjectedTriangleDefaultView, CentralProjectionReachesTheKnownPixels) {
  TDraw3D draw3d;
  draw3d.SetImage(500, 500);
  draw3d.SetMemoryImage(500, 500);
  draw3d.ClearImage(kBackground);
  draw3d.SetWindow(-3.5, 3, -4, 2.5);
  draw3d.SetView(20, 30, 7, draw3d.Center);
  // (2, 2, 0) lands on (404, 337), (-2, -2, 0) on (199, 117), the origin on the edge between at (269, 192).
  draw3d.DrawTriangle3D({2, 2, 0}, {-2, -2, 0}, {2, -2, 0}, kRed);
  EXPECT_EQ(draw3d.GetImagePixel({404, 337}), kRed);
  EXPECT_EQ(draw3d.GetImagePixel({199, 117}), kRed);
  EXPECT_EQ(draw3d.GetImagePixel({269, 192}), kRed);
  // (404, 338) is one row below the pixel of (2, 2, 0) and (198, 117) one column left of that of
  // (-2, -2, 0); both lie outside the triangle.
  EXPECT_EQ(draw3d.GetImagePixel({404, 338}), kBackground);
  EXPECT_EQ(draw3d.GetImagePixel({198, 117}), kBackground);
}

}  // namespace
}  // namespace tessvane
