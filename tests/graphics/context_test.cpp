// The graphics context: transforms sent lazily to the device, the matrix
// stack and its limits, the frame's reset, and the forwarding rules.
#include <gtest/gtest.h>

#include "graphics/graphics_context.h"
#include "tests/graphics/gl_support.h"

using namespace gfxtest;

namespace {

// Each test gets a hidden OpenGL window, a fresh context object in the global vt_graphics_context,
// and the device installed and already inside a frame. The window is opened first because the
// device and the later pixel checks issue OpenGL calls.
class ContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Open());
    // A newly made context replaces the global one for every test, so matrix, colour and blend
    // state set by an earlier test is not seen here.
    vt_graphics_context = (new c_GraphicsContext)->m_new();
    vt_graphics_SetGraphicsDevice(&device);
    device.BeginRender();
    vt_graphics_BeginRender();
  }
  void TearDown() override {
    // Frames end in the reverse of the order SetUp began them, and the device is uninstalled so no
    // later test draws through this fixture's device.
    vt_graphics_EndRender();
    device.EndRender();
    vt_graphics_SetGraphicsDevice(nullptr);
  }

  // Where the device stores the point (x, y) under the context's transform.
  std::pair<float, float> Mapped(float x, float y) {
    // A zero-size rectangle at (x, y) appends four vertices; index BatchCount() - 4 is the first
    // of them, so its coordinates show where the current transform put the point.
    vt_graphics_DrawRect(x, y, 0, 0);
    const gxtkVertex& v = device.BatchVertices()[device.BatchCount() - 4];
    return {v.x, v.y};
  }

  GlWindow window;
  gxtkGraphics device{ScreenWidth, ScreenHeight};
};

using Point = std::pair<float, float>;

TEST_F(ContextTest, LaterTransformsActInTheLocalSpaceOfEarlierOnes) {
  // Translate then Scale: (1, 1) is scaled to (2, 2) and then shifted by (10, 20), giving (12,
  // 22).
  vt_graphics_Translate(10, 20);
  vt_graphics_Scale(2, 2);
  EXPECT_EQ(Mapped(1, 1), (Point{12, 22}));

  // The identity matrix resets the transform between cases. Scale then Translate: the shift (10,
  // 20) is itself scaled to (20, 40), and adding the scaled point (2, 2) gives (22, 42).
  vt_graphics_SetMatrix(1, 0, 0, 1, 0, 0);
  vt_graphics_Scale(2, 2);
  vt_graphics_Translate(10, 20);
  EXPECT_EQ(Mapped(1, 1), (Point{22, 42}));

  vt_graphics_SetMatrix(1, 0, 0, 1, 0, 0);
  // With y growing downwards, turning (1, 0) by 90 degrees gives (0, -1), which is above the
  // origin on screen.
  vt_graphics_Rotate(90);
  const Point up = Mapped(1, 0);
  EXPECT_NEAR(up.first, 0, 1e-6);
  EXPECT_NEAR(up.second, -1, 1e-6) << "a positive angle turns counter-clockwise on screen";
}

TEST_F(ContextTest, IdentityIsRecognisedExactly) {
  // hasTransform must stay 0 both for an exact identity and for a zero translation, and the device
  // must have no transform after a draw; a shift of only half a pixel already sets it.
  vt_graphics_SetMatrix(1, 0, 0, 1, 0, 0);
  EXPECT_EQ(vt_graphics_context->hasTransform, 0);
  vt_graphics_Translate(0, 0);
  EXPECT_EQ(vt_graphics_context->hasTransform, 0);
  Mapped(0, 0);
  EXPECT_FALSE(device.HasTransform());
  vt_graphics_Translate(0.5f, 0);
  EXPECT_EQ(vt_graphics_context->hasTransform, 1);
}

TEST_F(ContextTest, PopRestoresTheSavedTransformExactlyAndTheNextDrawSendsIt) {
  vt_graphics_Translate(3.25f, -7.5f);
  vt_graphics_Rotate(33);
  const Point saved = Mapped(5, 9);
  // The whole context is copied after a draw, so the copy holds the matrix exactly as it was sent.
  const c_GraphicsContext before = *vt_graphics_context;

  vt_graphics_PushMatrix();
  vt_graphics_Scale(3, 0.5f);
  vt_graphics_Rotate(-71);
  EXPECT_NE(Mapped(5, 9), saved);
  vt_graphics_PopMatrix();

  const c_GraphicsContext& g = *vt_graphics_context;
  // The six components are compared exactly, not within a tolerance, so popping must restore the
  // saved floats bit for bit rather than recompute them.
  EXPECT_EQ((std::vector<float>{g.xAxisX, g.xAxisY, g.yAxisX, g.yAxisY, g.originX, g.originY}),
            (std::vector<float>{before.xAxisX, before.xAxisY, before.yAxisX, before.yAxisY, before.originX,
                                before.originY}));
  // After a pop the device still holds the popped matrix; matrixDirty is 1 until the next draw
  // sends the restored one, and Mapped's draw clears it.
  EXPECT_EQ(g.matrixDirty, 1);
  EXPECT_EQ(Mapped(5, 9), saved);
  EXPECT_EQ(g.matrixDirty, 0);
}

TEST_F(ContextTest, ThirtyTwoTransformsFitOnTheStack) {
  // Each level adds one pixel of x shift; 32 pushes fill the stack without error, and 32 pops
  // return to the identity, so the origin maps to (0, 0).
  for (int i = 0; i < 32; ++i) {
    vt_graphics_PushMatrix();
    vt_graphics_Translate(1, 0);
  }
  for (int i = 0; i < 32; ++i) vt_graphics_PopMatrix();
  EXPECT_EQ(Mapped(0, 0), (Point{0, 0}));
}

// Both errors end the process, so each case runs in a child, which must exit with status 255 and
// print the message line. Cases: 33 pushes overflow, one pop on an empty stack underflows, and 2
// pushes with 3 pops underflow on the third pop.
TEST(ContextStack, PushingPastThirtyTwoOrPoppingWithoutAPushIsARuntimeError) {
  struct Case {
    int pushes, pops;
    const char* message;
  } cases[] = {{33, 0, "Vantel Runtime Error : Matrix stack overflow"},
               {0, 1, "Vantel Runtime Error : Matrix stack underflow"},
               {2, 3, "Vantel Runtime Error : Matrix stack underflow"}};
  for (const Case& c : cases) {
    const ChildResult result = RunInChild([&] {
      // This test has no fixture, so the child makes its own context; no device is needed for the
      // matrix stack.
      vt_graphics_context = (new c_GraphicsContext)->m_new();
      for (int i = 0; i < c.pushes; ++i) vt_graphics_PushMatrix();
      for (int i = 0; i < c.pops; ++i) vt_graphics_PopMatrix();
    });
    EXPECT_EQ(result.status, 255) << c.message;
    EXPECT_NE(result.output.find(std::string(c.message) + "\n"), std::string::npos) << result.output;
  }
}

TEST_F(ContextTest, BeginRenderResetsTheFrameState) {
  vt_graphics_PushMatrix();
  vt_graphics_Scale(4, 4);
  vt_graphics_SetColor(10, 20, 30);
  vt_graphics_SetAlpha(0.25f);
  vt_graphics_SetBlend(1);
  vt_graphics_SetScissor(1, 2, 3, 4);

  // A second BeginRender in the middle of a frame must put every piece of frame state back: stack
  // top 0, identity transform, opaque white (packed 0xFFFFFFFF), blend 0 and no scissor.
  device.BeginRender();
  vt_graphics_BeginRender();
  const c_GraphicsContext& g = *vt_graphics_context;
  EXPECT_EQ(g.matrixStackTop, 0);
  EXPECT_EQ(g.hasTransform, 0);
  EXPECT_EQ(Mapped(7, 8), (Point{7, 8}));
  EXPECT_EQ((std::vector<float>{g.colorR, g.colorG, g.colorB, g.colorAlpha}), (std::vector<float>{255, 255, 255, 1}));
  EXPECT_EQ(device.PackedColor(), 0xFFFFFFFFu);
  EXPECT_EQ(g.blendMode, 0);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(ContextTest, EllipseScissorAndReadPixelsArgumentsReachTheDevice) {
  // Vertex 0 is the rightmost point (110, 100); with 12 vertices, vertex 3 is a quarter turn on,
  // the top point (100, 95).
  vt_graphics_DrawEllipse(100, 100, 10, 5);  // the device oval (90, 95, 20, 10)
  const gxtkVertex* v = device.BatchVertices();
  ASSERT_EQ(device.BatchKind(), 12);
  EXPECT_FLOAT_EQ(v[0].x, 110);
  EXPECT_FLOAT_EQ(v[0].y, 100);
  EXPECT_NEAR(v[3].x, 100, 1e-4);
  EXPECT_NEAR(v[3].y, 95, 1e-4);

  // OpenGL's box counts from the bottom: top 20 with height 50 becomes y = 480 - 20 - 50 = 410,
  // and the fractional parts do not reach the box.
  vt_graphics_SetScissor(10.9f, 20.5f, 100.7f, 50.2f);
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ((std::vector<GLint>{box[0], box[1], box[2], box[3]}), (std::vector<GLint>{10, 410, 100, 50}));
  // A scissor of the whole screen turns clipping off again before the clear and read below.
  vt_graphics_SetScissor(0, 0, ScreenWidth, ScreenHeight);

  vt_graphics_Cls(0, 0, 0);
  vt_graphics_SetColor(0, 0, 255);
  // Only row 1 is painted, so in the packed 3-wide read, indices 0 to 2 are row 0 (black,
  // 0xFF000000) and 3 to 5 are row 1 (blue, 0xFF0000FF).
  vt_graphics_DrawRect(0, 1, 3, 1);
  Array<int> pixels(3 * 2);
  vt_graphics_ReadPixels(pixels, 0, 0, 3, 2, 0, 0);  // pitch 0: rows packed at the width
  EXPECT_EQ(static_cast<uint32_t>(pixels[2]), 0xFF000000u);
  EXPECT_EQ(static_cast<uint32_t>(pixels[3]), 0xFF0000FFu);
  EXPECT_EQ(static_cast<uint32_t>(pixels[5]), 0xFF0000FFu);
}

TEST_F(ContextTest, PixelRectanglesBeyondTheArrayAreARuntimeError) {
  // A 4 by 4 rectangle needs 16 entries but the array holds 15, so the read must stop the child
  // with the index error.
  const ChildResult result = RunInChild([] {
    Array<int> pixels(15);
    vt_graphics_ReadPixels(pixels, 0, 0, 4, 4, 0, 0);
  });
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(result.output.find("Vantel Runtime Error : Array index out of range\n"), std::string::npos)
      << result.output;
}

}  // namespace
