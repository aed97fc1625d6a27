// The graphics context and the vt_graphics_ module functions.
// (Skeleton: the members the host's delegate uses; the rendering work fills in the rest.)
#pragma once

#include "graphics/graphics_device.h"

class c_Image;

int vt_graphics_SetGraphicsDevice(gxtkGraphics* device);
int vt_graphics_SetFont(c_Image* font, int firstChar);
int vt_graphics_BeginRender();
int vt_graphics_EndRender();
