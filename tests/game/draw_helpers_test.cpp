// The drawing helpers and the bitmap text: the records they append to the
// draw list, the pointer hit tests and right-justified numbers.

#include <gtest/gtest.h>

#include <vector>

#include "game/core/asset_slots.h"
#include "game/core/draw_record.h"
#include "game/core/image_info.h"
#include "game/core/my_app.h"

namespace {

constexpr int FontSlot = vt_assets::FontSlot;

// One draw record, as the render reads it.
struct Record {
  float kind, x, y, rotation, w, h, frame, alpha, r, g, b, blend;
};

class DrawHelpersTest : public ::testing::Test {
 protected:
  DrawHelpersTest() {
    app.p_CLS2D();
    app.fontSlot = FontSlot;
    app.imageInfo[vt_image_info::Index(FontSlot, vt_image_info::GlyphAdvance)] = 7;
    app.imageInfo[vt_image_info::Index(FontSlot, vt_image_info::LineHeight)] = 10;
    app.imageInfo[vt_image_info::Index(FontSlot, vt_image_info::FrameCount)] = 128;
    app.imageDrawScale = 1;
  }

  int Records() const { return app.drawCount / c_MyApp::DrawRecordSize; }
  Record At(int index) const {
    using namespace vt_draw_record;
    const float* f = app.drawList.Data() + index * c_MyApp::DrawRecordSize;
    return {f[Kind],  f[X],     f[Y],   f[Rotation], f[Width], f[Height],
            f[Frame], f[Alpha], f[Red], f[Green],    f[Blue],  f[Blend]};
  }
  // Glyph records of a text: character and centre.
  struct Glyph {
    char c;
    float x, y;
  };
  std::vector<Glyph> Glyphs() const {
    std::vector<Glyph> glyphs;
    for (int i = 0; i < Records(); ++i) {
      const Record r = At(i);
      EXPECT_EQ(r.kind, FontSlot);
      glyphs.push_back({static_cast<char>(r.frame + 32), r.x, r.y});
    }
    return glyphs;
  }

  c_MyApp app;
};

TEST_F(DrawHelpersTest, EachHelperAppendsItsRecordWithTheCurrentDrawState) {
  app.p_SetCol(10, 20, 30, 0.5f);
  app.p_SetRot(30);
  app.p_SetSize(2);
  app.p_Rect(1, 2, 3, 4);
  app.p_SetCol(40, 50, 60);  // alpha stays 0.5
  app.p_Oval(5, 6, 7, 8);
  app.p_SetSize(1.5f, 3);
  app.p_Alpha(0.25f);
  app.p_DrawImg(vt_assets::IconsSlot, 9, 10, 3.7f);
  ASSERT_EQ(Records(), 3);
  EXPECT_FLOAT_EQ(app.rotation, -30);

  const Record rect = At(0), oval = At(1), image = At(2);
  EXPECT_EQ(rect.kind, -3717);
  EXPECT_EQ(oval.kind, -3716);
  EXPECT_EQ(image.kind, vt_assets::IconsSlot);
  // Position and size: shapes take their own, images the current size.
  EXPECT_EQ((std::vector<float>{rect.x, rect.y, rect.w, rect.h, rect.frame}), (std::vector<float>{1, 2, 3, 4, 0}));
  EXPECT_EQ((std::vector<float>{oval.x, oval.y, oval.w, oval.h, oval.frame}), (std::vector<float>{5, 6, 7, 8, 0}));
  EXPECT_EQ((std::vector<float>{image.x, image.y, image.w, image.h, image.frame}),
            (std::vector<float>{9, 10, 1.5f, 3, 3.7f}));
  EXPECT_EQ((std::vector<float>{rect.rotation, rect.alpha, rect.r, rect.g, rect.b, rect.blend}),
            (std::vector<float>{-30, 0.5f, 10, 20, 30, 1}));
  EXPECT_EQ((std::vector<float>{oval.alpha, oval.r, oval.g, oval.b}), (std::vector<float>{0.5f, 40, 50, 60}));
  EXPECT_EQ((std::vector<float>{image.rotation, image.alpha}), (std::vector<float>{-30, 0.25f}));
  // Indices 8, 9 and 14 are never written.
  for (int i = 0; i < 3; ++i) {
    const float* f = app.drawList.Data() + i * c_MyApp::DrawRecordSize;
    EXPECT_EQ(f[8] + f[9] + f[14], 0);
  }

  // p_ResetDraw leaves list and clear colour alone; p_CLS2D with a colour sets
  // it, resets the state and empties the list.
  app.clsRed = 7;
  app.p_ResetDraw();
  EXPECT_EQ(Records(), 3);
  EXPECT_EQ(app.clsRed, 7);
  EXPECT_EQ((std::vector<float>{app.sizeX, app.sizeY, app.rotation, app.colR, app.colG, app.colB, app.alpha}),
            (std::vector<float>{1, 1, 0, 255, 255, 255, 1}));
  app.p_SetCol(1, 2, 3, 0.1f);
  app.p_CLS2D(40, 40, 80, 1);
  EXPECT_EQ(Records(), 0);
  EXPECT_EQ((std::vector<float>{app.clsRed, app.clsGreen, app.clsBlue, app.clsAlpha, app.colR, app.alpha}),
            (std::vector<float>{40, 40, 80, 1, 255, 1}));
}

TEST_F(DrawHelpersTest, AFullListDropsFurtherRecords) {
  app.drawCount = 37470;
  app.p_Rect(0, 0, 1, 1);
  EXPECT_EQ(app.drawCount, 37485);
  app.p_Rect(0, 0, 1, 1);
  app.p_Text(0, 0, "Hello");
  EXPECT_EQ(app.drawCount, 37485);
  for (int i = 0; i < 3000; ++i) app.p_Rect(0, 0, 1, 1);
  EXPECT_EQ(app.drawCount, 2499 * 15);
}

TEST_F(DrawHelpersTest, TextCentresAndAdvancesPerCharacter) {
  app.p_Text(100, 50, "Aw", 1, 1);
  // Width of " Aw" without its last character: 7 + 7 = 14, so the origin is
  // 7 left of x; the space advances the pen onto x.
  const auto glyphs = Glyphs();
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].c, 'A');
  EXPECT_FLOAT_EQ(glyphs[0].x, 100);
  EXPECT_EQ(glyphs[1].c, 'w');
  EXPECT_FLOAT_EQ(glyphs[1].x, 107);
  EXPECT_FLOAT_EQ(glyphs[0].y, 50);
}

TEST_F(DrawHelpersTest, TextAdvancesFollowTheCharacterTable) {
  // Left and top aligned: the first glyph is one space advance right of x and
  // half a line below y. "w" advances 9, "i" 4, "r" 6, a space 7.
  app.p_Text(0, 0, "wir A");
  const auto glyphs = Glyphs();
  ASSERT_EQ(glyphs.size(), 4u);
  const float xs[] = {7, 16, 20, 33};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(glyphs[i].x, xs[i]) << i;
    EXPECT_FLOAT_EQ(glyphs[i].y, 5) << i;
  }
}

TEST_F(DrawHelpersTest, FractionalSizesTruncateTheWidthButNotThePen) {
  app.p_SetSize(1.5f);
  app.p_Text(100, 0, "AAA", 2, 1);
  // Advances of 10.5: the width sums 10, 20, 30, while the pen moves 10.5.
  const auto glyphs = Glyphs();
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_FLOAT_EQ(glyphs[0].x, 100 - 30 + 10.5f);
  EXPECT_FLOAT_EQ(glyphs[1].x, 100 - 30 + 21);
  EXPECT_FLOAT_EQ(glyphs[2].x, 100 - 30 + 31.5f);
  EXPECT_EQ(At(0).w, 1.5f);
}

TEST_F(DrawHelpersTest, ALineBreakStartsTheNextLineAtTheSameX) {
  app.p_Text(20, 30, "AB\\nC", 0, 0);
  const auto glyphs = Glyphs();
  ASSERT_EQ(glyphs.size(), 3u);
  // Both lines start at the origin: the first with its leading space, so
  // its first glyph is one advance further right.
  EXPECT_EQ(glyphs[2].c, 'C');
  EXPECT_FLOAT_EQ(glyphs[0].x, 27);
  EXPECT_FLOAT_EQ(glyphs[2].x, 20);
  EXPECT_FLOAT_EQ(glyphs[2].y, glyphs[0].y + 10);
  // Both break characters count in the width: " AB\nC" sums 7 + 7 + 7 + 7 + 6
  // before its last character.
  app.p_CLS2D();
  app.p_Text(20, 30, "AB\\nC", 2, 0);
  EXPECT_FLOAT_EQ(Glyphs()[0].x, 20 - 34 + 7);
}

TEST_F(DrawHelpersTest, InvisibleCharactersDrawNothing) {
  app.p_Text(0, 0, "");
  EXPECT_EQ(Records(), 0);
  // Code 0 is skipped without moving the pen; control codes, codes from 160
  // and the space leave gaps of one advance.
  const char16_t text[] = {'A', 0, 'B', 9, 'C', 200, 'D'};
  app.p_Text(0, 0, text, 7, 0, 0);
  const auto glyphs = Glyphs();
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_FLOAT_EQ(glyphs[1].x - glyphs[0].x, 7);
  EXPECT_FLOAT_EQ(glyphs[2].x - glyphs[1].x, 14);
  EXPECT_FLOAT_EQ(glyphs[3].x - glyphs[2].x, 14);
}

TEST_F(DrawHelpersTest, RotatedTextRunsAlongItsDirection) {
  app.p_SetRot(-90);  // rotation 90: the pen moves up the screen
  app.p_Text(100, 100, "AB", 0, 1);
  const auto glyphs = Glyphs();
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_NEAR(glyphs[0].x, 100, 1e-4);
  EXPECT_NEAR(glyphs[0].y, 93, 1e-4);
  EXPECT_NEAR(glyphs[1].y, 86, 1e-4);
}

TEST_F(DrawHelpersTest, NumbersAreRightJustified) {
  struct Case {
    int number, width;
    const char* pad;
    const char* expected;
  } cases[] = {{42, 5, "0", "00042"}, {123456, 3, " ", "456"}, {-7, 4, " ", "  -7"}, {5, 3, "ab", "ab5"},
               {0, 0, " ", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(app.p_rstr(c.number, c.width, c.pad), String(c.expected)) << c.number << " " << c.width;
  }
  c_TextBuffer buffer;
  buffer.AppendInt(12).Append(":").AppendFloat(2).Append(",").AppendFloat(1.8f);
  EXPECT_EQ(buffer.ToString(), String("12:2.0,1.7999999523162842"));
}

TEST_F(DrawHelpersTest, ButtonsTestTouchesInsideTheirBox) {
  // Slot 97 frames are 32 x 32 at size 1: the box is x +- 16, y +- 16.
  app.imageInfo[vt_image_info::Index(97, vt_image_info::FrameWidth)] = 32;
  app.imageInfo[vt_image_info::Index(97, vt_image_info::FrameHeight)] = 32;
  for (int i = 0; i < 10; ++i) app.touchX[i] = app.touchY[i] = -3717;
  app.touchDown[3] = 1;
  app.touchX[3] = 110;
  app.touchY[3] = 90;

  app.pointerDown = 1;
  EXPECT_EQ(app.p_Button(97, 100, 100, 0), 1);
  EXPECT_EQ(app.buttonHit, 1);
  EXPECT_EQ(app.p_Button0(97, 100, 100, 0), 0);  // only touch 0 counts
  EXPECT_EQ(app.p_Button(97, 126, 100, 0), 0);   // 110 is not strictly inside 110..142
  EXPECT_EQ(app.buttonHit, 0);
  EXPECT_EQ(app.p_MouseIn_Centered(100, 100, 32, 32), 1);

  app.pointerDown = 0;
  EXPECT_EQ(app.p_Button(97, 100, 100, 0), 0);
  EXPECT_EQ(app.p_MouseIn_Centered(100, 100, 32, 32), 1);  // needs only the touch

  app.pointerDown = 1;
  app.touchX[0] = 95;
  app.touchY[0] = 105;
  app.p_SetSize(0.5f);  // the box shrinks to +- 8
  EXPECT_EQ(app.p_Button0(97, 100, 100, 0), 1);
  const int beforeCount = app.drawCount;
  EXPECT_EQ(app.p_Button0(97, 80, 100, 0), 0);
  EXPECT_EQ(app.drawCount, beforeCount + 15);  // the button is drawn either way
}

}  // namespace
