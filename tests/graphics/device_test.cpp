// The batching device against real OpenGL: pixels read back, draw calls counted.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/graphics_device.h"
#include "tests/graphics/gl_support.h"

using namespace gfxtest;

namespace {

// Every test starts inside a frame on a black screen, painting opaque white. Tests call EndRender
// before PixelAt so the queued batch is drawn before pixels are read.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Open());
    device.BeginRender();
    device.Cls(0, 0, 0);
    Paint(255, 255, 255, 1);
  }
  // Colour and alpha are set separately on the device; Paint sets both so each case states its
  // full paint.
  void Paint(float r, float g, float b, float alpha) {
    device.SetColor(r, g, b);
    device.SetAlpha(alpha);
  }

  GlWindow window;
  gxtkGraphics device{ScreenWidth, ScreenHeight};
};

const Rgb Black{0, 0, 0}, White{255, 255, 255}, Red{255, 0, 0}, Green{0, 255, 0};

// The rectangle covers x 10 to 39 and y 20 to 59; the black checks sit one pixel past each edge.
// The oval's green points lie just inside its extremes, while (105, 105) is inside the bounding
// box but outside the ellipse.
TEST_F(DeviceTest, RectangleAndOvalCoverExactlyTheirPixels) {
  Paint(255, 0, 0, 1);
  device.DrawRect(10, 20, 30, 40);
  Paint(0, 255, 0, 1);
  device.DrawOval(100, 100, 200, 100);  // centre (200, 150), radii 100 and 50
  device.EndRender();

  EXPECT_EQ(PixelAt(10, 20), Red);
  EXPECT_EQ(PixelAt(39, 59), Red);
  for (auto [x, y] : {std::pair{9, 20}, {40, 20}, {10, 19}, {10, 60}}) EXPECT_EQ(PixelAt(x, y), Black) << x << "," << y;

  for (auto [x, y] : {std::pair{200, 150}, {103, 150}, {296, 150}, {200, 103}, {200, 196}})
    EXPECT_EQ(PixelAt(x, y), Green) << x << "," << y;
  for (auto [x, y] : {std::pair{105, 105}, {295, 195}, {200, 97}, {97, 150}})
    EXPECT_EQ(PixelAt(x, y), Black) << x << "," << y;
}

TEST_F(DeviceTest, PointsAndLinesLandOnTheirPixels) {
  // A point at a pixel centre fills that one pixel. The line at y 30.5 fills x 20 to 29 and leaves
  // out its end at x 30 and the row below.
  device.DrawPoint(10.5f, 10.5f);
  device.DrawLine(20, 30.5f, 30, 30.5f);
  device.EndRender();
  EXPECT_EQ(PixelAt(10, 10), White);
  EXPECT_EQ(PixelAt(11, 10), Black);
  EXPECT_EQ(PixelAt(20, 30), White);
  EXPECT_EQ(PixelAt(29, 30), White);
  EXPECT_EQ(PixelAt(30, 30), Black);
  EXPECT_EQ(PixelAt(25, 31), Black);
}

// With alpha 0.5, half red over blue gives 255 * 0.5 = 127 red and the background's 255 * 0.5 =
// 128 blue. Additive mode adds the colour scaled by alpha: 100 + 200 saturates to 255, and at half
// alpha 100 + 100 = 200. Blend 2 must match blend 0.
TEST_F(DeviceTest, BlendingIsPremultipliedAlphaOrAdditive) {
  struct Case {
    const char* name;
    float background[3];
    float colour[3];
    float alpha;
    int blend;
    Rgb expected;
  };
  const Case cases[] = {
      {"half red over blue", {0, 0, 255}, {255, 0, 0}, 0.5f, 0, {127, 0, 128}},
      {"blend 2 is alpha blending", {0, 0, 255}, {255, 0, 0}, 0.5f, 2, {127, 0, 128}},
      {"opaque covers", {0, 0, 255}, {10, 20, 30}, 1, 0, {10, 20, 30}},
      {"additive saturates", {100, 100, 100}, {0, 200, 0}, 1, 1, {100, 255, 100}},
      {"additive at half alpha", {100, 100, 100}, {0, 200, 0}, 0.5f, 1, {100, 200, 100}},
  };
  for (const Case& c : cases) {
    device.BeginRender();
    device.Cls(c.background[0], c.background[1], c.background[2]);
    device.SetBlend(c.blend);
    Paint(c.colour[0], c.colour[1], c.colour[2], c.alpha);
    device.DrawRect(0, 0, 8, 8);
    device.EndRender();
    const Rgb got = PixelAt(4, 4);
    // A tolerance of 1 allows for rounding in the blend.
    EXPECT_NEAR(got.r, c.expected.r, 1) << c.name;
    EXPECT_NEAR(got.g, c.expected.g, 1) << c.name;
    EXPECT_NEAR(got.b, c.expected.b, 1) << c.name;
  }
}

TEST_F(DeviceTest, ScissorClipsDrawingAndClearing) {
  // The box again has y flipped to OpenGL's bottom origin: 480 - 20 - 50 = 410.
  device.SetScissor(10, 20, 100, 50);
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ((std::vector<GLint>{box[0], box[1], box[2], box[3]}), (std::vector<GLint>{10, 410, 100, 50}));
  device.DrawRect(0, 0, ScreenWidth, ScreenHeight);
  // Outside the box the pixels stay black from SetUp's clear, so the white rectangle must never
  // have been drawn.
  device.Cls(255, 0, 0);  // drops the white rectangle, clears only the scissor box
  device.SetScissor(0, 0, ScreenWidth, ScreenHeight);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  device.EndRender();

  EXPECT_EQ(PixelAt(10, 20), Red);
  EXPECT_EQ(PixelAt(109, 69), Red);
  for (auto [x, y] : {std::pair{9, 20}, {110, 20}, {10, 19}, {10, 70}}) EXPECT_EQ(PixelAt(x, y), Black) << x << "," << y;
}

TEST_F(DeviceTest, ReadPixelsDeliversTheTopRowFirstAtOffsetAndPitch) {
  // Rows y 7, 8 and 9 are painted red, green and blue.
  const float rows[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  for (int row = 0; row < 3; ++row) {
    Paint(rows[row][0], rows[row][1], rows[row][2], 1);
    device.DrawRect(5, 7 + row, 4, 1);
  }
  // With offset 2 and pitch 6, pixel (c, row) lands at 2 + row * 6 + c, so the array needs 2 + 2 *
  // 6 + 4 = 18 entries. Indices 0 and 1 come before the offset, and 6, 7, 12 and 13 are the pitch
  // gaps after rows 0 and 1.
  Array<int> pixels(2 + 2 * 6 + 4);
  device.ReadPixels(pixels, 5, 7, 4, 3, 2, 6);  // flushes the rectangles first

  // Pixels read back as 0xAARRGGBB, and row 0 is the top row, y 7.
  const uint32_t expected[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(static_cast<uint32_t>(pixels[2 + row * 6 + c]), expected[row]) << row;
  for (int gap : {0, 1, 6, 7, 12, 13}) EXPECT_EQ(pixels[gap], 0) << "index " << gap << " is outside the rows";
}

TEST_F(DeviceTest, ThreeHundredRectanglesTakeTwoDrawCallsWhateverTheColourAndTransform) {
  // A batch holds 256 quads; changing colour or matrix does not end it. The 257th rectangle
  // flushes the first 256, leaving 300 - 256 = 44 quads (176 vertices), which EndRender draws as
  // the second call.
  for (int i = 0; i < 300; ++i) {
    Paint(static_cast<float>(i % 256), 0, 0, 1);
    device.SetMatrix(1, 0, 0, 1, static_cast<float>(i % 7), 0);
    device.DrawRect(static_cast<float>(i), 0, 1, 1);
    if (i == 255) {
      EXPECT_EQ(device.DrawCallsTotal(), 0) << "256 quads still fit";
    }
    if (i == 256) {
      EXPECT_EQ(device.DrawCallsTotal(), 1) << "the 257th rectangle flushes 256 quads";
    }
  }
  EXPECT_EQ(device.BatchCount(), 44 * 4);
  device.EndRender();
  EXPECT_EQ(device.DrawCallsLastFrame(), 2);
}

TEST_F(DeviceTest, RectanglesAlternatingWithLinesFlushOnEveryChange) {
  // Every switch between rectangles and lines flushes the batch: 20 primitives make 19 switches,
  // and EndRender draws the last line for 20 calls.
  for (int i = 0; i < 10; ++i) {
    device.DrawRect(0, 0, 4, 4);
    device.DrawLine(0, 10, 20, 10);
  }
  EXPECT_EQ(device.DrawCallsTotal(), 19);
  device.EndRender();
  EXPECT_EQ(device.DrawCallsLastFrame(), 20);
}

TEST_F(DeviceTest, FramesOfOneSurfaceShareABatchOfTwoSurfacesDoNot) {
  // Two frames of one surface share a batch of 8 vertices; a second surface first flushes that
  // batch and then owns the new one.
  std::unique_ptr<gxtkSurface> first(device.CreateSurface(64, 64)), second(device.CreateSurface(64, 64));
  device.DrawSurface2(first.get(), 0, 0, 0, 0, 32, 32);
  device.DrawSurface2(first.get(), 40, 0, 32, 0, 32, 32);
  EXPECT_EQ(device.BatchCount(), 8);
  EXPECT_EQ(device.DrawCallsTotal(), 0);
  device.DrawSurface2(second.get(), 80, 0, 0, 0, 32, 32);
  EXPECT_EQ(device.DrawCallsTotal(), 1);
  EXPECT_EQ(device.BatchSurface(), second.get());
  device.EndRender();
  EXPECT_EQ(device.DrawCallsLastFrame(), 2);
}

TEST_F(DeviceTest, PolygonsBatchByVertexCount) {
  device.DrawRect(0, 0, 4, 4);
  Array<float> quad(8), triangle(6), tooMany(2 * 1025), nothing(1);
  // A four-vertex polygon has the same batch kind as rectangles, so it joins their batch (4 + 4
  // vertices). 2 * 1025 floats are 1025 vertices, over the 1024 limit, and a single float makes no
  // vertex, so both draw nothing. The triangle's kind 3 flushes the quads, the only draw call so
  // far.
  device.DrawPoly(quad);
  EXPECT_EQ(device.BatchKind(), 4);
  EXPECT_EQ(device.BatchCount(), 8) << "a four-vertex polygon joins the rectangles";
  device.DrawPoly(tooMany);
  device.DrawPoly(nothing);
  EXPECT_EQ(device.BatchCount(), 8) << "polygons of no or more than 1024 vertices draw nothing";
  device.DrawPoly(triangle);
  EXPECT_EQ(device.BatchKind(), 3);
  EXPECT_EQ(device.DrawCallsTotal(), 1);
}

TEST_F(DeviceTest, OvalVertexCountFollowsTheScreenSize) {
  struct Case {
    float size[4];
    float scale;
    int vertices;
  };
  // The vertex count follows the oval's size on screen: 200 by 100 gives 148, 30 by 30 gives 28,
  // an empty oval 12, a huge one is capped at 1024, scale 2 doubles the size to 60, and scale -1
  // counts the same as scale 1.
  const Case cases[] = {{{0, 0, 200, 100}, 1, 148}, {{0, 0, 30, 30}, 1, 28},     {{0, 0, 0, 0}, 1, 12},
                        {{0, 0, 4000, 4000}, 1, 1024}, {{0, 0, 30, 30}, 2, 60}, {{0, 0, 30, 30}, -1, 28}};
  for (const Case& c : cases) {
    device.SetMatrix(c.scale, 0, 0, c.scale, 0, 0);
    device.DrawOval(c.size[0], c.size[1], c.size[2], c.size[3]);
    EXPECT_EQ(device.BatchKind(), c.vertices) << c.size[2] << " x " << c.size[3] << " at scale " << c.scale;
    // The batch holds exactly this oval's vertices, so each oval of a new count starts a batch of
    // its own.
    EXPECT_EQ(device.BatchCount(), c.vertices);
  }
  // The first vertex is the rightmost point and they run counter-clockwise on screen.
  device.SetMatrix(1, 0, 0, 1, 0, 0);
  // 148 vertices: vertex 0 is the rightmost point (300, 150), and 148 / 4 = 37 is a quarter turn
  // on, the top point (200, 100).
  device.DrawOval(100, 100, 200, 100);
  const gxtkVertex* v = device.BatchVertices();
  EXPECT_FLOAT_EQ(v[0].x, 300);
  EXPECT_FLOAT_EQ(v[0].y, 150);
  EXPECT_NEAR(v[37].x, 200, 1e-3);
  EXPECT_NEAR(v[37].y, 100, 1e-3) << "a quarter turn on is the top";
}

TEST_F(DeviceTest, PrimitivesQueuedBeforeClsNeverAppear) {
  // Cls drops the queued rectangle, so the frame makes no draw call and the screen is plain blue.
  device.DrawRect(0, 0, ScreenWidth, ScreenHeight);
  device.Cls(0, 0, 255);
  device.EndRender();
  EXPECT_EQ(PixelAt(320, 240), (Rgb{0, 0, 255}));
  EXPECT_EQ(device.DrawCallsLastFrame(), 0);
}

// An opaque, alpha-blended, untransformed rectangle over the whole window
// becomes a clear; anything else is drawn. The pixels are the same either way.
TEST_F(DeviceTest, AnOpaqueRectangleOverTheWholeWindowIsDrawnAsAClear) {
  // The background is grey 100. At alpha 0.5, 10 * 0.5 + 100 * 0.5 = 55 (60 and 65 likewise);
  // additive gives 100 + 10 = 110 and so on. The shifted case covers the window yet must still be
  // drawn.
  struct Case {
    const char* name;
    float x, y, width, height, alpha;
    int blend;
    bool shifted;
    Rgb centre;
    int drawCalls;
  };
  const float w = ScreenWidth, h = ScreenHeight;
  const Case cases[] = {
      {"the window exactly", 0, 0, w, h, 1, 0, false, {10, 20, 30}, 0},
      {"past every edge", -1, -1, w + 2, h + 2, 1, 0, false, {10, 20, 30}, 0},
      {"one pixel short", 0, 0, w - 1, h, 1, 0, false, {10, 20, 30}, 1},
      {"half transparent", -1, -1, w + 2, h + 2, 0.5f, 0, false, {55, 60, 65}, 1},
      {"additive", -1, -1, w + 2, h + 2, 1, 1, false, {110, 120, 130}, 1},
      {"transformed", -1, -1, w + 2, h + 2, 1, 0, true, {10, 20, 30}, 1},
  };
  for (const Case& c : cases) {
    device.BeginRender();
    device.Cls(100, 100, 100);
    device.SetBlend(c.blend);
    if (c.shifted) device.SetMatrix(1, 0, 0, 1, 0.5f, 0);
    Paint(10, 20, 30, c.alpha);
    device.DrawRect(c.x, c.y, c.width, c.height);
    device.EndRender();
    // Each case starts untransformed, so the shift set for the transformed case is undone after
    // its frame.
    device.SetMatrix(1, 0, 0, 1, 0, 0);
    EXPECT_EQ(device.DrawCallsLastFrame(), c.drawCalls) << c.name;
    const Rgb centre = PixelAt(320, 240);
    EXPECT_NEAR(centre.r, c.centre.r, 1) << c.name;
    EXPECT_NEAR(centre.g, c.centre.g, 1) << c.name;
    EXPECT_NEAR(centre.b, c.centre.b, 1) << c.name;
  }
  EXPECT_EQ(PixelAt(0, 0), (Rgb{10, 20, 30})) << "the last clear reached the corners";
}

TEST_F(DeviceTest, BlendChangesFlushOnlyWhenTheModeChanges) {
  // Modes 0 and 2 are both alpha blending, so switching between them queues on; only a real change
  // of mode flushes, and setting the current mode again keeps the 4 queued vertices.
  device.DrawRect(0, 0, 4, 4);
  device.SetBlend(0);
  device.SetBlend(2);
  EXPECT_EQ(device.DrawCallsTotal(), 0) << "alpha blending was already in force";
  device.SetBlend(1);
  EXPECT_EQ(device.DrawCallsTotal(), 1);
  device.DrawRect(0, 0, 4, 4);
  device.SetBlend(1);
  EXPECT_EQ(device.BatchCount(), 4);
  device.SetBlend(0);
  EXPECT_EQ(device.DrawCallsTotal(), 2);
}

TEST(DeviceColour, PackedColourIsPremultipliedAndKeptInRange) {
  struct Case {
    float r, g, b, alpha;
    unsigned char bytes[4];
  };
  // Bytes in memory order r, g, b, a, premultiplied by alpha: 255 * 0.5 = 127 and 100 * 0.5 = 50.
  // Alpha above 1 counts as 1, below 0 as 0, and channels are clamped to 0 to 255, so -10 becomes
  // 0 and 300 becomes 255.
  const Case cases[] = {
      {255, 100, 0, 0.5f, {127, 50, 0, 127}},
      {255, 255, 255, 1, {255, 255, 255, 255}},
      {10, 20, 30, 0, {0, 0, 0, 0}},
      {200, 200, 200, 1.5f, {255, 255, 255, 255}},
      {-10, 300, 0, 1, {0, 255, 0, 255}},
      {255, 255, 255, -0.5f, {0, 0, 0, 0}},
  };
  gxtkGraphics device(ScreenWidth, ScreenHeight);  // no OpenGL needed
  for (const Case& c : cases) {
    device.SetColor(c.r, c.g, c.b);
    device.SetAlpha(c.alpha);
    const uint32_t packed = device.PackedColor();
    unsigned char bytes[4];
    std::memcpy(bytes, &packed, 4);
    // Comparing as int vectors makes a failure print numbers rather than characters.
    EXPECT_EQ(std::vector<int>(bytes, bytes + 4), std::vector<int>(c.bytes, c.bytes + 4))
        << c.r << "," << c.g << "," << c.b << " alpha " << c.alpha;
  }
}

}  // namespace
