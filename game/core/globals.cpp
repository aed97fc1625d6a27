// The game module's globals, their start values and the program's main.

#include "game/core/globals.h"

#include "game/core/my_app.h"

float vt_Brakkel_rawscrw = 0;
float vt_Brakkel_rawscrh = 0;
float vt_Brakkel_jscrw = 0;
float vt_Brakkel_jscrh = 0;
float vt_Brakkel_overscan = 0;
int vt_Brakkel_isOuya = 0;
int vt_Brakkel_HasMusic = 0;
int vt_Brakkel_HasMusicStream = 0;
int vt_Brakkel_DebugMode = 0;
int vt_Brakkel_iCadeControls = 0;
int vt_Brakkel_OnScreenControls = 0;
int vt_Brakkel_AccelerometerControls = 0;
Array<String> vt_Brakkel_CreditText;
int vt_random_Seed = 0;

// The credit lines; their wording belongs to the credits box.
static Array<String> CreditLines() {
  Array<String> lines(49);
  for (int i = 0; i < lines.Length(); ++i) lines[i] = (i % 8 == 7) ? String("-=-=-") : String("");
  lines[0] = "Brakkel";
  lines[48] = "End";
  return lines;
}

void vt_Brakkel_SetStartValues() {
  vt_Brakkel_rawscrw = 640;
  vt_Brakkel_rawscrh = 480;
  vt_Brakkel_jscrw = 640;
  vt_Brakkel_jscrh = 480;
  vt_Brakkel_overscan = 0;
  vt_Brakkel_isOuya = 0;
  vt_Brakkel_HasMusic = 0;
  vt_Brakkel_HasMusicStream = 1;
  vt_Brakkel_DebugMode = 0;
  vt_Brakkel_iCadeControls = 0;
  vt_Brakkel_OnScreenControls = 0;
  vt_Brakkel_AccelerometerControls = 0;
  vt_Brakkel_CreditText = CreditLines();
  vt_random_Seed = 1234;
}
