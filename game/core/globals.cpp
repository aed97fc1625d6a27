// The game module's globals and their start values.

#include "game/core/globals.h"

#include "game/core/my_app.h"
#include "base/random.h"
#include "host/window_system.h"

// The nominal size p_FitVirtualScreen divides by; vt_Brakkel_SetStartValues sets it to the window
// size.
float vt_Brakkel_rawscrw = 0;
float vt_Brakkel_rawscrh = 0;
// Begins at the window size, and every render recomputes it from the device.
float vt_Brakkel_jscrw = 0;
float vt_Brakkel_jscrh = 0;
// p_OnCreate raises this to 64 on Ouya.
float vt_Brakkel_overscan = 0;
int vt_Brakkel_isOuya = 0;
int vt_Brakkel_HasMusic = 0;
int vt_Brakkel_HasMusicStream = 0;
int vt_Brakkel_DebugMode = 0;
int vt_Brakkel_iCadeControls = 0;
int vt_Brakkel_OnScreenControls = 0;
int vt_Brakkel_AccelerometerControls = 0;
Array<String> vt_Brakkel_CreditText;

// The credit lines of the credits box, rolled round in this order: who made
// the game, its development tools, graphics and font, audio, and thanks.
static Array<String> CreditLines() {
  static const char* const text[] = {
      "Brakkel",
      "",
      "A game by",
      "The Brakkel developers",
      "",
      "-=-=-",
      "",
      "Made with",
      "C++20 and GCC",
      "CMake and Ninja",
      "GLFW for the window",
      "OpenGL for drawing",
      "",
      "-=-=-",
      "",
      "Graphics",
      "Drawn by code with",
      "our own image tools",
      "libpng (PNG Group)",
      "stb_image_write by",
      "Sean Barrett",
      "",
      "Font",
      "Our own pixel font",
      "",
      "-=-=-",
      "",
      "Audio",
      "Effects and the tune",
      "synthesised by our",
      "own sound tools",
      "OpenAL Soft",
      "libvorbisfile (Xiph.Org)",
      "libvorbisenc (Xiph.Org)",
      "",
      "-=-=-",
      "",
      "Thanks",
      "The GLFW developers",
      "The OpenAL Soft team",
      "Sean Barrett for stb",
      "Xiph.Org for Vorbis",
      "The Debian project",
      "",
      "And you, for playing!",
      "",
      "-=-=-",
      "",
      "End",
  };
  // The count comes from the table itself.
  Array<String> lines(static_cast<int>(sizeof(text) / sizeof(text[0])));
  for (int i = 0; i < lines.Length(); ++i) lines[i] = text[i];
  return lines;
}

void vt_Brakkel_SetStartValues() {
  vt_Brakkel_rawscrw = vt_window_Width;
  vt_Brakkel_rawscrh = vt_window_Height;
  vt_Brakkel_jscrw = vt_window_Width;
  vt_Brakkel_jscrh = vt_window_Height;
  vt_Brakkel_overscan = 0;
  vt_Brakkel_isOuya = 0;
  vt_Brakkel_HasMusic = 0;
  // With HasMusic 0 the music player is never initialised, and updates and renders skip it; only
  // the streamed tune plays.
  vt_Brakkel_HasMusicStream = 1;
  vt_Brakkel_DebugMode = 0;
  vt_Brakkel_iCadeControls = 0;
  vt_Brakkel_OnScreenControls = 0;
  vt_Brakkel_AccelerometerControls = 0;
  // Builds a fresh array on each call, replacing the old one.
  vt_Brakkel_CreditText = CreditLines();
  // The random generator starts from a fixed seed.
  vt_random_Seed = 1234;
}
