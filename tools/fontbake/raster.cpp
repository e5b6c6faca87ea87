/*
 * Works on float pixel buffers: mixes and composites colours, grows, softens, moves and shrinks
 * coverage masks, and writes the finished picture as a PNG. Colour pictures stay premultiplied by
 * alpha until writePng divides it out, because averaging and compositing are plain weighted sums
 * only in that form. Each operation returns a new buffer and keeps nothing between calls. Sizes
 * carry over from the input except in the two downsample functions, which divide them by the
 * factor.
 */
#include "raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace fontbake {

Rgba hex(std::uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The stops must be in ascending order of t. A t outside them takes the nearest end colour, and an
// empty list gives opaque white.
Rgba sampleGradient(const std::vector<GradientStop>& stops, float t) {
  if (stops.empty()) return {1, 1, 1, 1};
  if (t <= stops.front().t) return stops.front().color;
  for (std::size_t i = 1; i < stops.size(); ++i)
    if (t <= stops[i].t) {
      // Getting here means t is above the previous stop and not above this one. With stops at 0.2
      // and 0.6, t = 0.3 gives 0.1 / 0.4, a quarter of the way.
      const float span = stops[i].t - stops[i - 1].t;
      return mix(stops[i - 1].color, stops[i].color, span > 0 ? (t - stops[i - 1].t) / span : 1.0f);
    }
  return stops.back().color;
}

Rgba over(Rgba top, Rgba bottom) {
  const float k = 1 - top.a;
  return {top.r + bottom.r * k, top.g + bottom.g * k, top.b + bottom.b * k, top.a + bottom.a * k};
}

namespace {
// Stands in for infinity but stays finite, so subtracting two such values gives 0 and not NaN.
constexpr float kFar = 1e20f;

/// Squared distance transform of a sampled function along one line (Felzenszwalb-Huttenlocher).
void distance1d(const std::vector<float>& f, std::vector<float>& d, std::vector<int>& v, std::vector<float>& z) {
  const int n = static_cast<int>(f.size());
  int k = 0;
  v[0] = 0;
  z[0] = -kFar;
  z[1] = kFar;
  for (int q = 1; q < n; ++q) {
    // Where the parabola rooted at q crosses the one rooted at p. With both heights 0, p = 0 and q
    // = 4 cross at 16 / 8 = 2.
    auto intersect = [&](int p) {
      return ((f[static_cast<std::size_t>(q)] + static_cast<float>(q) * static_cast<float>(q)) -
              (f[static_cast<std::size_t>(p)] + static_cast<float>(p) * static_cast<float>(p))) /
             (2.0f * static_cast<float>(q - p));
    };
    float s = intersect(v[static_cast<std::size_t>(k)]);
    // A parabola overtaken before its own stretch begins can never be the lowest, so it is
    // dropped.
    while (k > 0 && s <= z[static_cast<std::size_t>(k)]) {
      --k;
      s = intersect(v[static_cast<std::size_t>(k)]);
    }
    ++k;
    v[static_cast<std::size_t>(k)] = q;
    z[static_cast<std::size_t>(k)] = s;
    z[static_cast<std::size_t>(k) + 1] = kFar;
  }
  // v now lists the lowest parabolas from left to right and z where each begins. As q only grows,
  // k never has to step back.
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[static_cast<std::size_t>(k) + 1] < static_cast<float>(q)) ++k;
    const int p = v[static_cast<std::size_t>(k)];
    d[static_cast<std::size_t>(q)] = static_cast<float>((q - p) * (q - p)) + f[static_cast<std::size_t>(p)];
  }
}
} // namespace

Mask dilate(const Mask& shape, float radius) {
  Mask dist(shape.w, shape.h);
  for (std::size_t i = 0; i < shape.v.size(); ++i) dist.v[i] = shape.v[i] >= 0.5f ? 0.0f : kFar;
  const int longest = std::max(shape.w, shape.h);
  std::vector<float> f(static_cast<std::size_t>(longest)), d(static_cast<std::size_t>(longest)),
      z(static_cast<std::size_t>(longest) + 1);
  std::vector<int> v(static_cast<std::size_t>(longest));
  // distance1d takes its length from f, so f must match the column exactly; v and z may be longer.
  f.resize(static_cast<std::size_t>(shape.h));
  d.resize(static_cast<std::size_t>(shape.h));
  for (int x = 0; x < shape.w; ++x) {
    for (int y = 0; y < shape.h; ++y) f[static_cast<std::size_t>(y)] = dist.at(x, y);
    distance1d(f, d, v, z);
    for (int y = 0; y < shape.h; ++y) dist.at(x, y) = d[static_cast<std::size_t>(y)];
  }
  // The row pass starts from the squared column distances and adds the squared horizontal offset,
  // which makes the result exact in two dimensions.
  f.resize(static_cast<std::size_t>(shape.w));
  d.resize(static_cast<std::size_t>(shape.w));
  for (int y = 0; y < shape.h; ++y) {
    for (int x = 0; x < shape.w; ++x) f[static_cast<std::size_t>(x)] = dist.at(x, y);
    distance1d(f, d, v, z);
    for (int x = 0; x < shape.w; ++x) dist.at(x, y) = d[static_cast<std::size_t>(x)];
  }
  // Comparing squares saves a root per pixel. Radius 2.5 gives 6.25: an offset of (2, 1) is inside
  // at 5, (2, 2) outside at 8.
  const float r2 = radius * radius;
  for (float& value : dist.v) value = value <= r2 ? 1.0f : 0.0f;
  return dist;
}

Mask downsample(const Mask& m, int factor) {
  // Integer division drops leftover columns and rows: width 10 by factor 4 gives 2, and the last
  // two columns are not read.
  Mask out(m.w / factor, m.h / factor);
  const float norm = 1.0f / static_cast<float>(factor * factor);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      float sum = 0;
      for (int j = 0; j < factor; ++j)
        for (int i = 0; i < factor; ++i) sum += m.at(x * factor + i, y * factor + j);
      out.at(x, y) = sum * norm;
    }
  return out;
}

Image downsample(const Image& img, int factor) {
  Image out(img.w / factor, img.h / factor);
  const float norm = 1.0f / static_cast<float>(factor * factor);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      Rgba sum;
      for (int j = 0; j < factor; ++j)
        for (int i = 0; i < factor; ++i) {
          const Rgba& p = img.at(x * factor + i, y * factor + j);
          sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a};
        }
      out.at(x, y) = sum.scaled(norm);
    }
  return out;
}

Mask blur(const Mask& m, int radius) {
  if (radius <= 0) return m;
  Mask a = m, b(m.w, m.h);
  // The divisor stays the full window even at the border, where get supplies zeros, so coverage
  // fades towards the edges.
  const float norm = 1.0f / static_cast<float>(2 * radius + 1);
  // Each pass blurs rows from a into b, then columns back into a. Three passes at radius 2 spread
  // coverage up to 6 pixels.
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x) {
        float sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += a.get(x + i, y);
        b.at(x, y) = sum * norm;
      }
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x) {
        float sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += b.get(x, y + i);
        a.at(x, y) = sum * norm;
      }
  }
  return a;
}

Mask shifted(const Mask& m, int dx, int dy) {
  Mask out(m.w, m.h);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) out.at(x, y) = m.get(x - dx, y - dy);
  return out;
}

bool writePng(const Image& img, const std::string& file, std::string& error) {
  std::vector<std::uint8_t> bytes(img.px.size() * 4);
  auto to8 = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (std::size_t i = 0; i < img.px.size(); ++i) {
    const Rgba& p = img.px[i];
    // Undoes the premultiplication: red 0.25 at alpha 0.5 is stored as 0.5. Almost transparent
    // pixels become black, avoiding a division by zero.
    const float inv = p.a > 1e-6f ? 1.0f / p.a : 0.0f;
    bytes[i * 4 + 0] = to8(p.r * inv);
    bytes[i * 4 + 1] = to8(p.g * inv);
    bytes[i * 4 + 2] = to8(p.b * inv);
    bytes[i * 4 + 3] = to8(p.a);
  }
  // The surface borrows the pixels, so bytes must outlive it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), img.w, img.h, 32, img.w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = std::string("cannot make a surface: ") + SDL_GetError();
    return false;
  }
  const int rc = IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    error = "cannot write " + file + ": " + IMG_GetError();
    return false;
  }
  return true;
}

} // namespace fontbake
