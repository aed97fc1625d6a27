// The credits box: a television test card (a grid of cells with colour
// ramps along its edges, the round test-card picture, four dials showing the
// screen sizes and frame rates) over which the credit lines roll upward.
// Its cells fly outward while it opens or closes.

#include <algorithm>
#include <cmath>

#include "game/frontend/overlay_parts.h"
#include "graphics/graphics_context.h"

using namespace overlay;

namespace {

constexpr int FullyOpen = c_MyApp::BoxAnimationSteps;
// Cells across the longer side of the screen.
constexpr float CellsAcross = 12;
constexpr float LinePitch = 16;
constexpr int DialFaceFrame = 12;

// The test card's grid for the current screen and opening step.
struct CardGrid {
  float pitch;    // distance between cell centres
  int cols, rows;
  float x0, y0;   // the card's top-left corner
  float cell;     // drawn cell size, growing while the box opens
  float spread;   // 30 - opening step: how far the cells have flown out
  float fade;     // alpha of everything but the credit roll
};

CardGrid MakeGrid(float width, float height, int anim) {
  CardGrid grid;
  grid.pitch = std::max(width, height) / CellsAcross;
  grid.cols = static_cast<int>(width / grid.pitch);
  grid.rows = static_cast<int>(height / grid.pitch);
  grid.x0 = width / 2 - static_cast<float>(grid.cols) * grid.pitch / 2;
  grid.y0 = height / 2 - static_cast<float>(grid.rows) * grid.pitch / 2;
  grid.cell = anim < 20 ? grid.pitch * static_cast<float>(anim) / 20 : grid.pitch;
  grid.spread = static_cast<float>(FullyOpen - anim);
  grid.fade = static_cast<float>(anim) / FullyOpen;
  return grid;
}

// Signed offset of a cell from the card's middle, never 0, so that every
// cell flies away from the centre.
int FromMiddle(int index, int count) {
  int offset = index - count / 2;
  if (offset < 1) --offset;
  return offset;
}

// A colour channel of the ramps along the edges: truncated, then limited to
// 0..255.
float Channel(float value) { return static_cast<float>(std::clamp(static_cast<int>(value), 0, 255)); }

// The colour ramps run from the second cell of an edge to the last but one.
void EdgeInset(c_MyApp& app, const CardGrid& grid, int i, int j, float x, float y) {
  const float d = grid.cell;
  const float across = static_cast<float>(std::max(1, grid.cols - 2));
  const float down = static_cast<float>(std::max(1, grid.rows - 2));
  const float p = 512 * static_cast<float>(i - 1) / across;
  const float q = 512 * static_cast<float>(j - 1) / down;
  if (j == 0) {
    app.p_SetCol(Channel(p), Channel(512 - p), 0);
    app.p_Rect(x + 8, y, d - 16, d);
  } else if (j == grid.rows) {
    const float grey = Channel(255 * static_cast<float>(i - 1) / across);
    app.p_SetCol(grey, grey, grey);
    app.p_Rect(x + 8, y, d - 16, d);
  } else if (i == 0) {
    app.p_SetCol(0, Channel(512 - q), Channel(q));
    app.p_Rect(x, y + 8, d, d - 16);
  } else {
    app.p_SetCol(Channel(512 - q), 0, Channel(q));
    app.p_Rect(x, y + 8, d, d - 16);
  }
}

void InnerInset(c_MyApp& app, const CardGrid& grid, int i, int j, float x, float y) {
  const float d = grid.cell;
  app.p_SetCol(128, 128, 128);
  // In the last inner row the middle cells join into one strip.
  if (j == grid.rows - 1 && i > 3 && i < grid.cols - 2) {
    app.p_Rect(x - 6, y + 2, i == grid.cols - 3 ? d + 4 : d + 24, d - 4);
  } else {
    app.p_Rect(x + 2, y + 2, d - 4, d - 4);
  }
}

void Cells(c_MyApp& app, const CardGrid& grid) {
  const float d = grid.cell, k = grid.spread;
  for (int i = 0; i <= grid.cols; ++i) {
    for (int j = 0; j <= grid.rows; ++j) {
      const float u = static_cast<float>(FromMiddle(i, grid.cols));
      const float v = static_cast<float>(FromMiddle(j, grid.rows));
      const float x = grid.x0 + static_cast<float>(i) * grid.pitch + k * u * std::fabs(u) - d / 2;
      const float y = grid.y0 + static_cast<float>(j) * grid.pitch + k * v * std::fabs(v) - d / 2;
      const bool outerI = i == 0 || i == grid.cols, outerJ = j == 0 || j == grid.rows;
      if (outerI || outerJ) {
        app.p_SetCol(0, 0, 0);
      } else {
        app.p_SetCol(255, 255, 255);
      }
      app.p_Rect(x, y, d + 1, d + 1);
      if (!outerI && !outerJ) {
        InnerInset(app, grid, i, j, x, y);
      } else if (!(outerI && outerJ)) {
        EdgeInset(app, grid, i, j, x, y);
      }
    }
  }
}

void CreditRoll(c_MyApp& app, float width, float height, float k) {
  app.creditScroll -= 0.3f;
  if (AnyHeld(app, {vt_actions::Up, vt_actions::Down})) app.creditScroll -= 1.5f;
  if (app.creditScroll < -16) {
    app.creditScroll += 16;
    ++app.creditLine;
  }
  const int count = vt_Brakkel_CreditText.Length();
  if (count == 0) return;
  app.p_SetSize(1);
  for (int t = -3; t <= 4; ++t) {
    int index = (t + app.creditLine) % count;
    if (index < 0) index += count;
    const float y = LinePitch * static_cast<float>(t) + app.creditScroll;
    const float f = std::clamp(std::fabs(y / 40) - 0.3f, 0.0f, 1.0f);
    app.p_SetCol(255, 255, 255, 1 - f);
    app.p_Text(width / 2 + 24, y + height / 2 - 24 * k, vt_Brakkel_CreditText[index], 0.8f, 0.8f);
  }
}

void DialFace(c_MyApp& app, const CardGrid& grid, float x, float y) {
  app.p_SetCol(255, 255, 255, grid.fade);
  app.p_Oval(x, y, grid.cell, grid.cell);
  app.p_SetCol(128, 128, 128);
  app.p_Oval(x, y, grid.cell - 3, grid.cell - 3);
  app.p_SetCol(255, 255, 255);
}

void DialFigures(c_MyApp& app, float x, float y, int first, int second, int third) {
  app.p_SetSize(1);
  app.p_Text(x, y - 16, first, 0.8f, 0.8f);
  app.p_Text(x, y, second, 0.8f, 0.8f);
  app.p_Text(x, y + 16, third, 0.8f, 0.8f);
}

void Dials(c_MyApp& app, const CardGrid& grid, float width, float height) {
  const float k = grid.spread, c = grid.pitch;
  const float left = grid.x0 + 1.5f * c - 6 * k;
  const float right = grid.x0 + (static_cast<float>(grid.cols) - 1.5f) * c + 6 * k;
  const float top = grid.y0 + 1.5f * c - 3 * k;
  const float bottom = grid.y0 + (static_cast<float>(grid.rows) - 1.5f) * c + 3 * k;

  DialFace(app, grid, left, top);
  DialFigures(app, left, top, vt_graphics_DeviceWidth(), vt_graphics_DeviceHeight(), app.updateFps);
  DialFace(app, grid, right, top);
  DialFigures(app, right, top, static_cast<int>(width), static_cast<int>(height), app.renderFps);
  DialFace(app, grid, left, bottom);
  app.p_SetSize(1);
  app.p_DrawImg(vt_assets::ButtonsSlot, left, bottom, DialFaceFrame);
  DialFace(app, grid, right, bottom);
  app.p_SetSize(0.3f);
  app.p_DrawImg(vt_assets::MakerLogoSlot, right, bottom, 0);
}

}  // namespace

int c_MyApp::p_CreditBox() {
  const float width = vt_Brakkel_jscrw, height = vt_Brakkel_jscrh;
  const CardGrid grid = MakeGrid(width, height, creditsAnim);
  const float k = grid.spread;

  p_ResetDraw();
  p_Alpha(grid.fade);
  Cells(*this, grid);

  p_SetSize(1);
  p_SetCol(255, 255, 255, grid.fade);
  p_DrawImg(vt_assets::TestCardSlot, width / 2, height / 2 - 24 * k, 0);

  CreditRoll(*this, width, height, k);

  p_SetSize(0.4f);
  p_SetCol(255, 255, 255, grid.fade);
  p_DrawImg(vt_assets::TitleLogoSlot, width / 2, grid.y0 + static_cast<float>(grid.rows - 1) * grid.pitch + 4 * k, 0);

  Dials(*this, grid, width, height);
  CloseOnTapOrKey(*this, creditsOpen);
  p_ResetDraw();
  return 0;
}
