/*
 * Builds colours, paints and shapes as closures over captured values, then rasterises them onto a
 * float canvas that stores premultiplied RGBA. Shapes return signed distances in design units
 * (negative inside), and each combinator wraps other closures, so a drawing is a tree of lambdas
 * evaluated once per pixel. A Pen turns a pixel centre into a design point through its origin and
 * scale. Its forEachPixel skips 8-pixel blocks far from the shape, and each drawing call turns the
 * distance into coverage and composites it through Canvas::blend. Canvas::bytes un-premultiplies
 * back to straight 8-bit RGBA, which writePng passes to stb_image_write.
 */
#include "assetkit/canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <limits>

namespace assetkit {

namespace {
constexpr float Pi = 3.14159265358979f;
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float radians(float degrees) { return degrees * Pi / 180.0f; }
}  // namespace

// Only the colour channels are divided by 255, so rgb(255, 150, 35) gives about {1, 0.588, 0.137};
// alpha is already on the 0..1 scale and passes through unchanged.
Rgba rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// Linear interpolation of straight channels, alpha included; t is not clamped, so values outside
// 0..1 extrapolate.
Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The white and black targets carry c's own alpha, so only the colour moves: lighten(c, 0.3) takes
// each channel 30% of the way to 1.
Rgba lighten(Rgba c, float amount) { return mix(c, {1, 1, 1, c.a}, amount); }
Rgba darken(Rgba c, float amount) { return mix(c, {0, 0, 0, c.a}, amount); }
Rgba withAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

Rgba hueShift(Rgba c, float degrees) {
  // Rotation about the grey axis of RGB space.
  float a = radians(degrees), cs = std::cos(a), sn = std::sin(a);
  // k and s build a rotation matrix about the (1,1,1) axis whose rows are cyclic permutations of
  // m0, m1 and m2; at 0 degrees cs is 1 and sn is 0, so m0 is 1 and m1 and m2 are 0, which is the
  // identity.
  float k = (1 - cs) / 3.0f, s = std::sqrt(1.0f / 3.0f) * sn;
  float m0 = cs + k, m1 = k - s, m2 = k + s;
  Rgba o{c.r * m0 + c.g * m1 + c.b * m2, c.r * m2 + c.g * m0 + c.b * m1, c.r * m1 + c.g * m2 + c.b * m0, c.a};
  // A rotation can push saturated colours outside 0..1, so each channel is clamped; alpha is
  // copied untouched.
  o.r = clamp01(o.r), o.g = clamp01(o.g), o.b = clamp01(o.b);
  return o;
}

Paint solid(Rgba c) {
  return [c](Vec2) { return c; };
}

Paint linearGradient(Vec2 from, Rgba a, Vec2 to, Rgba b) {
  Vec2 d = to - from;
  float len2 = std::max(dot(d, d), 1e-6f);
  // The projection of p onto the direction is divided by its squared length, so t is 0 at from and
  // 1 at to and is clamped beyond them; the 1e-6 floor keeps the division finite when from equals
  // to.
  return [=](Vec2 p) { return mix(a, b, clamp01(dot(p - from, d) / len2)); };
}

Paint radialGradient(Vec2 centre, float radius, Rgba inner, Rgba outer) {
  // t is the distance from the centre over the radius, clamped, so every point at or beyond the
  // radius gets the outer colour.
  return [=](Vec2 p) { return mix(inner, outer, clamp01(length(p - centre) / radius)); };
}

Shape circle(Vec2 c, float r) {
  return [=](Vec2 p) { return length(p - c) - r; };
}

Shape ellipse(Vec2 c, float rx, float ry) {
  // Scaled-circle approximation, good enough near the edge for coverage.
  float m = std::min(rx, ry);
  // Scaling the unit-circle distance by the smaller radius keeps the value zero on the ellipse
  // itself and makes it equal to the circle distance when rx equals ry.
  return [=](Vec2 p) {
    Vec2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
    return (length(q) - 1.0f) * m;
  };
}

Shape box(Vec2 c, Vec2 half, float cornerRadius) {
  return [=](Vec2 p) {
    // qx and qy measure how far p lies past a box shrunk by cornerRadius. Example with half {10,
    // 5}, radius 0 and p 13 units right of the centre: qx is 3 and qy is -5, so outside is 3, the
    // min term is 0 and the result is 3.
    float qx = std::fabs(p.x - c.x) - half.x + cornerRadius;
    float qy = std::fabs(p.y - c.y) - half.y + cornerRadius;
    float outside = length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - cornerRadius;
  };
}

Shape capsule(Vec2 a, Vec2 b, float r) {
  return [=](Vec2 p) {
    Vec2 pa = p - a, ba = b - a;
    // h is p's projection onto segment ab, clamped to its ends, so the result is the distance to
    // the nearest point of the segment minus r; the 1e-9 floor makes a zero-length segment behave
    // as a circle.
    float h = clamp01(dot(pa, ba) / std::max(dot(ba, ba), 1e-9f));
    return length(pa - ba * h) - r;
  };
}

Shape polygon(std::vector<Vec2> v) {
  return [v](Vec2 p) {
    // d tracks the smallest squared distance to any edge, and s flips once per edge that crosses
    // p's row on the matching side, so an odd count of crossings leaves s at -1 (inside). v[0] is
    // read unconditionally, so at least one point is needed.
    float d = dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j starts at the last vertex, so the first edge checked is the closing edge from the last
    // point back to the first.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      Vec2 e = v[j] - v[i], w = p - v[i];
      float h = clamp01(dot(w, e) / std::max(dot(e, e), 1e-9f));
      Vec2 b = w - e * h;
      d = std::min(d, dot(b, b));
      // c1 and c2 test whether the edge straddles p.y, and c3 tests which side of the edge p lies
      // on; all true or all false is an upward or downward crossing.
      bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Shape ring(Vec2 c, float r, float halfWidth) {
  // The absolute distance to the circle turns it into a band; r 13.5 with halfWidth 0.8 covers
  // radii 12.7 to 14.3.
  return [=](Vec2 p) { return std::fabs(length(p - c) - r) - halfWidth; };
}

Vec2 polar(Vec2 centre, float radius, float degrees) {
  float a = radians(degrees);
  // Sine on x and negative cosine on y put 0 degrees up (screen y grows down) and turn angles
  // clockwise: polar(c, 10, 90) is c + {10, 0}.
  return {centre.x + std::sin(a) * radius, centre.y - std::cos(a) * radius};
}

Shape star(Vec2 c, int points, float outer, float inner, float angle) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    // 2 * points vertices alternate between the outer and inner radius, 180 / points degrees
    // apart; five points give 10 vertices 36 degrees apart.
    v.push_back(polar(c, i % 2 == 0 ? outer : inner, angle + 180.0f * i / points));
  }
  return polygon(v);
}

Shape regular(Vec2 c, int corners, float radius, float angle) {
  std::vector<Vec2> v;
  for (int i = 0; i < corners; ++i) v.push_back(polar(c, radius, angle + 360.0f * i / corners));
  return polygon(v);
}

Shape gear(Vec2 c, int teeth, float r, float depth, float toothWidthFraction) {
  float period = 2 * Pi / teeth;
  return [=](Vec2 p) {
    Vec2 q = p - c;
    float dist = length(q);
    // The arguments of atan2 are swapped and negated to match polar, so angle 0 points up and
    // tooth centres sit at multiples of period from there.
    float a = std::atan2(q.x, -q.y);
    // Angular distance to the nearest tooth centre, as an arc length.
    float local = std::fabs(std::remainder(a, period));
    float halfTooth = period * toothWidthFraction * 0.5f;
    // Multiplying the angular offset by the radius gives an arc length, which can be compared with
    // radial distances. For 10 teeth at fraction 0.45 the period is 36 degrees and halfTooth is
    // 8.1 degrees. The 1e-3 floor avoids collapsing the arc to zero at the centre.
    float arc = (local - halfTooth) * std::max(dist, 1e-3f);
    float body = dist - r;
    float tooth = std::max(dist - (r + depth), arc);
    // Each tooth is the outer disc cut by its angular wedge (max); min unites the teeth with the
    // body disc.
    return std::min(body, tooth);
  };
}

Shape unite(Shape a, Shape b) {
  return [=](Vec2 p) { return std::min(a(p), b(p)); };
}

Shape unite(std::vector<Shape> shapes) {
  return [shapes](Vec2 p) {
    // Starting at float max means an empty list gives a shape that is far outside everywhere.
    float d = std::numeric_limits<float>::max();
    for (const Shape& s : shapes) d = std::min(d, s(p));
    return d;
  };
}

Shape intersect(Shape a, Shape b) {
  return [=](Vec2 p) { return std::max(a(p), b(p)); };
}

Shape subtract(Shape a, Shape b) {
  // Negating b turns it inside out, so max keeps only the points inside a and outside b.
  return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}

Shape grow(Shape a, float by) {
  return [=](Vec2 p) { return a(p) - by; };
}

Shape translate(Shape a, Vec2 by) {
  // Evaluating at p - by moves the shape by +by.
  return [=](Vec2 p) { return a(p - by); };
}

Shape rotate(Shape a, Vec2 centre, float degrees) {
  // The sample point is turned by the negative angle before the lookup, so the shape itself turns
  // by +degrees about centre, which is clockwise on screen.
  float r = radians(-degrees), cs = std::cos(r), sn = std::sin(r);
  return [=](Vec2 p) {
    Vec2 q = p - centre;
    return a({centre.x + q.x * cs - q.y * sn, centre.y + q.x * sn + q.y * cs});
  };
}

namespace {

// Squared Euclidean distance transform of one line (Felzenszwalb and
// Huttenlocher): f holds 0 at feature samples and a large value elsewhere.
void distanceLine(std::vector<double>& f, int n) {
  // v holds the roots of the parabolas on the lower envelope and z the boundaries between them; z
  // needs n + 1 entries for the closing sentinel.
  std::vector<double> d(n), z(n + 1);
  std::vector<int> v(n);
  int k = 0;
  v[0] = 0;
  z[0] = -1e30, z[1] = 1e30;
  for (int q = 1; q < n; ++q) {
    // s is where the parabola rooted at q meets the one at v[k]; the 1.0 factor does the squares
    // in double, so large indices cannot overflow int.
    double s = ((f[q] + 1.0 * q * q) - (f[v[k]] + 1.0 * v[k] * v[k])) / (2.0 * q - 2.0 * v[k]);
    // While the crossing lies left of the boundary z[k], the parabola at v[k] is hidden by the new
    // one and is popped.
    while (s <= z[k]) {
      --k;
      s = ((f[q] + 1.0 * q * q) - (f[v[k]] + 1.0 * v[k] * v[k])) / (2.0 * q - 2.0 * v[k]);
    }
    ++k;
    v[k] = q, z[k] = s, z[k + 1] = 1e30;
  }
  k = 0;
  // The second pass walks the envelope left to right and gives each q the parabola covering it:
  // its squared offset plus that sample's base value.
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    d[q] = 1.0 * (q - v[k]) * (q - v[k]) + f[v[k]];
  }
  f = d;
}

}  // namespace

Shape solidify(Shape shape, Vec2 lo, Vec2 hi, float resolution) {
  // The grid holds one sample every 1 / resolution units over lo..hi inclusive, and at least 2 x 2
  // so bilinear lookups always have a neighbour. For example, lo 0, hi 64 and resolution 4 give w
  // = 257.
  int w = std::max(2, static_cast<int>(std::ceil((hi.x - lo.x) * resolution)) + 1);
  int h = std::max(2, static_cast<int>(std::ceil((hi.y - lo.y) * resolution)) + 1);
  const double far = 1e10;
  std::vector<double> grid(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool inside = shape({lo.x + x / resolution, lo.y + y / resolution}) < 0;
      grid[static_cast<size_t>(y) * w + x] = inside ? far : 0.0;  // distance to the outside
    }
  }
  std::vector<double> line;
  // The transform is separable: rows first, then columns over the row results, which gives the
  // exact squared Euclidean distance in grid steps.
  for (int y = 0; y < h; ++y) {
    line.assign(grid.begin() + static_cast<long>(y) * w, grid.begin() + static_cast<long>(y + 1) * w);
    distanceLine(line, w);
    std::copy(line.begin(), line.end(), grid.begin() + static_cast<long>(y) * w);
  }
  for (int x = 0; x < w; ++x) {
    line.resize(h);
    for (int y = 0; y < h; ++y) line[y] = grid[static_cast<size_t>(y) * w + x];
    distanceLine(line, h);
    // The square root and the division by resolution turn squared grid steps into design units.
    for (int y = 0; y < h; ++y) grid[static_cast<size_t>(y) * w + x] = std::sqrt(line[y]) / resolution;
  }
  // The grid is captured by copy, so it lives inside the returned closure.
  return [=](Vec2 p) {
    float d = shape(p);
    // Points outside keep the exact distance; only the inside depth is replaced.
    if (d >= 0) return d;
    float gx = (p.x - lo.x) * resolution, gy = (p.y - lo.y) * resolution;
    // Points beyond the sampled box fall back to the original shape.
    if (gx < 0 || gy < 0 || gx >= w - 1 || gy >= h - 1) return d;
    int x0 = static_cast<int>(gx), y0 = static_cast<int>(gy);
    float fx = gx - x0, fy = gy - y0;
    auto at = [&](int x, int y) { return static_cast<float>(grid[static_cast<size_t>(y) * w + x]); };
    float depth = (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
                  (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
    // Half a grid step is removed because the edge lies between an inside sample and an outside
    // one. min keeps whichever depth is larger, so the transform wins where a union's per-part
    // distance reads too shallow.
    return std::min(d, -(depth - 0.5f / resolution));
  };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0.0f) {}

Rgba Canvas::get(int x, int y) const {
  // Stored channels are premultiplied, so they are divided by alpha; a zero alpha returns
  // transparent black instead of dividing by zero.
  const float* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  if (p[3] <= 0) return {0, 0, 0, 0};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Canvas::set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  float* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  // The straight colour is premultiplied on store.
  p[0] = c.r * c.a, p[1] = c.g * c.a, p[2] = c.b * c.a, p[3] = c.a;
}

void Canvas::blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Coverage scales the source alpha, then source-over is applied in premultiplied form. Opaque
  // white at coverage 0.5 over an empty pixel stores {0.5, 0.5, 0.5, 0.5}, which get reads back as
  // white at alpha 0.5.
  float a = clamp01(c.a * coverage);
  if (a <= 0) return;
  float* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  float keep = 1 - a;
  p[0] = c.r * a + p[0] * keep;
  p[1] = c.g * a + p[1] * keep;
  p[2] = c.b * a + p[2] * keep;
  p[3] = a + p[3] * keep;
}

std::vector<unsigned char> Canvas::bytes() const {
  std::vector<unsigned char> out(static_cast<size_t>(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Rgba c = get(x, y);
      unsigned char* o = &out[(static_cast<size_t>(y) * width_ + x) * 4];
      // A fully transparent pixel is stored as transparent black so that
      // filtering at frame edges never picks up stray colour.
      if (c.a * 255.0f < 0.5f) c = {0, 0, 0, 0};
      o[0] = static_cast<unsigned char>(std::lround(clamp01(c.r) * 255.0f));
      o[1] = static_cast<unsigned char>(std::lround(clamp01(c.g) * 255.0f));
      o[2] = static_cast<unsigned char>(std::lround(clamp01(c.b) * 255.0f));
      o[3] = static_cast<unsigned char>(std::lround(clamp01(c.a) * 255.0f));
    }
  }
  return out;
}

bool Canvas::writePng(const std::string& path) const {
  std::vector<unsigned char> data = bytes();
  // stb's compression level is a global setting, so it stays at 9 for every later PNG written by
  // the process.
  stbi_write_png_compression_level = 9;
  // The row stride is width_ * 4 bytes; a zero return from stb becomes false.
  return stbi_write_png(path.c_str(), width_, height_, 4, data.data(), width_ * 4) != 0;
}

Pen::Pen(Canvas& canvas, float originX, float originY, float scale, int clipX, int clipY, int clipW, int clipH)
    : canvas_(canvas),
      originX_(originX),
      originY_(originY),
      scale_(scale),
      clipX_(clipX),
      clipY_(clipY),
      clipW_(clipW),
      clipH_(clipH) {}

// The origin is the canvas corner and the clip is the whole canvas.
Pen::Pen(Canvas& canvas, float scale) : Pen(canvas, 0, 0, scale, 0, 0, canvas.width(), canvas.height()) {}

Pen Pen::nested(Vec2 offset, float scale) const {
  // The offset is in this pen's design units, so it is multiplied by scale_ before it moves the
  // origin, and the scales multiply. A pen at scale 2 given nested({33, 5}, 0.6) moves its origin
  // by 66, 10 pixels and draws at scale 1.2.
  return Pen(canvas_, originX_ + offset.x * scale_, originY_ + offset.y * scale_, scale_ * scale, clipX_, clipY_,
             clipW_, clipH_);
}

template <typename Coverage>
void Pen::forEachPixel(const Shape& shape, float reach, Coverage coverage) {
  // The pen's clip is intersected with the canvas bounds.
  int x0 = std::max(clipX_, 0), y0 = std::max(clipY_, 0);
  int x1 = std::min(clipX_ + clipW_, canvas_.width()), y1 = std::min(clipY_ + clipH_, canvas_.height());
  // Blocks of pixels far outside the shape are skipped: a signed distance
  // never grows faster than the distance itself, so a block whose centre
  // is further out than its half diagonal (plus the reach of the effect)
  // holds no pixel the shape touches. The margin covers shapes whose
  // distance is only an estimate.
  const int block = 8;
  // 0.7072 is just above half of root two, so this is half the diagonal of an 8-pixel block, about
  // 5.66 pixels.
  const float halfDiagonal = block * 0.7072f;
  for (int by = y0; by < y1; by += block) {
    for (int bx = x0; bx < x1; bx += block) {
      int ex = std::min(bx + block, x1), ey = std::min(by + block, y1);
      Vec2 centre{((bx + ex) * 0.5f - originX_) / scale_, ((by + ey) * 0.5f - originY_) / scale_};
      // The block's centre distance times scale_ is in pixels; at reach 0.5 a block is skipped
      // beyond about 13.8 pixels.
      if (shape(centre) * scale_ > 2 * halfDiagonal + reach + 2) continue;
      for (int y = by; y < ey; ++y) {
        for (int x = bx; x < ex; ++x) {
          // Pixel x is sampled at its centre, x + 0.5.
          Vec2 unit{(x + 0.5f - originX_) / scale_, (y + 0.5f - originY_) / scale_};
          coverage(x, y, unit);
        }
      }
    }
  }
}

void Pen::fill(const Shape& shape, const Paint& paint) {
  forEachPixel(shape, 0.5f, [&](int x, int y, Vec2 u) {
    // The pixel distance is mapped linearly: 0.5 pixels or more inside gives full cover, the edge
    // gives 0.5, and 0.5 pixels outside gives none.
    float cover = clamp01(0.5f - shape(u) * scale_);
    if (cover > 0) canvas_.blend(x, y, paint(u), cover);
  });
}

void Pen::fillBevel(const Shape& shape, const Paint& paint, float width, float strength) {
  // e is a quarter pixel in design units, the step for central differences.
  const float e = 0.25f / scale_;
  const Vec2 light{-0.6f, -0.8f};
  forEachPixel(shape, 0.5f, [&](int x, int y, Vec2 u) {
    float d = shape(u);
    float cover = clamp01(0.5f - d * scale_);
    if (cover <= 0) return;
    Rgba c = paint(u);
    float depth = -d;  // distance inside the edge
    if (depth < width) {
      // Central differences of the distance give its gradient, which points outward.
      Vec2 n{shape({u.x + e, u.y}) - shape({u.x - e, u.y}), shape({u.x, u.y + e}) - shape({u.x, u.y - e})};
      float len = length(n);
      if (len > 1e-6f) {
        n = n * (1.0f / len);
        // Outward normal facing the light lightens, facing away darkens.
        float facing = dot(n, light);
        // t falls from strength at the edge to zero at width units deep.
        float t = (1 - std::max(depth, 0.0f) / width) * strength;
        c = facing > 0 ? lighten(c, facing * t) : darken(c, -facing * t);
      }
    }
    canvas_.blend(x, y, c, cover);
  });
}

void Pen::shadow(const Shape& shape, Vec2 offset, float softness, Rgba colour) {
  Shape moved = translate(shape, offset);
  // Softness is held to at least one pixel, so the falloff never gets sharper than plain filling.
  float soft = std::max(softness, 1.0f / scale_);
  forEachPixel(moved, soft * 2 * scale_, [&](int x, int y, Vec2 u) {
    float d = moved(u);
    // Cover runs linearly from 1 at soft units inside to 0 at soft units outside; squaring it
    // gives a softer tail.
    float cover = clamp01(0.5f - d / soft * 0.5f);
    if (cover > 0) canvas_.blend(x, y, colour, cover * cover);
  });
}

void Pen::glow(const Shape& shape, float radius, Rgba colour) {
  forEachPixel(shape, radius * scale_, [&](int x, int y, Vec2 u) {
    float d = shape(u);
    if (d > radius) return;
    // Points inside get full strength, and t falls linearly to 0 at radius units out; t * t fades
    // faster near the rim.
    float t = d <= 0 ? 1.0f : 1.0f - d / radius;
    canvas_.blend(x, y, colour, t * t);
  });
}

void Pen::pixel(int ux, int uy, Rgba colour) {
  // Both cell edges are rounded, so neighbouring cells share borders without gaps or overlap: at
  // scale 3, cell 2 covers pixels 6 to 8.
  int x0 = static_cast<int>(std::lround(originX_ + ux * scale_));
  int y0 = static_cast<int>(std::lround(originY_ + uy * scale_));
  int x1 = static_cast<int>(std::lround(originX_ + (ux + 1) * scale_));
  int y1 = static_cast<int>(std::lround(originY_ + (uy + 1) * scale_));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Only the pen's clip is checked here; blend still rejects pixels off the canvas.
      if (x >= clipX_ && y >= clipY_ && x < clipX_ + clipW_ && y < clipY_ + clipH_) canvas_.blend(x, y, colour, 1);
    }
  }
}

}  // namespace assetkit
