// The batching graphics device over OpenGL 1.x and its surfaces.
// (Skeleton: the members the host's delegate uses; the rendering work fills in the rest.)
#pragma once

#include "host/vantel_types.h"

class gxtkGraphics : public Object {
 public:
  gxtkGraphics();
  // 0: nothing to draw, 1: draw the frame, 2: draw the loading screen.
  virtual int BeginRender();
  virtual void EndRender();
  virtual void DiscardGraphics();
};
