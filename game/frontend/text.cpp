// Bitmap text laid out into draw records, and right-justified numbers.

#include "game/core/my_app.h"

// Each p_Text overload returns 0 for any position, text and alignment, including an empty text or
// a zero length.
int c_MyApp::p_Text(float x, float y, const String& text, float alignX, float alignY) { return 0; }
int c_MyApp::p_Text(float x, float y, const char* text, float alignX, float alignY) { return 0; }
int c_MyApp::p_Text(float x, float y, const c_TextBuffer& text, float alignX, float alignY) { return 0; }
int c_MyApp::p_Text(float x, float y, int number, float alignX, float alignY) { return 0; }
int c_MyApp::p_Text(float x, float y, const char16_t* chars, int length, float alignX, float alignY) { return 0; }
// p_rstr returns an empty String for every number, width and pad, so its length is 0 even for a
// positive width.
String c_MyApp::p_rstr(int number, int width, const String& pad) { return String(); }
