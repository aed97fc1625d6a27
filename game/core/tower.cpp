// Tower generation from a seed, the row tidy pass and the solidity test.

#include "game/core/my_app.h"

double vt_random_Rnd() { return 0; }
double vt_random_Rnd3(float a) { return 0; }
double vt_random_Rnd2(float a, float b) { return 0; }

int c_MyApp::p_BuildLevel() { return 0; }
int c_MyApp::p_TidyRow() { return 0; }
int c_MyApp::p_isSolid(int v) { return 0; }
