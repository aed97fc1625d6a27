// What the page asks the game about its canvas: the resolution of images a
// canvas size needs (the page fetches those files before the game reads
// them), whether the game has loaded its images (the page then fetches
// the other resolutions), and whether the canvas may change shape now.
#include <emscripten.h>

#include "game/core/my_app.h"
#include "game/core/asset_table.h"
#include "host/app.h"

extern "C" EMSCRIPTEN_KEEPALIVE int brakkel_web_HdFactor(int width, int height) {
  return vt_assets_HdFactor(width, height);
}

extern "C" EMSCRIPTEN_KEEPALIVE int brakkel_web_ImagesLoaded() {
  const c_MyApp* app = static_cast<c_MyApp*>(vt_app__app);
  return app && app->loaderStep == 0 ? 1 : 0;
}

// Whether the canvas may take a new shape now: not while a game is played,
// where a new shape would move the play area under the ball.
extern "C" EMSCRIPTEN_KEEPALIVE int brakkel_web_MayReshape() {
  const c_MyApp* app = static_cast<c_MyApp*>(vt_app__app);
  return !app || app->screen < c_MyApp::ScreenPlay ? 1 : 0;
}
