// A floating-point RGBA canvas with anti-aliased shape filling. Shapes are
// signed distance functions in design units; a Pen maps design units to the
// canvas at any scale, so one drawing renders natively at base, -hd and -hd2
// sizes instead of being blurred up.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace assetkit {

struct Vec2 {
  float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float length(Vec2 a) { return std::sqrt(dot(a, a)); }

// Straight (not premultiplied) colour, channels 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};
Rgba rgb(int r, int g, int b, float a = 1);
Rgba mix(Rgba a, Rgba b, float t);
Rgba lighten(Rgba c, float amount);  // towards white
Rgba darken(Rgba c, float amount);   // towards black
Rgba withAlpha(Rgba c, float a);
// Hue rotation in degrees, keeping lightness roughly the same.
Rgba hueShift(Rgba c, float degrees);

// Signed distance in design units: negative inside.
using Shape = std::function<float(Vec2)>;
// Colour of a design-unit point (gradients); a plain colour is a constant.
using Paint = std::function<Rgba(Vec2)>;

Paint solid(Rgba c);
Paint linearGradient(Vec2 from, Rgba a, Vec2 to, Rgba b);
Paint radialGradient(Vec2 centre, float radius, Rgba inner, Rgba outer);

// Primitives.
Shape circle(Vec2 c, float r);
Shape ellipse(Vec2 c, float rx, float ry);
Shape box(Vec2 c, Vec2 half, float cornerRadius = 0);
Shape capsule(Vec2 a, Vec2 b, float r);
Shape polygon(std::vector<Vec2> points);  // any simple polygon
Shape ring(Vec2 c, float r, float halfWidth);
// A star with n points, outer and inner radius, first point at angle degrees
// (0 points up, clockwise on screen).
Shape star(Vec2 c, int points, float outer, float inner, float angle = 0);
// A regular polygon with n corners, first corner at angle (0 up).
Shape regular(Vec2 c, int corners, float radius, float angle = 0);
// A gear: ring of n teeth around radius r with tooth depth d.
Shape gear(Vec2 c, int teeth, float r, float depth, float toothWidthFraction = 0.5f);

// Combinators.
Shape unite(Shape a, Shape b);
Shape unite(std::vector<Shape> shapes);
Shape intersect(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape grow(Shape a, float by);  // positive grows, negative shrinks
Shape translate(Shape a, Vec2 by);
Shape rotate(Shape a, Vec2 centre, float degrees);

// The same shape with a true inside distance: a union of parts (built with
// min) only knows the distance to the nearest part's own edge, which shows
// as seams when bevelling. This samples the shape over the box from lo to
// hi at `resolution` samples per unit and measures the depth by a distance
// transform; the edge itself still comes from the exact shape.
Shape solidify(Shape shape, Vec2 lo, Vec2 hi, float resolution);

// Position on the unit circle: angle 0 is up, growing clockwise on screen.
Vec2 polar(Vec2 centre, float radius, float degrees);

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Straight colour of a pixel.
  Rgba get(int x, int y) const;
  // Composites a colour over a pixel with the given coverage.
  void blend(int x, int y, Rgba c, float coverage);
  void set(int x, int y, Rgba c);

  // 8-bit RGBA bytes, rounded; the alpha is straight.
  std::vector<unsigned char> bytes() const;
  bool writePng(const std::string& path) const;

 private:
  int width_, height_;
  std::vector<float> pixels_;  // premultiplied RGBA
};

// Maps design units onto a canvas: canvas pixel = origin + unit * scale.
// Filling evaluates the shape at pixel centres and turns the distance into
// coverage over one pixel, so edges are anti-aliased at every scale.
class Pen {
 public:
  Pen(Canvas& canvas, float originX, float originY, float scale, int clipX, int clipY, int clipW, int clipH);
  // A pen for the whole canvas with the given scale.
  Pen(Canvas& canvas, float scale);

  float scale() const { return scale_; }
  Canvas& canvas() { return canvas_; }
  // A pen for a design drawn inside this one: its point p lands on this
  // pen's design point offset + p * scale; the clip stays the same.
  Pen nested(Vec2 offset, float scale) const;

  void fill(const Shape& shape, const Paint& paint);
  void fill(const Shape& shape, Rgba colour) { fill(shape, solid(colour)); }
  // Fill with a bevel: within width design units of the edge the colour is
  // lit from the top left and shaded towards the bottom right.
  void fillBevel(const Shape& shape, const Paint& paint, float width, float strength = 0.45f);
  // A soft drop shadow: the shape offset and blurred by softness units.
  void shadow(const Shape& shape, Vec2 offset, float softness, Rgba colour);
  // Glow around a shape fading over radius units.
  void glow(const Shape& shape, float radius, Rgba colour);
  // Sets whole design-unit cells (for pixel designs at base size).
  void pixel(int ux, int uy, Rgba colour);

 private:
  // Calls coverage for the clipped pixels that lie within reach pixels of
  // the shape.
  template <typename Coverage>
  void forEachPixel(const Shape& shape, float reach, Coverage coverage);

  Canvas& canvas_;
  float originX_, originY_, scale_;
  int clipX_, clipY_, clipW_, clipH_;
};

}  // namespace assetkit
