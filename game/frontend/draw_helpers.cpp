// Drawing helpers that append records to the draw list, and pointer hit tests.

#include "game/core/my_app.h"

int c_MyApp::p_ResetDraw() { return 0; }
int c_MyApp::p_CLS2D(float red, float green, float blue, float alphaValue) { return 0; }
int c_MyApp::p_SetSize(float x, float y) { return 0; }
int c_MyApp::p_SetRot(float angle) { return 0; }
int c_MyApp::p_SetCol(float red, float green, float blue, float alphaValue) { return 0; }
int c_MyApp::p_Alpha(float alphaValue) { return 0; }
int c_MyApp::p_Rect(float x, float y, float width, float height) { return 0; }
int c_MyApp::p_Oval(float x, float y, float radiusX, float radiusY) { return 0; }
int c_MyApp::p_DrawImg(int slot, float x, float y, float frame) { return 0; }
int c_MyApp::p_Button(int slot, float x, float y, int frame) { return 0; }
int c_MyApp::p_Button0(int slot, float x, float y, int frame) { return 0; }
int c_MyApp::p_MouseIn_Centered(float x, float y, float width, float height) { return 0; }
void c_MyApp::p_AppendRecord(float kind, float x, float y, float w, float h, float frame) {}
