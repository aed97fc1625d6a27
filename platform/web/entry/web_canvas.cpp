// What the page asks the game about its canvas: the resolution of images a
// canvas size needs (the page fetches those files before the game reads
// them), whether the first screens have shown (loaded, and the menu in
// place: the page then fetches the rest), whether the canvas may change
// shape now; and the page tells it the streamed tune has come.
#include <emscripten.h>

#include "game/core/my_app.h"
#include "game/core/asset_table.h"
#include "host/app.h"

// The page asks this as soon as the program is instantiated, before the
// runtime is up and any constructor has run: it must stay a pure function.
extern "C" EMSCRIPTEN_KEEPALIVE int brakkel_web_HdFactor(int width, int height) {
  return vt_assets_HdFactor(width, height);
}

extern "C" EMSCRIPTEN_KEEPALIVE int brakkel_web_FirstScreensShown() {
  const c_MyApp* app = static_cast<c_MyApp*>(vt_app__app);
  if (!app || app->loaderStep != 0) return 0;
  return app->screen != c_MyApp::ScreenMenu || app->menuSlide == 0 ? 1 : 0;
}

// Whether the canvas may take a new shape now: not while a game is played,
// where a new shape would move the play area under the ball.
extern "C" EMSCRIPTEN_KEEPALIVE int brakkel_web_MayReshape() {
  const c_MyApp* app = static_cast<c_MyApp*>(vt_app__app);
  return !app || app->screen < c_MyApp::ScreenPlay ? 1 : 0;
}

// The streamed tune, fetched by the page after the menu showed, is in the
// file system: the game decodes it now, as its loader does on the desktop,
// so that the first game starts without the wait.
extern "C" EMSCRIPTEN_KEEPALIVE void brakkel_web_PrepareTune() {
  if (c_MyApp* app = static_cast<c_MyApp*>(vt_app__app)) app->p_PrepareTune();
}
