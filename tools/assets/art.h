// The painters of the game's images. Each image is a sheet of equal frames
// laid out left to right, top to bottom; a painter draws one frame in
// design units (the frame's size at base resolution) and is rendered at
// every resolution factor.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assetkit/canvas.h"

namespace art {

using assetkit::Pen;

struct ImageArt {
  std::string name;  // file base name, as in the asset table
  int columns;       // frames per row of the sheet
  // Draws one frame. The pen maps design units to the frame.
  std::function<void(Pen&, int frame)> paint;
};

// Every slot image of the asset table.
const std::vector<ImageArt>& slotImages();
const ImageArt* findArt(const std::string& name);

// Renders a whole sheet at a resolution factor.
assetkit::Canvas renderSheet(const ImageArt& art, int frameWidth, int frameHeight, int frameCount, int factor);

// The default font strip (base size only).
assetkit::Canvas renderDefaultFont();

// Painters, one per image (in their own files).
void paintGfx(Pen& pen, int frame);
void paintParts(Pen& pen, int frame);
void paintMenu(Pen& pen, int frame);
void paintLogo(Pen& pen, int frame);
void paintMakerLogo(Pen& pen, int frame);
void paintTestcard(Pen& pen, int frame);
void paintButtons(Pen& pen, int frame);
void paintIcons(Pen& pen, int frame);
void paintDpad(Pen& pen, int frame);
void paintBadges(Pen& pen, int frame);
void paintFont(Pen& pen, int frame);
// The game's icon in a 32 x 32 design frame.
void paintAppIcon(Pen& pen);

}  // namespace art
