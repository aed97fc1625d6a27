// Reading the game's draw list in tests: record r of the current list and
// the meaning of its fields.
#pragma once

#include "game/core/my_app.h"

enum DrawRecordField {
  kRecordKind = 0,  // an image slot, or a rectangle or ellipse kind
  kRecordX = 1,
  kRecordY = 2,
  kRecordRotation = 3,
  kRecordWidth = 4,
  kRecordHeight = 5,
  kRecordFrame = 6,
  kRecordAlpha = 7,
  kRecordRed = 10,
  kRecordGreen = 11,
  kRecordBlue = 12,
};

inline int DrawRecordCount(const c_MyApp& app) { return app.drawCount / c_MyApp::DrawRecordSize; }

inline float DrawRecordAt(const c_MyApp& app, int record, int field) {
  return app.drawList[record * c_MyApp::DrawRecordSize + field];
}
