/*
 * Small value types for points, colours, rectangles and 2D transforms. Affine2D does most of the
 * arithmetic: trs builds one from position, angle and scale, operator* chains two, apply moves a
 * point and inverse gives the transform that moves it back.
 */
#pragma once
#include <cmath>

namespace platform {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 xy() const { return {x, y}; }
};

/// Colour with components 0..1; multiplied into sprites, alpha included.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

/// Axis-aligned rectangle: x, y of its corner, width and height (units given by the user).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
  // Edges count as inside, so a point on the border of two touching rectangles is in both.
  constexpr bool contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

/// 2D affine transform (rotation, non-uniform scale, translation) plus a z offset.
struct Affine2D {
  // | a c tx |
  // | b d ty |
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;

  // Scales first, then rotates, then moves: 90 degrees with scale (2, 1) sends (1, 0) to about (0,
  // 2). s.z has no effect.
  static Affine2D trs(Vector3 t, float degrees, Vector3 s) {
    const float r = degrees * 3.14159265358979323846f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, t.z};
  }
  // The right operand acts on a point first, then the left one.
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b,         b * o.a + d * o.b,         a * o.c + c * o.d,
            b * o.c + d * o.d,         a * o.tx + c * o.ty + tx,  b * o.tx + d * o.ty + ty,
            tz + o.tz};
  }
  Vector3 apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
  Affine2D inverse() const {
    const float det = a * d - b * c;
    // A zero determinant, as from a scale of 0, has no inverse; the factor 0 sends every point to
    // x = y = 0.
    const float id = det != 0 ? 1.0f / det : 0.0f;
    Affine2D r{d * id, -b * id, -c * id, a * id, 0, 0, -tz};
    // Uses the inverted r.a to r.d, so they come first. Scale 2 with tx 6 gives r.a 0.5 and r.tx
    // -3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
};

} // namespace platform
