// Control actions from keys, joysticks, iCade letters and on-screen controls; steering.

#include "game/core/my_app.h"

int c_MyApp::p_PlayKey(int action, int mode, int player) { return 0; }
int c_MyApp::p_PlayKeyAll(int action, int mode) { return 0; }
float c_MyApp::p_StickX(int stick, int player) { return 0; }
float c_MyApp::p_StickY(int stick, int player) { return 0; }
int c_MyApp::p_AnalogueControl() { return 0; }
int c_MyApp::p_iCade(int onOff) { return 0; }
int c_MyApp::p_Touch(float x, float y, float w, float h) { return 0; }
int c_MyApp::p_ReadICade() { return 0; }
int c_MyApp::p_OnScreenControls() { return 0; }
int c_MyApp::p_TiltControls() { return 0; }
