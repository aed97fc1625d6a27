// The game module's entry points: its share of vtInit and vtMain, which
// creates the one application object.

#include "game/core/globals.h"
#include "game/core/my_app.h"
#include "host/app.h"

void vtInitGame() { vt_Brakkel_SetStartValues(); }

int vtMain() {
  (new c_MyApp())->m_new();
  return 0;
}
