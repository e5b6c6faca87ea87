#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fontbake {

/// A colour with components 0..1. Images hold it premultiplied by alpha.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
  Rgba premultiplied() const { return {r * a, g * a, b * a, a}; }
  Rgba scaled(float k) const { return {r * k, g * k, b * k, a * k}; }
};
/// 0xRRGGBB, opaque unless told.
Rgba hex(std::uint32_t rgb, float alpha = 1);
Rgba mix(Rgba a, Rgba b, float t);

/// A stop of a vertical gradient: t = 0 at the top of the capitals, 1 on the baseline.
struct GradientStop {
  float t;
  Rgba color;
};
Rgba sampleGradient(const std::vector<GradientStop>& stops, float t);

/// Coverage per pixel, 0..1, rows from the top.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> v;
  Mask() = default;
  Mask(int w, int h) : w(w), h(h), v(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0f) {}
  float& at(int x, int y) { return v[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]; }
  float at(int x, int y) const { return v[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]; }
  float get(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : at(x, y); }
};

/// Premultiplied RGBA pixels, rows from the top.
struct Image {
  int w = 0, h = 0;
  std::vector<Rgba> px;
  Image() = default;
  Image(int w, int h) : w(w), h(h), px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}
  Rgba& at(int x, int y) { return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]; }
  const Rgba& at(int x, int y) const { return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]; }
};

/// Porter-Duff "over" of premultiplied colours.
Rgba over(Rgba top, Rgba bottom);

/// Every pixel within `radius` pixels of a pixel whose coverage is at least one half
/// (exact Euclidean distance), as a 0/1 mask.
Mask dilate(const Mask& shape, float radius);
/// Averages `factor` x `factor` blocks (box-filter anti-aliasing of a supersampled picture).
Mask downsample(const Mask& m, int factor);
Image downsample(const Image& img, int factor);
/// Three box blurs of `radius` pixels: close to a Gaussian, for soft shadows.
Mask blur(const Mask& m, int radius);
/// The mask moved by (dx, dy) pixels, y down; what moves out is lost.
Mask shifted(const Mask& m, int dx, int dy);

/// Writes straight-alpha RGBA as PNG; false with `error` on failure.
bool writePng(const Image& img, const std::string& file, std::string& error);

} // namespace fontbake
