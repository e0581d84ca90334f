// The PDF and SVG files of whole runs, read back by outside programs: poppler's
// pdftoppm and librsvg's rsvg-convert must draw what the PNG shows, and the
// files must hold every triangle the raster drew.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include <QImage>
#include <gtest/gtest.h>
#include <libdeflate.h>

#include "io/overlay_paint.h"
#include "io/pdf_file.h"
#include "io/svg_file.h"
#include "picture_test_support.h"

namespace tessvane {
namespace {

namespace fs = std::filesystem;
using namespace picture_testing;

constexpr TColorRGB kBackground{255, 255, 230};

// Counts what the raster received, and passes it on to the recorder.
struct TCountingRecorder : TTriangleObserver {
  explicit TCountingRecorder(int32_t magnification) : recorder(magnification) {}
  void Cleared(TColorRGB c) override { recorder.Cleared(c); }
  void Triangle(const TDrawnTriangle& t) override {
    ++received;
    if (t.Drawn) ++(t.Shaded ? shaded : flat);
    recorder.Triangle(t);
  }
  TShapeRecorder recorder;
  int received = 0, flat = 0, shaded = 0;
};

// The program's render of a file as a 500 x 500 bitmap; false when the program is missing.
bool Render(const std::string& command, const fs::path& out, TBitmap24& picture) {
  if (std::system(command.c_str()) != 0) return false;
  QImage image;
  if (!image.load(QString::fromStdString(out))) return false;
  image = image.convertToFormat(QImage::Format_RGB888);
  picture.Reset(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    const uchar* in = image.constScanLine(y);
    uint8_t* row = picture.ScanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      row[3 * x] = in[3 * x + 2];
      row[3 * x + 1] = in[3 * x + 1];
      row[3 * x + 2] = in[3 * x];
    }
  }
  return true;
}

// The first of Names that is not installed, or "".
std::string MissingProgram(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) != 0) return name;
  return "";
}

bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

// The centre of the surface's pixels, whatever their colour.
void SurfaceCentre(const TBitmap24& b, double& x, double& y) {
  double sx = 0, sy = 0, n = 0;
  for (int32_t row = 0; row < b.Height(); ++row)
    for (int32_t col = 0; col < b.Width(); ++col)
      if (Distance(Pixel(b, col, row), kBackground) > 64) sx += col, sy += row, ++n;
  x = sx / n;
  y = sy / n;
}

// Away from edges (in the picture every pixel within two of one colour, to 8
// levels, and in the render every pixel within one: a sliver the raster draws
// as a broken line may be whole in the render) the render is the picture's
// colour within 12 levels, and within a level on average; the surface sits
// where it does in the picture, to a quarter pixel (unless text over it,
// which each renderer hints its own way, moves its centre).
void ExpectSamePicture(const TBitmap24& picture, const TBitmap24& render, bool surfaceCentre = true) {
  const int tolerance = 12;
  ASSERT_EQ(render.Width(), 500);
  ASSERT_EQ(render.Height(), 500);
  int compared = 0, off = 0;
  double total = 0;
  for (int32_t y = 0; y < 500; ++y)
    for (int32_t x = 0; x < 500; ++x) {
      if (!Uniform(picture, x, y, 2, 8) || !Uniform(render, x, y, 1, 8)) continue;
      const int d = Distance(Pixel(picture, x, y), Pixel(render, x, y));
      ++compared;
      total += d;
      off += d > tolerance;
    }
  EXPECT_GT(compared, 200000);
  EXPECT_EQ(off, 0);
  EXPECT_LT(total / compared, 1.0);
  if (!surfaceCentre) return;
  double px, py, rx, ry;
  SurfaceCentre(picture, px, py);
  SurfaceCentre(render, rx, ry);
  EXPECT_NEAR(rx, px, 0.25);
  EXPECT_NEAR(ry, py, 0.25);
}

// A PDF's streams, each with the text of its object before it (its
// dictionary), inflated where deflated. Enough for the files cairo writes.
struct TPdfStream {
  std::string dictionary, data;
};

std::string Inflate(const std::string& data) {
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  std::string out(data.size() * 4 + 1024, '\0');
  std::size_t size = 0;
  while (libdeflate_zlib_decompress(d, data.data(), data.size(), out.data(), out.size(), &size) ==
         LIBDEFLATE_INSUFFICIENT_SPACE)
    out.resize(out.size() * 2);
  libdeflate_free_decompressor(d);
  out.resize(size);
  return out;
}

std::vector<TPdfStream> PdfStreams(const std::string& pdf) {
  std::vector<TPdfStream> streams;
  for (std::size_t at = pdf.find("stream"); at != std::string::npos; at = pdf.find("stream", at + 6)) {
    if (at > 0 && pdf[at - 1] == 'd') continue;  // "endstream"
    const std::size_t object = pdf.rfind(" obj", at);
    std::size_t from = at + 6;
    if (pdf.compare(from, 2, "\r\n") == 0)
      from += 2;
    else if (pdf[from] == '\n')
      from += 1;
    std::size_t to = pdf.find("endstream", from);
    // The end of line before "endstream" is not part of the data.
    if (pdf[to - 1] == '\n') --to;
    if (pdf[to - 1] == '\r') --to;
    TPdfStream s{pdf.substr(object, at - object), pdf.substr(from, to - from)};
    if (s.dictionary.find("/FlateDecode") != std::string::npos) s.data = Inflate(s.data);
    streams.push_back(std::move(s));
  }
  return streams;
}

int DictionaryNumber(const std::string& dictionary, const std::string& key) {
  const std::size_t at = dictionary.find(key + " ");
  return at == std::string::npos ? -1 : std::atoi(dictionary.c_str() + at + key.size() + 1);
}

// Flat triangles are the subpaths the content closes ("h"); shaded ones the
// patches of the patch meshes, whose records have a fixed size.
void CountPdfTriangles(const std::string& pdf, int& flat, int& shaded) {
  flat = shaded = 0;
  for (const TPdfStream& s : PdfStreams(pdf)) {
    if (DictionaryNumber(s.dictionary, "/ShadingType") == 7) {
      const int bits = DictionaryNumber(s.dictionary, "/BitsPerFlag") +
                       16 * 2 * DictionaryNumber(s.dictionary, "/BitsPerCoordinate") +
                       4 * 3 * DictionaryNumber(s.dictionary, "/BitsPerComponent");
      ASSERT_EQ(bits % 8, 0);
      ASSERT_EQ(s.data.size() % static_cast<std::size_t>(bits / 8), 0u);
      shaded += static_cast<int>(s.data.size()) / (bits / 8);
      continue;
    }
    std::istringstream tokens(s.data);
    for (std::string token; tokens >> token;) flat += token == "h";
  }
}

// A triangle is a subpath of a path in the triangles' group, or a group of pieces there.
int CountSvgTriangles(const std::string& svg) {
  int count = 0, depth = 0;
  const std::size_t start = svg.find("<g id=\"triangles\"");
  for (std::size_t at = svg.find('<', start + 1); at != std::string::npos; at = svg.find('<', at + 1)) {
    const std::size_t end = svg.find('>', at);
    const std::string tag = svg.substr(at, end - at);
    if (tag.rfind("</g", 0) == 0) {
      if (depth-- == 0) break;  // the triangles' group ends
    } else if (tag.rfind("<g", 0) == 0) {
      count += depth++ == 0;
    } else if (tag.rfind("<path", 0) == 0 && depth == 0) {
      count += static_cast<int>(std::count(tag.begin(), tag.end(), 'M'));
    }
  }
  return count;
}

class VectorFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vector_files_test." + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(VectorFiles, RenderWhatThePictureShows) {
  // Skipped where a program is missing, but never under CI=true.
  if (const std::string missing = MissingProgram({"pdftoppm", "rsvg-convert"}); !missing.empty()) {
    if (UnderCi()) FAIL() << missing << " is missing";
    GTEST_SKIP() << missing << " is missing (scripts/setup.sh --tests installs it)";
  }
  for (const TScene& scene : {DefaultScene(), SaddleFromBehind(), CloseUp()}) {
    SCOPED_TRACE(scene.Name);
    TCountingRecorder observer(1);
    const TDraw3D d = DrawScene(scene, {1, false}, &observer);
    std::string reason;
    ASSERT_TRUE(WritePdf(observer.recorder.Shapes(), dir / "p.pdf", reason)) << reason;
    ASSERT_TRUE(WriteSvg(observer.recorder.Shapes(), dir / "p.svg", reason)) << reason;
    TBitmap24 pdf, svg;
    ASSERT_TRUE(
        Render("pdftoppm -r 72 -singlefile -png " + (dir / "p.pdf").string() + " " + (dir / "pdf").string(),
               dir / "pdf.png", pdf));
    ASSERT_TRUE(Render("rsvg-convert -o " + (dir / "svg.png").string() + " " + (dir / "p.svg").string(),
                       dir / "svg.png", svg));
    {
      SCOPED_TRACE("PDF");
      ExpectSamePicture(d.Image, pdf);
    }
    {
      SCOPED_TRACE("SVG");
      ExpectSamePicture(d.Image, svg);
    }
  }
}

// The layers over the picture as the PNG shows them: lines, the colour bar
// and the labels in the program's face, which the PDF keeps as text. (Side
// colours under them: the SVG of height colours is tens of megabytes.)
TEST_F(VectorFiles, DrawTheLayersAsThePictureDoes) {
  if (const std::string missing = MissingProgram({"pdftoppm", "rsvg-convert", "pdftotext"});
      !missing.empty()) {
    if (UnderCi()) FAIL() << missing << " is missing";
    GTEST_SKIP() << missing << " is missing (scripts/setup.sh --tests installs it)";
  }
  TShapeRecorder recorder(1);
  TRunState state;
  TDraw3D d = DrawScene(DefaultScene(), {1, false}, &recorder, &state);
  const TOverlay overlay = LayOutLayers(d, state, {true, true});
  PaintOverlay(overlay, d.Image);
  recorder.AddOverlay(overlay);
  std::string reason;
  ASSERT_TRUE(WritePdf(recorder.Shapes(), dir / "p.pdf", reason)) << reason;
  ASSERT_TRUE(WriteSvg(recorder.Shapes(), dir / "p.svg", reason)) << reason;
  TBitmap24 pdf, svg;
  ASSERT_TRUE(
      Render("pdftoppm -r 72 -singlefile -png " + (dir / "p.pdf").string() + " " + (dir / "pdf").string(),
             dir / "pdf.png", pdf));
  ASSERT_TRUE(Render("rsvg-convert -o " + (dir / "svg.png").string() + " " + (dir / "p.svg").string(),
                     dir / "svg.png", svg));
  for (const TBitmap24* render : {&pdf, &svg}) {
    SCOPED_TRACE(render == &pdf ? "PDF" : "SVG");
    ExpectSamePicture(d.Image, *render, false);
    // The ink's cores, the lines and the strokes of the glyphs, are ink there too.
    int ink = 0, inked = 0;
    for (int32_t y = 0; y < 500; ++y)
      for (int32_t x = 0; x < 500; ++x) {
        if (Distance(Pixel(d.Image, x, y), kInk) > 40) continue;
        ++ink;
        inked += Distance(Pixel(*render, x, y), kInk) < 120;
      }
    EXPECT_GT(ink, 1000);
    EXPECT_GT(inked, ink * 9 / 10);
  }
  ASSERT_EQ(std::system(("pdftotext " + (dir / "p.pdf").string() + " " + (dir / "p.txt").string()).c_str()),
            0);
  std::ifstream text(dir / "p.txt");
  const std::string words{std::istreambuf_iterator<char>(text), {}};
  for (const TOverlayText& t : overlay.Texts) EXPECT_NE(words.find(t.Text), std::string::npos) << t.Text;
}

TEST_F(VectorFiles, HoldEveryTriangleTheRasterDrewOnce) {
  for (const TScene& scene : {DefaultScene(), SaddleFromBehind(), CloseUp()}) {
    SCOPED_TRACE(scene.Name);
    TCountingRecorder observer(1);
    DrawScene(scene, {1, false}, &observer);
    std::vector<uint8_t> pdf;
    std::string reason;
    ASSERT_TRUE(EncodePdf(observer.recorder.Shapes(), pdf, reason)) << reason;
    int flat = 0, shaded = 0;
    CountPdfTriangles({pdf.begin(), pdf.end()}, flat, shaded);
    EXPECT_EQ(flat, observer.flat);
    EXPECT_EQ(shaded, observer.shaded);
    EXPECT_EQ(CountSvgTriangles(EncodeSvg(observer.recorder.Shapes())), observer.flat + observer.shaded);
    EXPECT_GT(observer.shaded, 1000);
    // The close-up's window cuts the surface: the raster drops its triangles there, and so do the files.
    if (std::string(scene.Name) == CloseUp().Name) {
      EXPECT_LT(observer.flat + observer.shaded, observer.received - 100);
    }
  }
}

// The page is the picture's 500 x 500, in points for the PDF and in pixels for the SVG.
TEST_F(VectorFiles, AreThePicturesSize) {
  TShapeRecorder recorder(1);
  DrawScene(DefaultScene(), {1, false}, &recorder);
  std::vector<uint8_t> pdf;
  std::string reason;
  ASSERT_TRUE(EncodePdf(recorder.Shapes(), pdf, reason));
  EXPECT_NE(std::string(pdf.begin(), pdf.end()).find("/MediaBox [ 0 0 500 500 ]"), std::string::npos);
  EXPECT_NE(EncodeSvg(recorder.Shapes()).find("width=\"500\" height=\"500\""), std::string::npos);
}

// The run drawn larger, or antialiased, records the same shapes: the files do
// not depend on the PNG's size.
TEST(ShapeRecorder, PlacesTrianglesOnThePictureAtAnyScale) {
  TShapeRecorder plain(1);
  DrawScene(DefaultScene(), {1, false}, &plain);
  for (const TPictureScale& scale :
       {TPictureScale{2, false}, TPictureScale{1, true}, TPictureScale{3, true}}) {
    SCOPED_TRACE(scale.Magnification());
    TShapeRecorder recorder(scale.Magnification());
    DrawScene(DefaultScene(), scale, &recorder);
    const auto &a = plain.Shapes().Triangles, &b = recorder.Shapes().Triangles;
    ASSERT_EQ(a.size(), b.size());
    double worst = 0;
    for (std::size_t k = 0; k < a.size(); ++k)
      for (int i = 0; i < 3; ++i)
        worst = std::max({worst, std::fabs(a[k].X[i] - b[k].X[i]), std::fabs(a[k].Y[i] - b[k].Y[i])});
    EXPECT_LT(worst, 1e-9);
  }
}

TEST(ShapeRecorder, KeepsDrawnTrianglesSinceTheLastClear) {
  TShapeRecorder recorder(2);
  const TDrawnTriangle drawn{{0, 3.5, 9}, {1, 5, 0}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, true, true};
  TDrawnTriangle dropped = drawn;
  dropped.Drawn = false;
  recorder.Triangle(drawn);
  recorder.Cleared({10, 20, 30});
  recorder.Triangle(drawn);
  recorder.Triangle(dropped);
  const TPictureShapes& shapes = recorder.Shapes();
  EXPECT_EQ(shapes.Background, (TColorRGB{10, 20, 30}));
  ASSERT_EQ(shapes.Triangles.size(), 1u);
  // Drawn pixel k of a picture twice the size spans k / 2 to (k + 1) / 2.
  EXPECT_EQ(shapes.Triangles[0].X[1], 2);
  EXPECT_EQ(shapes.Triangles[0].Y[1], 2.75);
  EXPECT_EQ(shapes.Triangles[0].Color[2], (TColorRGB{7, 8, 9}));
}

TEST_F(VectorFiles, AFailedWriteSaysWhy) {
  TShapeRecorder recorder(1);
  DrawScene(DefaultScene(), {1, false}, &recorder);
  std::string reason;
  EXPECT_FALSE(WritePdf(recorder.Shapes(), dir / "missing" / "p.pdf", reason));
  EXPECT_EQ(reason, "No such file or directory");
  reason.clear();
  EXPECT_FALSE(WriteSvg(recorder.Shapes(), dir / "missing" / "p.svg", reason));
  EXPECT_EQ(reason, "No such file or directory");
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace tessvane
