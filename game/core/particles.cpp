// Particles (dust, sparks, score numbers) and the star field.

#include "game/core/my_app.h"

int c_MyApp::p_Ink(int colour, int brightness) { return 0; }
int c_MyApp::p_FreeParticle() { return 0; }
int c_MyApp::p_ThrowParticle(float x, float y, int kind, int colour, float angle, float speed) { return 0; }
int c_MyApp::p_Gimme(int points, float x, float y) { return 0; }
int c_MyApp::p_DoParticles() { return 0; }
int c_MyApp::p_ResetStars(int n) { return 0; }
int c_MyApp::p_DoStars(float dx, float dy) { return 0; }
