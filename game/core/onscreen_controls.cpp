// Touch-screen controls: the on-screen d-pad with two buttons, and tilt
// steering with its calibration button. Both are switched off on the desktop
// by their module flags and run only where a platform sets them.

#include <algorithm>
#include <cmath>

#include "game/core/my_app.h"
#include "game/frontend/asset_table.h"
#include "input/input_device.h"

namespace {

constexpr int kPadSheet = vt_assets_PadSlot;
constexpr int kIconSheet = vt_assets_IconsSlot;
constexpr int kOnScreenHeld = 1;
constexpr int kPadCentreFrame = 5;
constexpr int kPadButtonFrame = 0;
constexpr int kCalibrateFrame = 7;
// Settings that place the pad: x from the left, y from the bottom, size in tenths.
constexpr int kPadXSetting = 10;
constexpr int kPadYSetting = 11;
constexpr int kPadSizeSetting = 12;

// Eases a smoothed tilt value a quarter of the way to its target and snaps
// it there once it is close.
float Smoothed(float smooth, float target) {
  smooth += (target - smooth) * 0.25f;
  return std::fabs(target - smooth) < 0.005f ? target : smooth;
}

}  // namespace

int c_MyApp::p_OnScreenControls() {
  if (vt_Brakkel_OnScreenControls != 1 || screen <= 5 || vt_Brakkel_iCadeControls == 1) return 0;

  settings[kPadXSetting] = std::clamp(settings[kPadXSetting], 32, static_cast<int>(vt_Brakkel_jscrw - 32));
  settings[kPadYSetting] = std::clamp(settings[kPadYSetting], 32, static_cast<int>(vt_Brakkel_jscrh - 32));
  if (settings[kPadSizeSetting] <= 7) settings[kPadSizeSetting] = 8;
  if (settings[kPadSizeSetting] > 25) settings[kPadSizeSetting] = 25;
  padX = settings[kPadXSetting];
  padY = static_cast<int>(vt_Brakkel_jscrh - settings[kPadYSetting]);
  padScale = settings[kPadSizeSetting] / 10.0f;

  // The d-pad: its four arms hold the directions while play runs.
  p_SetRot(0);
  p_SetCol(255, 255, 255, 0.6f);
  p_SetSize(padScale);
  const float arm = 32 * padScale;
  struct Arm {
    float x, y;
    int frame;
    int action;
  };
  const Arm arms[] = {
      {padX - arm, static_cast<float>(padY), 4, 3},
      {static_cast<float>(padX), padY - arm, 1, 0},
      {static_cast<float>(padX), padY + arm, 9, 8},
      {padX + arm, static_cast<float>(padY), 6, 5},
  };
  for (const Arm& a : arms) {
    if (p_Button(kPadSheet, a.x, a.y, a.frame) != 0 && paused == 0) virtualKeys[a.action] = kOnScreenHeld;
  }
  p_DrawImg(kPadSheet, padX, padY, kPadCentreFrame);

  // While paused the pad can be dragged by its centre with one finger and
  // resized by spreading two: one tenth per 16 units.
  if (paused > 0) {
    p_SetSize(3);
    const bool secondTouchUp = touchDown[1] == 0;
    if (p_Button0(kPadSheet, padX, padY, kPadButtonFrame) != 0 && secondTouchUp) {
      settings[kPadXSetting] = touchX[0];
      settings[kPadYSetting] = static_cast<int>(vt_Brakkel_jscrh - touchY[0]);
    }
    if (secondTouchUp) {
      pinchActive = 0;
      pinchLast = 0;
    }
    if (touchDown[0] != 0 && touchDown[1] != 0) {
      const int spread = -std::abs(touchX[0] - touchX[1]) / 16;
      if (pinchActive == 1) settings[kPadSizeSetting] += pinchLast - spread;
      pinchLast = spread;
      pinchActive = 1;
    }
  }

  // Two buttons mirror the pad on the right-hand side; they work while paused too.
  p_SetSize(1.5f * padScale);
  const float offset = 24 * padScale;
  if (p_Button(kPadSheet, vt_Brakkel_jscrw - (padX - offset), padY - offset, kPadButtonFrame) != 0) {
    virtualKeys[10] = kOnScreenHeld;
  }
  if (p_Button(kPadSheet, vt_Brakkel_jscrw - (padX + offset), padY + offset, kPadButtonFrame) != 0) {
    virtualKeys[11] = kOnScreenHeld;
  }
  return 0;
}

// Tilt is measured and shown, not applied: play steers only by `steer`.
int c_MyApp::p_TiltControls() {
  if (vt_Brakkel_AccelerometerControls != 1 || vt_Brakkel_iCadeControls == 1) return 0;
  p_SetRot(0);
  p_SetCol(255, 255, 255);
  blend = 1;
  tiltX = vt_input_AccelX() - accelZeroX;
  tiltY = vt_input_AccelY() - accelZeroY;

  p_SetSize(1.5f);
  p_Alpha(0.8f);
  tiltSmoothX = Smoothed(tiltSmoothX, tiltX);
  tiltSmoothY = Smoothed(tiltSmoothY, tiltY);

  // Calibration: the current reading becomes the rest position.
  if (p_Button(kIconSheet, 24, vt_Brakkel_jscrh - 24, kCalibrateFrame) != 0) {
    accelZeroX = vt_input_AccelX();
    accelZeroY = vt_input_AccelY();
  }

  p_SetCol(100, 255, 100, 0.6f);
  p_SetSize(1);
  p_Oval(24 + 20 * tiltSmoothX, vt_Brakkel_jscrh - 24 + 20 * tiltSmoothY, 4, 4);
  return 0;
}
