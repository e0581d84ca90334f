/*
 * Checks TRaster's two 24-bit pictures, Image and MemoryImage, and TBitmap24's row access. Each
 * test builds a fresh raster, sizes it with SetImage, SetMemoryImage or SetMemoryImageSize, clears
 * or draws, then reads bytes back through ScanLine or GetImagePixel. Bytes in memory run blue,
 * green, red, while TColorRGB values are compared as red, green, blue triples, so every expected
 * byte triple is the colour reversed. ScanLine throws std::out_of_range for a row the bitmap does
 * not hold, which includes every row of a bitmap given only its size.
 */
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/raster.h"

namespace tessvane {
namespace {

// Packing the channels into an array lets EXPECT_EQ compare a colour with a brace list and print
// all three values when they differ.
std::array<int, 3> Rgb(TColorRGB c) { return {c.r, c.g, c.b}; }

// Every pixel's three bytes, in memory order, are exactly blue, green, red.
::testing::AssertionResult AllBytes(const TBitmap24& bmp, uint8_t b, uint8_t g, uint8_t r) {
  // Only the first 3 * Width bytes of each row are checked, so row padding up to Stride never
  // affects the result; rows come through ScanLine, which throws on a bitmap that has no rows in
  // memory.
  for (int32_t y = 0; y < bmp.Height(); ++y) {
    const uint8_t* row = bmp.ScanLine(y);
    for (int32_t x = 0; x < bmp.Width(); ++x) {
      if (row[3 * x] != b || row[3 * x + 1] != g || row[3 * x + 2] != r)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// 500 pixels of three bytes give a stride of exactly 1500, so at this width a row carries no
// padding; Image starts visible and MemoryImage hidden.
TEST(Bitmap, SetUpGivesWhitePicturesOfTheRequestedSize) {
  TRaster raster;
  raster.SetImage(500, 500);
  raster.SetMemoryImage(500, 500);
  EXPECT_EQ(raster.Image.Width(), 500);
  EXPECT_EQ(raster.Image.Height(), 500);
  EXPECT_EQ(raster.MemoryImage.Width(), 500);
  EXPECT_EQ(raster.MemoryImage.Height(), 500);
  EXPECT_EQ(raster.Image.Stride(), 1500);
  EXPECT_TRUE(raster.ImageVisible);
  EXPECT_FALSE(raster.MemoryImageVisible);
  EXPECT_TRUE(AllBytes(raster.Image, 255, 255, 255));
  EXPECT_TRUE(AllBytes(raster.MemoryImage, 255, 255, 255));
}

// Odd widths exercise the pattern copy on rows that are not a power of two long;
// the row padding beyond the last pixel is left alone.
TEST(Bitmap, ClearImageStoresBlueGreenRedAndReadsBackRedGreenBlue) {
  struct Case {
    int32_t w, h;
  };
  for (Case c : {Case{500, 500}, Case{1, 1}, Case{7, 3}, Case{3, 7}, Case{123, 2}}) {
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
    TRaster raster;
    raster.SetImage(c.w, c.h);
    // {255, 255, 230} is red 255, green 255, blue 230, so each pixel's first byte in memory is
    // 230.
    raster.ClearImage({255, 255, 230});
    EXPECT_TRUE(AllBytes(raster.Image, 230, 255, 255));
    const TScreenPoint corners[] = {{0, 0}, {c.w - 1, 0}, {0, c.h - 1}, {c.w - 1, c.h - 1}};
    for (TScreenPoint p : corners) EXPECT_EQ(Rgb(raster.GetImagePixel(p)), (std::array{255, 255, 230}));
    // Any bytes from 3 * width up to Stride are row padding: SetImage leaves them at 255 and
    // ClearImage must not write them. A width of 7 uses 21 bytes of each row.
    const std::ptrdiff_t used = 3 * c.w;
    for (int32_t y = 0; y < c.h; ++y) {
      for (std::ptrdiff_t i = used; i < raster.Image.Stride(); ++i)
        EXPECT_EQ(raster.Image.ScanLine(y)[i], 255) << "padding of row " << y;
    }
    // A second clear replaces the first colour on every pixel, read back in memory as 30, 20, 10.
    raster.ClearImage({10, 20, 30});
    EXPECT_TRUE(AllBytes(raster.Image, 30, 20, 10));
  }
}

TEST(Bitmap, ClearImageLeavesMemoryImageAlone) {
  TRaster raster;
  raster.SetImage(20, 10);
  raster.SetMemoryImage(20, 10);
  raster.ClearImage({1, 2, 3});
  EXPECT_TRUE(AllBytes(raster.MemoryImage, 255, 255, 255));
}

TEST(Bitmap, GetImagePixelReturnsWhatDrawLineWrote) {
  TRaster raster;
  raster.SetImage(30, 20);
  raster.SetMemoryImage(30, 20);
  // (25, 3) shares a row with the start and a column with the end but lies off the line, so it
  // stays white.
  raster.DrawLine({2, 3}, {25, 17}, {200, 10, 40});
  EXPECT_EQ(Rgb(raster.GetImagePixel({2, 3})), (std::array{200, 10, 40}));
  EXPECT_EQ(Rgb(raster.GetImagePixel({25, 17})), (std::array{200, 10, 40}));
  EXPECT_EQ(Rgb(raster.GetImagePixel({25, 3})), (std::array{255, 255, 255}));
}

TEST(Bitmap, SetImageDiscardsTheOldPicture) {
  TRaster raster;
  raster.SetImage(30, 20);
  raster.ClearImage({0, 0, 0});
  // Resizing to the very same size still whitens the picture, dropping the black from ClearImage.
  raster.SetImage(30, 20);
  EXPECT_TRUE(AllBytes(raster.Image, 255, 255, 255));
}

TEST(Bitmap, SetMemoryImageKeepsContentAndWhitensNewArea) {
  TRaster raster;
  raster.SetMemoryImage(30, 20);
  // The top row and the right column get {1, 2, 3}, so byte 0 of each of their pixels holds 3 and
  // byte 2 holds 1.
  raster.DrawMemoryLine({0, 0}, {29, 0}, {1, 2, 3});
  raster.DrawMemoryLine({29, 0}, {29, 19}, {1, 2, 3});
  // Unlike SetImage, a same-size SetMemoryImage keeps what was drawn.
  raster.SetMemoryImage(30, 20);
  EXPECT_EQ(raster.MemoryImage.ScanLine(0)[0], 3);
  EXPECT_EQ(raster.MemoryImage.ScanLine(19)[3 * 29 + 2], 1);

  // Growing to 40 x 25 keeps the old 30 x 20 area in place: column 29 of row 0 keeps its 3, column
  // 30 comes out white, and row 22, one of the new rows, is white even under the old right column.
  raster.SetMemoryImage(40, 25);
  EXPECT_EQ(raster.MemoryImage.ScanLine(0)[3 * 29], 3);
  EXPECT_EQ(raster.MemoryImage.ScanLine(0)[3 * 30], 255);
  EXPECT_EQ(raster.MemoryImage.ScanLine(22)[3 * 29], 255);
  EXPECT_FALSE(raster.MemoryImageVisible);
}

TEST(Bitmap, RowOutsideThePictureThrows) {
  TBitmap24 bmp;
  bmp.Reset(4, 3);
  // Rows -1 and 3 lie just outside a 3-row bitmap; row 2, the last one, must not throw.
  for (int32_t y : {-1, 3}) {
    SCOPED_TRACE(y);
    try {
      bmp.ScanLine(y);
      ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
      EXPECT_EQ(std::string(e.what()), "Scan line index out of range");
    }
  }
  EXPECT_NO_THROW(bmp.ScanLine(2));
}

// The headless renderer gives MemoryImage its size alone: the shaded fill reads
// only its bounds, so the picture is the same, and no row of it can be reached.
TEST(Bitmap, MemoryImageOfSizeOnlyBoundsTheShadedFillAlike) {
  // full holds real MemoryImage pixels, sized only the size; both then get the same two triangles.
  TRaster full, sized;
  full.SetImage(60, 40);
  full.SetMemoryImage(60, 40);
  sized.SetImage(60, 40);
  sized.SetMemoryImageSize(60, 40);
  EXPECT_EQ(sized.MemoryImage.Width(), 60);
  EXPECT_EQ(sized.MemoryImage.Height(), 40);
  EXPECT_THROW(sized.MemoryImage.ScanLine(0), std::out_of_range);
  for (TRaster* r : {&full, &sized}) {
    r->FillShadedTriangle({3, 2}, {50, 9}, {20, 35}, {200, 0, 0}, {0, 150, 0}, {0, 0, 250});
    r->FillShadedTriangle({10, 10}, {60, 12}, {30, 20}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9});  // outside: dropped
  }
  // Comparing all 40 rows byte for byte, padding included, shows that the missing MemoryImage rows
  // changed nothing in Image.
  EXPECT_EQ(0, std::memcmp(full.Image.Bits(), sized.Image.Bits(), 40 * full.Image.Stride()));
  sized.SetMemoryImage(30, 20);  // from a size only: all white
  EXPECT_TRUE(AllBytes(sized.MemoryImage, 255, 255, 255));
}

}  // namespace
}  // namespace tessvane
