// Reading the game's draw list in tests: the number of records and field f
// (game/core/draw_record.h) of record r of the current list.
#pragma once

#include "game/core/draw_record.h"
#include "game/core/my_app.h"

inline int DrawRecordCount(const c_MyApp& app) { return app.drawCount / c_MyApp::DrawRecordSize; }

inline float DrawRecordAt(const c_MyApp& app, int record, int field) {
  return app.drawList[record * c_MyApp::DrawRecordSize + field];
}
