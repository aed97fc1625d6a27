// Fields of a draw record: Size consecutive floats in c_MyApp::drawList,
// appended by the drawing helpers and drawn in order by every render.
// Fields 8, 9 and 14 are not used.
#pragma once

namespace vt_draw_record {

constexpr int Kind = 0;  // an image slot, or vt_Brakkel_Missing (rectangle) or vt_Brakkel_EllipseKind
constexpr int X = 1;     // top-left of a rectangle, centre of an ellipse or image
constexpr int Y = 2;
constexpr int Rotation = 3;  // degrees, images only
constexpr int Width = 4;     // rectangle size, ellipse radii or image scale
constexpr int Height = 5;
constexpr int Frame = 6;  // image frame, truncated when drawn; 0 for shapes
constexpr int Alpha = 7;
constexpr int Red = 10;
constexpr int Green = 11;
constexpr int Blue = 12;
constexpr int Blend = 13;
constexpr int Size = 15;
static_assert(Blend < Size, "every field lies inside the record");

}  // namespace vt_draw_record
