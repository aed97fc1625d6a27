// Touch-screen controls: the on-screen d-pad with two buttons, and tilt
// steering with its calibration button. Both are switched off on the desktop
// by their module flags and run only where a platform sets them.

#include <algorithm>
#include <cmath>

#include "game/core/actions.h"
#include "game/core/asset_slots.h"
#include "game/core/my_app.h"
#include "game/core/settings.h"
#include "input/input_device.h"

namespace {

constexpr int OnScreenHeld = 1;
constexpr int PadCentreFrame = 5;
constexpr int PadButtonFrame = 0;
constexpr int CalibrateFrame = 7;
// The pad's centre stays this far inside the virtual screen.
constexpr int PadMargin = 32;
// The pad's size in tenths is kept within these.
constexpr int PadSizeSmallest = 8;
constexpr int PadSizeLargest = 25;
constexpr float TenthsPerUnit = 10;
constexpr float PadAlpha = 0.6f;
// Distance of an arm from the pad's centre, and of a button from the mirrored centre, at size 1.
constexpr float ArmReach = 32;
constexpr float ButtonReach = 24;
constexpr float ButtonSize = 1.5f;
// While paused the centre is a large handle, and spreading two fingers by
// this many units adds a tenth to the size.
constexpr float DragHandleSize = 3;
constexpr int PinchUnitsPerTenth = 16;

// Eases a smoothed tilt value a quarter of the way to its target and snaps
// it there once it is close.
float Smoothed(float smooth, float target) {
  smooth += (target - smooth) * 0.25f;
  return std::fabs(target - smooth) < 0.005f ? target : smooth;
}

}  // namespace

int c_MyApp::p_OnScreenControls() {
  if (vt_Brakkel_OnScreenControls != 1 || screen <= 5 || vt_Brakkel_iCadeControls == 1) return 0;
  p_PlacePad();
  p_PressPadArms();
  if (paused > 0) p_MoveAndResizePad();
  p_PressPadButtons();
  return 0;
}

// Keeps the pad's settings in range and places the pad by them.
void c_MyApp::p_PlacePad() {
  using namespace vt_settings;
  settings[PadX] = std::clamp(settings[PadX], PadMargin, static_cast<int>(vt_Brakkel_jscrw - PadMargin));
  settings[PadY] = std::clamp(settings[PadY], PadMargin, static_cast<int>(vt_Brakkel_jscrh - PadMargin));
  if (settings[PadSize] < PadSizeSmallest) settings[PadSize] = PadSizeSmallest;
  if (settings[PadSize] > PadSizeLargest) settings[PadSize] = PadSizeLargest;
  padX = settings[PadX];
  padY = static_cast<int>(vt_Brakkel_jscrh - settings[PadY]);
  padScale = settings[PadSize] / TenthsPerUnit;
}

// The d-pad: its four arms hold the directions while play runs.
void c_MyApp::p_PressPadArms() {
  p_SetRot(0);
  p_SetCol(255, 255, 255, PadAlpha);
  p_SetSize(padScale);
  const float arm = ArmReach * padScale;
  struct Arm {
    float x, y;
    int frame;
    int action;
  };
  const Arm arms[] = {
      {padX - arm, static_cast<float>(padY), 4, vt_actions::Left},
      {static_cast<float>(padX), padY - arm, 1, vt_actions::Up},
      {static_cast<float>(padX), padY + arm, 9, vt_actions::Down},
      {padX + arm, static_cast<float>(padY), 6, vt_actions::Right},
  };
  for (const Arm& a : arms) {
    if (p_Button(vt_assets::PadSlot, a.x, a.y, a.frame) != 0 && paused == 0) virtualKeys[a.action] = OnScreenHeld;
  }
  p_DrawImg(vt_assets::PadSlot, padX, padY, PadCentreFrame);
}

// While paused the pad can be dragged by its centre with one finger and
// resized by spreading two.
void c_MyApp::p_MoveAndResizePad() {
  using namespace vt_settings;
  p_SetSize(DragHandleSize);
  const bool secondTouchUp = touchDown[1] == 0;
  if (p_Button0(vt_assets::PadSlot, padX, padY, PadButtonFrame) != 0 && secondTouchUp) {
    settings[PadX] = touchX[0];
    settings[PadY] = static_cast<int>(vt_Brakkel_jscrh - touchY[0]);
  }
  if (secondTouchUp) {
    pinchActive = 0;
    pinchLast = 0;
  }
  if (touchDown[0] != 0 && touchDown[1] != 0) {
    const int spread = -std::abs(touchX[0] - touchX[1]) / PinchUnitsPerTenth;
    if (pinchActive == 1) settings[PadSize] += pinchLast - spread;
    pinchLast = spread;
    pinchActive = 1;
  }
}

// Two buttons mirror the pad on the right-hand side; they work while paused too.
void c_MyApp::p_PressPadButtons() {
  p_SetSize(ButtonSize * padScale);
  const float offset = ButtonReach * padScale;
  if (p_Button(vt_assets::PadSlot, vt_Brakkel_jscrw - (padX - offset), padY - offset, PadButtonFrame) != 0) {
    virtualKeys[vt_actions::ButtonA] = OnScreenHeld;
  }
  if (p_Button(vt_assets::PadSlot, vt_Brakkel_jscrw - (padX + offset), padY + offset, PadButtonFrame) != 0) {
    virtualKeys[vt_actions::ButtonB] = OnScreenHeld;
  }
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
  if (p_Button(vt_assets::IconsSlot, 24, vt_Brakkel_jscrh - 24, CalibrateFrame) != 0) {
    accelZeroX = vt_input_AccelX();
    accelZeroY = vt_input_AccelY();
  }

  p_SetCol(100, 255, 100, 0.6f);
  p_SetSize(1);
  p_Oval(24 + 20 * tiltSmoothX, vt_Brakkel_jscrh - 24 + 20 * tiltSmoothY, 4, 4);
  return 0;
}
