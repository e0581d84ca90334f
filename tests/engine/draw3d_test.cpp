#include "engine/draw3d.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/fp_error.h"
#include "test_support.h"

namespace tessvane {
namespace {

constexpr TColorRGB kRed{200, 0, 0}, kBlue{0, 0, 200}, kGreen{0, 200, 0}, kBackground{255, 255, 230};

std::vector<uint8_t> Bytes(const TBitmap24& bitmap) {
  const uint8_t* bits = bitmap.Bits();
  return {bits, bits + bitmap.Stride() * bitmap.Height()};
}

using testing_support::FaultText;

// A 16 x 12 picture seen straight down the z axis: (x, y, z) lands on column x, row 12 - y.
class ProjectedTriangle : public testing::Test {
 protected:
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
  for (uint8_t mode : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Prepare(draw3d);
    draw3d.ProjMode = mode;
    draw3d.DrawTriangle3D(P1, P2, P3, kRed);
    EXPECT_EQ(Bytes(draw3d.Image), Bytes(expected.Image));
  }
  EXPECT_EQ(draw3d.GetImagePixel({9, 2}), kRed);
  EXPECT_EQ(draw3d.GetImagePixel({2, 8}), kRed);
  EXPECT_EQ(draw3d.GetImagePixel({9, 8}), kBackground);
}

TEST_F(ProjectedTriangle, ShadedKeepsEachColourWithItsVertex) {
  draw3d.DrawShadedTriangle3D(P1, P2, P3, kRed, kBlue, kGreen);
  EXPECT_EQ(draw3d.GetImagePixel({2, 2}), kRed);
  EXPECT_EQ(draw3d.GetImagePixel({9, 2}), kBlue);
  EXPECT_EQ(draw3d.GetImagePixel({2, 8}), kGreen);
  TRaster white;
  white.SetMemoryImage(16, 12);
  EXPECT_EQ(Bytes(draw3d.MemoryImage), Bytes(white.MemoryImage));
}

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
  const TPoint3D inEyePlane{1, 1, 5};
  EXPECT_EQ(FaultText([&] { draw3d.DrawTriangle3D(unmappable, P2, inEyePlane, kRed); }),
            "Floating point division by zero");
  EXPECT_EQ(FaultText([&] { draw3d.DrawShadedTriangle3D(unmappable, P2, inEyePlane, kRed, kBlue, kGreen); }),
            "Floating point division by zero");

  // Every vertex is reduced to the plane before any is mapped.
  draw3d.ProjMode = kProjParallel;
  const TPoint3D infinite{std::numeric_limits<double>::infinity(), 0, 0};
  EXPECT_EQ(FaultText([&] { draw3d.DrawTriangle3D(unmappable, infinite, P3, kRed); }),
            "Floating point overflow");

  EXPECT_EQ(FaultText([&] { draw3d.DrawShadedTriangle3D(P1, P2, unmappable, kRed, kBlue, kGreen); }),
            "Invalid floating point operation");
  EXPECT_EQ(Bytes(draw3d.Image), image);
  EXPECT_EQ(Bytes(draw3d.MemoryImage), memory);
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
  EXPECT_EQ(draw3d.GetImagePixel({404, 338}), kBackground);
  EXPECT_EQ(draw3d.GetImagePixel({198, 117}), kBackground);
}

}  // namespace
}  // namespace tessvane
