/*
 * Draws the picture glyphs without any image files: each icon is a stack of layers, and a layer
 * pairs a signed distance function with a function that gives a colour. Small builders make and
 * combine those functions, and one function per icon stacks them from back to front. To paint,
 * every pixel centre in the target box is mapped into the unit square and run through the stack,
 * which yields both the colour and the silhouette. The public calls share one lookup, so the test
 * for an icon and the painting agree on which characters are pictures.
 */
#include "icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace fontbake {
namespace {

// Shapes are signed distances in the icon's unit square: (0, 0) bottom-left, (1, 1) top-right;
// negative inside.
struct P {
  float x, y;
};
using Shape = std::function<float(P)>;
using Paint = std::function<Rgba(P)>;

constexpr float kPi = 3.14159265358979f;
const Rgba kInk = hex(0x2b1708); // the dark line around emblems, as around the letters

float len(float x, float y) { return std::sqrt(x * x + y * y); }

Shape circle(P c, float r) {
  return [=](P p) { return len(p.x - c.x, p.y - c.y) - r; };
}
// The zero contour is exact, but distances away from it shrink along the longer axis: with radii
// 0.27 and 0.11, a point 0.1 beyond the wide end reads about 0.04. Growing an ellipse with
// rounded() therefore gives an uneven rim.
Shape ellipse(P c, float rx, float ry) {
  // Scaled circle: close enough to a distance for edges this size.
  return [=](P p) { return (len((p.x - c.x) / rx, (p.y - c.y) / ry) - 1) * std::min(rx, ry); };
}
// h is the position along a-b nearest to p, clamped so that points past an end measure to that
// end, which makes the caps round. The ends must differ, because their squared distance is a
// divisor.
Shape capsule(P a, P b, float r) {
  return [=](P p) {
    const float px = p.x - a.x, py = p.y - a.y, ex = b.x - a.x, ey = b.y - a.y;
    const float h = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    return len(px - ex * h, py - ey * h) - r;
  };
}
Shape polyline(std::vector<P> pts, float r) {
  return [=](P p) {
    float d = 1e9f;
    for (std::size_t i = 1; i < pts.size(); ++i) d = std::min(d, capsule(pts[i - 1], pts[i], r)(p));
    return d;
  };
}
// Keeps the squared distance to the nearest edge and takes one root at the end. Vertices may run
// either way round, but neighbours must differ and the list must not be empty.
Shape polygon(std::vector<P> v) {
  return [=](P p) {
    float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y, wx = p.x - v[i].x, wy = p.y - v[i].y;
      const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
      const float bx = wx - ex * h, by = wy - ey * h;
      d = std::min(d, bx * bx + by * by);
      // Flips the sign for each edge that a ray from p towards +x crosses, so an odd count means
      // inside. One comparison includes its end and the other does not, so a vertex shared by two
      // edges is not counted twice.
      const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = ex * wy > ey * wx;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}
// Outer and inner corners alternate counterclockwise, starting with a tip straight up when the
// rotation is 0. Five points give steps of 36 degrees: a tip at 90, a notch at 126.
std::vector<P> starPoints(P c, int points, float outer, float inner, float rotationDegrees) {
  std::vector<P> pts;
  for (int i = 0; i < points * 2; ++i) {
    const float a = (rotationDegrees + 90.0f) * kPi / 180.0f + static_cast<float>(i) * kPi / static_cast<float>(points);
    const float r = i % 2 ? inner : outer;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return pts;
}
// Lowering the distance moves the edge outward by r, so the shape grows as its outer corners
// become round.
Shape rounded(Shape s, float r) {
  return [=](P p) { return s(p) - r; };
}
Shape unite(Shape a, Shape b) {
  return [=](P p) { return std::min(a(p), b(p)); };
}
/// Union that melts the two shapes together over `k`.
Shape blend(Shape a, Shape b, float k) {
  // Where both distances are equal, h is 0.5 and the result drops by k / 4, so a k of 0.08 fills
  // the crease by 0.02. Once they differ by k or more, this is the plain minimum.
  return [=](P p) {
    const float da = a(p), db = b(p), h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
    return db + (da - db) * h - k * h * (1 - h);
  };
}
Shape ring(P c, float r, float halfWidth) {
  return [=](P p) { return std::abs(len(p.x - c.x, p.y - c.y) - r) - halfWidth; };
}
// Turns the sample point backwards, which turns the shape counterclockwise by `degrees`, since y
// points up here.
Shape rotatedAbout(Shape s, P c, float degrees) {
  const float a = -degrees * kPi / 180.0f, cs = std::cos(a), sn = std::sin(a);
  return [=](P p) {
    const float x = p.x - c.x, y = p.y - c.y;
    return s({c.x + x * cs - y * sn, c.y + x * sn + y * cs});
  };
}

Paint solid(Rgba c) {
  return [=](P) { return c; };
}
/// Top colour at v = top, bottom colour at v = bottom.
Paint vertical(Rgba topColor, Rgba bottomColor, float top = 1, float bottom = 0) {
  // Outside the band the colour stays flat. With top 0.9 and bottom 0.2, a height of 0.55 falls
  // exactly halfway.
  return [=](P p) { return mix(bottomColor, topColor, std::clamp((p.y - bottom) / (top - bottom), 0.0f, 1.0f)); };
}

struct Layer {
  Shape shape;
  Paint paint;
};

class Icon {
public:
  void add(Shape shape, Paint paint) { layers_.push_back({std::move(shape), std::move(paint)}); }
  /// The shape with a dark rim of `rim` around it, as the letters have.
  void addInked(const Shape& shape, Paint paint, float rim = 0.035f) {
    // The grown dark copy has to go in first; the shape then covers its middle and leaves only the
    // rim showing.
    add(rounded(shape, rim), solid(kInk));
    add(shape, std::move(paint));
  }
  void paintInto(float x0, float y0, float size, Image& face, Mask& silhouette) const {
    // Rounds outward to take in partly covered pixels, then clips to the face: x0 = 2.3 with size
    // 10 visits columns 2 to 12. The silhouette must be at least as large as the face, as only the
    // face's bounds are checked.
    const int xa = std::max(0, static_cast<int>(std::floor(x0))), ya = std::max(0, static_cast<int>(std::floor(y0)));
    const int xb = std::min(face.w, static_cast<int>(std::ceil(x0 + size))),
              yb = std::min(face.h, static_cast<int>(std::ceil(y0 + size)));
    for (int y = ya; y < yb; ++y)
      for (int x = xa; x < xb; ++x) {
        // Samples the pixel's centre and flips y, because image rows run downward. For a box at
        // (10, 20) of size 40, pixel (10, 20) maps to (0.0125, 0.9875).
        const P p{(static_cast<float>(x) + 0.5f - x0) / size, 1 - (static_cast<float>(y) + 0.5f - y0) / size};
        Rgba c = face.at(x, y);
        bool inside = false;
        for (const Layer& l : layers_)
          if (l.shape(p) <= 0) {
            // Paints return straight alpha while the face holds premultiplied colour, so the
            // conversion comes before compositing.
            c = over(l.paint(p).premultiplied(), c);
            inside = true;
          }
        face.at(x, y) = c;
        // Marks are only ever set, so shapes already in the mask survive. A translucent layer
        // counts as fully inside.
        if (inside) silhouette.at(x, y) = 1;
      }
  }

private:
  std::vector<Layer> layers_;
};

/// A round badge in the kind's colour with a soft shine; the emblem goes on top.
void badge(Icon& icon, std::uint32_t light, std::uint32_t base, std::uint32_t rim) {
  // Fills the whole box; the next disc, of radius 0.43, leaves a ring 0.07 wide. Call this before
  // adding an emblem, or the discs will cover it.
  icon.add(circle({0.5f, 0.5f}, 0.5f), solid(hex(rim)));
  icon.add(circle({0.5f, 0.5f}, 0.43f), vertical(hex(light), hex(base), 0.9f, 0.2f));
  icon.add(ellipse({0.5f, 0.73f}, 0.27f, 0.11f), solid(hex(0xffffff, 0.35f)));
}

Icon coin() {
  Icon i;
  i.add(circle({0.5f, 0.5f}, 0.5f), vertical(hex(0xe39a06), hex(0xa86200)));
  i.add(circle({0.5f, 0.5f}, 0.41f), vertical(hex(0xfff08a), hex(0xffb300), 0.9f, 0.1f));
  i.add(ring({0.5f, 0.5f}, 0.31f, 0.028f), solid(hex(0xe08e00)));
  i.add(capsule({0.5f, 0.35f}, {0.5f, 0.65f}, 0.065f), solid(hex(0xd98200)));
  // Sits 0.015 right of the darker bar, leaving 0.05 of it visible on the left and 0.02 on the
  // right, so the bar looks embossed.
  i.add(capsule({0.515f, 0.37f}, {0.515f, 0.63f}, 0.03f), solid(hex(0xffe066)));
  i.add(rotatedAbout(ellipse({0.33f, 0.66f}, 0.1f, 0.05f), {0.33f, 0.66f}, 40), solid(hex(0xffffff, 0.85f)));
  return i;
}

Icon star() {
  Icon i;
  // The centre is below the middle so that the top tip, at 0.97 plus 0.03 of rounding, just
  // reaches the box's edge at 1.
  const auto outer = rounded(polygon(starPoints({0.5f, 0.47f}, 5, 0.5f, 0.23f, 0)), 0.03f);
  i.add(outer, vertical(hex(0xfff59d), hex(0xff9800), 0.95f, 0.05f));
  i.add(rounded(polygon(starPoints({0.5f, 0.5f}, 5, 0.28f, 0.12f, 0)), 0.02f), solid(hex(0xfffde7, 0.55f)));
  return i;
}

Icon fire() {
  Icon i;
  badge(i, 0xff8a80, 0xe53935, 0x8e1b14);
  // A teardrop with a tongue licking up on each side.
  Shape flame = blend(circle({0.5f, 0.37f}, 0.2f), polygon({{0.31f, 0.42f}, {0.69f, 0.42f}, {0.54f, 0.87f}}), 0.08f);
  flame = blend(flame, polygon({{0.3f, 0.3f}, {0.42f, 0.36f}, {0.27f, 0.66f}}), 0.06f);
  flame = blend(flame, polygon({{0.7f, 0.3f}, {0.58f, 0.36f}, {0.74f, 0.62f}}), 0.06f);
  i.addInked(flame, vertical(hex(0xffca28), hex(0xff6f00), 0.86f, 0.17f));
  const Shape core = blend(circle({0.5f, 0.33f}, 0.1f), polygon({{0.41f, 0.36f}, {0.59f, 0.36f}, {0.52f, 0.62f}}), 0.05f);
  i.add(core, solid(hex(0xfff59d)));
  return i;
}

Icon ice() {
  Icon i;
  badge(i, 0xb3e5fc, 0x29b6f6, 0x01579b);
  Shape flake = circle({0.5f, 0.5f}, 0.07f);
  for (int k = 0; k < 6; ++k) {
    const float a = (90.0f + 60.0f * static_cast<float>(k)) * kPi / 180.0f;
    const P tip{0.5f + 0.29f * std::cos(a), 0.5f + 0.29f * std::sin(a)};
    const P fork{0.5f + 0.17f * std::cos(a), 0.5f + 0.17f * std::sin(a)};
    // Arms and twigs join one shape before inking; inked separately, each rim would cut across the
    // arms drawn earlier.
    flake = unite(flake, capsule({0.5f, 0.5f}, tip, 0.04f));
    for (float side : {-1.0f, 1.0f}) {
      const float b = a + side * 0.75f;
      flake = unite(flake, capsule(fork, {fork.x + 0.09f * std::cos(b), fork.y + 0.09f * std::sin(b)}, 0.03f));
    }
  }
  i.addInked(flake, solid(hex(0xffffff)), 0.03f);
  return i;
}

Icon shock() {
  Icon i;
  badge(i, 0xe1bee7, 0xab47bc, 0x4a148c);
  // With eight points the corners are 22.5 degrees apart, so this rotation puts a notch, not a
  // tip, straight up.
  i.addInked(polygon(starPoints({0.5f, 0.5f}, 8, 0.35f, 0.15f, 22.5f)), vertical(hex(0xfff176), hex(0xffa000), 0.85f, 0.15f));
  i.add(circle({0.5f, 0.5f}, 0.07f), solid(hex(0xffffff)));
  return i;
}

Icon thunder() {
  Icon i;
  badge(i, 0x9fa8da, 0x3949ab, 0x1a237e);
  const Shape bolt = polygon({{0.54f, 0.88f}, {0.72f, 0.88f}, {0.58f, 0.6f}, {0.71f, 0.6f}, {0.37f, 0.11f},
                              {0.46f, 0.47f}, {0.32f, 0.47f}});
  i.addInked(bolt, vertical(hex(0xfff9c4), hex(0xfbc02d), 0.88f, 0.11f));
  return i;
}

Icon bomb() {
  Icon i;
  badge(i, 0xfff59d, 0xfdd835, 0xc77800);
  i.addInked(capsule({0.62f, 0.66f}, {0.69f, 0.77f}, 0.025f), solid(hex(0xa1887f)), 0.025f);
  i.addInked(rotatedAbout(capsule({0.56f, 0.6f}, {0.64f, 0.6f}, 0.06f), {0.6f, 0.6f}, 40), solid(hex(0x78909c)));
  // Added after the fuse and neck, so that the body and its rim cover their lower ends.
  i.addInked(circle({0.45f, 0.41f}, 0.24f), vertical(hex(0x546e7a), hex(0x1c262b), 0.65f, 0.17f));
  i.add(ellipse({0.37f, 0.5f}, 0.07f, 0.045f), solid(hex(0xffffff, 0.7f)));
  i.addInked(polygon(starPoints({0.72f, 0.8f}, 6, 0.1f, 0.045f, 0)), solid(hex(0xff7043)), 0.02f);
  i.add(circle({0.72f, 0.8f}, 0.03f), solid(hex(0xfff59d)));
  return i;
}

Icon swap() {
  Icon i;
  badge(i, 0xa5d6a7, 0x43a047, 0x1b5e20);
  const Shape right = unite(capsule({0.25f, 0.63f}, {0.6f, 0.63f}, 0.05f),
                            rounded(polygon({{0.56f, 0.76f}, {0.78f, 0.63f}, {0.56f, 0.5f}}), 0.015f));
  const Shape left = unite(capsule({0.4f, 0.37f}, {0.75f, 0.37f}, 0.05f),
                           rounded(polygon({{0.44f, 0.5f}, {0.22f, 0.37f}, {0.44f, 0.24f}}), 0.015f));
  i.addInked(unite(right, left), solid(hex(0xffffff)));
  return i;
}

Icon booster() {
  Icon i;
  badge(i, 0xf8bbd0, 0xec407a, 0x880e4f);
  Shape chevrons = polyline({{0.25f, 0.72f}, {0.45f, 0.5f}, {0.25f, 0.28f}}, 0.065f);
  chevrons = unite(chevrons, polyline({{0.5f, 0.72f}, {0.7f, 0.5f}, {0.5f, 0.28f}}, 0.065f));
  i.addInked(chevrons, vertical(hex(0xfff59d), hex(0xffb300), 0.75f, 0.25f));
  return i;
}

Icon springs() {
  Icon i;
  badge(i, 0xffcc80, 0xfb8c00, 0xb34700);
  Shape spring = polyline({{0.35f, 0.3f}, {0.65f, 0.38f}, {0.35f, 0.46f}, {0.65f, 0.54f}, {0.35f, 0.62f}, {0.65f, 0.7f}}, 0.035f);
  spring = unite(spring, capsule({0.28f, 0.76f}, {0.72f, 0.76f}, 0.045f));
  spring = unite(spring, capsule({0.28f, 0.24f}, {0.72f, 0.24f}, 0.045f));
  i.addInked(spring, vertical(hex(0xffffff), hex(0xb0bec5), 0.8f, 0.2f));
  return i;
}

const Icon* iconFor(std::string_view font, char32_t c) {
  // Built once, on the first lookup, and kept until the program ends, so the returned pointers
  // stay valid.
  static const Icon coinIcon = coin(), starIcon = star();
  // Matched by index with badgeLetters: 's' is at 1 and gives ice(). Change both lists together.
  static const Icon badges[] = {fire(), ice(), shock(), thunder(), bomb(), swap(), booster(), springs()};
  static constexpr char32_t badgeLetters[] = {U'a', U's', U'd', U'f', U'g', U'h', U'j', U'k'};
  // The combo font has badges only, so '#' and '*' are not icons there; in other fonts 'a' to 'k'
  // stay ordinary letters.
  if (font == "font_combo") {
    for (std::size_t k = 0; k < std::size(badgeLetters); ++k)
      if (badgeLetters[k] == c) return &badges[k];
    return nullptr;
  }
  if (c == U'#') return &coinIcon;
  if (c == U'*') return &starIcon;
  return nullptr;
}

} // namespace

bool isIcon(std::string_view font, char32_t c) { return iconFor(font, c) != nullptr; }

void paintIcon(std::string_view font, char32_t c, float x0, float y0, float size, Image& face, Mask& silhouette) {
  // A character without an icon leaves both images untouched.
  if (const Icon* icon = iconFor(font, c)) icon->paintInto(x0, y0, size, face, silhouette);
}

} // namespace fontbake
