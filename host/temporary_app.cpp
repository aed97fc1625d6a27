// A stand-in application until the game's own application object exists: it
// runs the loop at 60 updates per second and clears the window to the play
// background colour. Self-contained, so removing this file removes it whole.
#include <GL/gl.h>

#include "host/app.h"

namespace {

class c_StandInApp : public c_App {
 public:
  int p_OnCreate() override {
    vt_app_SetUpdateRate(60);
    return 0;
  }
  int p_OnRender() override {
    glClearColor(0.0f, 0.0f, 80.0f / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return 0;
  }
};

}  // namespace

void vtInitGame() {}

int vtMain() {
  (new c_StandInApp)->m_new();
  return 0;
}
