/*
 * Turns an enumeration value into an easing curve object and holds the formula of each curve.
 * createInterpolation picks the class and its constants; callers then pass the elapsed fraction to
 * apply, which changes no state. The two-ended power, exponential, elastic, swing and bounce
 * curves are split at 0.5, each half built from doubled time and halved progress. The bounce
 * classes share bounceOut and its tables.
 */
#include "toolkit/interpolation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace {

constexpr float kPi = 3.1415927f;

// Single-precision library functions, whatever overloads the arguments would pick.
float powF(float x, float y) { return std::pow(x, y); }
float sinF(float x) { return std::sin(x); }
float cosF(float x) { return std::cos(x); }

bool isOdd(int power) { return power % 2 != 0; }

constexpr int kFactoryBounces = 4;

} // namespace

std::unique_ptr<InterpolationProcess> InterpolationProcess::createInterpolation(Interpolation interpolation) {
  switch (interpolation) {
  case Interpolation::pow2: return std::make_unique<InterpolationPow>(2);
  case Interpolation::pow3: return std::make_unique<InterpolationPow>(3);
  case Interpolation::pow4: return std::make_unique<InterpolationPow>(4);
  case Interpolation::pow5: return std::make_unique<InterpolationPow>(5);
  case Interpolation::powIn2: return std::make_unique<InterpolationPowIn>(2);
  case Interpolation::powIn3: return std::make_unique<InterpolationPowIn>(3);
  case Interpolation::powIn4: return std::make_unique<InterpolationPowIn>(4);
  case Interpolation::powIn5: return std::make_unique<InterpolationPowIn>(5);
  case Interpolation::powOut2: return std::make_unique<InterpolationPowOut>(2);
  case Interpolation::powOut3: return std::make_unique<InterpolationPowOut>(3);
  case Interpolation::powOut4: return std::make_unique<InterpolationPowOut>(4);
  case Interpolation::powOut5: return std::make_unique<InterpolationPowOut>(5);
  case Interpolation::sine: return std::make_unique<InterpolationSine>();
  case Interpolation::sineIn: return std::make_unique<InterpolationSineIn>();
  case Interpolation::sineOut: return std::make_unique<InterpolationSineOut>();
  case Interpolation::exp10: return std::make_unique<InterpolationExp>(2.0f, 10.0f);
  case Interpolation::exp10In: return std::make_unique<InterpolationExpIn>(2.0f, 10.0f);
  case Interpolation::exp10Out: return std::make_unique<InterpolationExpOut>(2.0f, 10.0f);
  case Interpolation::exp5: return std::make_unique<InterpolationExp>(2.0f, 5.0f);
  case Interpolation::exp5In: return std::make_unique<InterpolationExpIn>(2.0f, 5.0f);
  case Interpolation::exp5Out: return std::make_unique<InterpolationExpOut>(2.0f, 5.0f);
  case Interpolation::elastic: return std::make_unique<InterpolationElastic>(2.0f, 10.0f);
  case Interpolation::elasticIn: return std::make_unique<InterpolationElasticIn>(2.0f, 10.0f);
  case Interpolation::elasticOut: return std::make_unique<InterpolationElasticOut>(2.0f, 10.0f);
  case Interpolation::swing: return std::make_unique<InterpolationSwing>(1.5f);
  case Interpolation::swingIn: return std::make_unique<InterpolationSwingIn>(2.0f);
  case Interpolation::swingOut: return std::make_unique<InterpolationSwingOut>(2.0f);
  case Interpolation::bounce: return std::make_unique<InterpolationBounce>(kFactoryBounces);
  case Interpolation::bounceIn: return std::make_unique<InterpolationBounceIn>(kFactoryBounces);
  case Interpolation::bounceOut: return std::make_unique<InterpolationBounceOut>(kFactoryBounces);
  case Interpolation::fade: return std::make_unique<InterpolationFade>();
  }
  // Reached by a number cast to the enumeration that matches no case. Without a default, compilers
  // that check enum switches can report a missing curve.
  return nullptr;
}

// --- power -----------------------------------------------------------------------------------

float InterpolationPow::apply(float a) const {
  // With power 2, a = 0.25 gives 0.5^2 / 2 = 0.125 here, and a = 0.75 gives (-0.5)^2 / -2 + 1 =
  // 0.875 below. Power 3 turns 0.75 into -0.125 / 2 + 1 = 0.9375.
  if (a <= 0.5f) return powF(a * 2, static_cast<float>(power)) / 2;
  // An even power makes the mirrored half negative; the divisor's sign turns it back up.
  return powF((a - 1) * 2, static_cast<float>(power)) / (isOdd(power) ? 2.0f : -2.0f) + 1;
}

float InterpolationPowIn::apply(float a) const { return powF(a, static_cast<float>(power)); }

float InterpolationPowOut::apply(float a) const {
  // The base is negative, which std::pow accepts because the exponent is a whole number. At a =
  // 0.5, power 2 gives 0.25 * -1 + 1 = 0.75.
  return powF(a - 1, static_cast<float>(power)) * (isOdd(power) ? 1.0f : -1.0f) + 1;
}

// --- sine ------------------------------------------------------------------------------------

float InterpolationSine::apply(float a) const { return (1 - cosF(a * kPi)) / 2; }
float InterpolationSineIn::apply(float a) const { return 1 - cosF(a * kPi / 2); }
float InterpolationSineOut::apply(float a) const { return sinF(a * kPi / 2); }

// --- exponential -----------------------------------------------------------------------------

InterpolationExp::InterpolationExp(float value, float power)
    : value(value), power(power), min(powF(value, -power)), scale(1 / (1 - min)) {}

// With value 2 and power 10, min is 2^-10, about 0.00098. Subtracting it makes a = 0 give 0, and
// scale stretches the rest so that both halves meet at 0.5. value^-power must not be 1, or scale
// would divide by zero.
float InterpolationExp::apply(float a) const {
  if (a <= 0.5f) return (powF(value, power * (a * 2 - 1)) - min) * scale / 2;
  return (2 - (powF(value, -power * (a * 2 - 1)) - min) * scale) / 2;
}

float InterpolationExpIn::apply(float a) const { return (powF(value, power * (a - 1)) - min) * scale; }

float InterpolationExpOut::apply(float a) const { return 1 - (powF(value, -power * a) - min) * scale; }

// --- elastic ---------------------------------------------------------------------------------

float InterpolationElastic::apply(float a) const {
  // 1.0955 is close to 1 / sin(20) in radians, so at b = 1 each half comes to about 0.5. At b = 0
  // the sine is 0, which puts the ends on 0 and 1.
  if (a <= 0.5f) {
    const float b = a * 2;
    return powF(value, power * (b - 1)) * sinF(b * 20) * 1.0955f / 2;
  }
  const float b = (1 - a) * 2;
  return 1 - powF(value, power * (b - 1)) * sinF(b * 20) * 1.0955f / 2;
}

float InterpolationElasticIn::apply(float a) const {
  return powF(value, power * (a - 1)) * sinF(a * 20) * 1.0955f;
}

float InterpolationElasticOut::apply(float a) const {
  const float b = 1 - a;
  return 1 - powF(value, power * (b - 1)) * sinF(b * 20) * 1.0955f;
}

// --- swing -----------------------------------------------------------------------------------

float InterpolationSwing::apply(float a) const {
  // With scale 1.5, a = 0.25 gives b = 0.5 and 0.25 * (1.25 - 1.5) / 2 = -0.03125, the backing up.
  // At a = 0.75, b = -0.5 gives 1.03125, the overshoot.
  if (a <= 0.5f) {
    const float b = a * 2;
    return b * b * ((scale + 1) * b - scale) / 2;
  }
  const float b = (a - 1) * 2;
  return b * b * ((scale + 1) * b + scale) / 2 + 1;
}

float InterpolationSwingIn::apply(float a) const { return a * a * ((scale + 1) * a - scale); }

float InterpolationSwingOut::apply(float a) const {
  const float b = a - 1;
  return b * b * ((scale + 1) * b + scale) + 1;
}

// --- bounce ----------------------------------------------------------------------------------

InterpolationBounceOut::InterpolationBounceOut(std::vector<float> widthTable, std::vector<float> heightTable)
    : widths(std::move(widthTable)), heights(std::move(heightTable)) {
  const bool usable = !widths.empty() && widths.size() == heights.size() &&
                      std::all_of(widths.begin(), widths.end(), [](float w) { return w > 0; });
  if (!usable) {
    platform::Log::error("bounce curve: needs as many heights as widths (", heights.size(), " heights, ",
                         widths.size(), " widths) and every width above 0; progressing linearly");
    // Empty tables are the mark for linear progress that the curves test, so both are cleared
    // together. A width of 0 is refused because bounceOut divides by it.
    widths.clear();
    heights.clear();
  }
}

InterpolationBounceOut::InterpolationBounceOut(int bounces) {
  switch (bounces) {
  case 2:
    widths = {0.6f, 0.4f};
    heights = {1.0f, 0.33f};
    break;
  case 3:
    widths = {0.4f, 0.4f, 0.2f};
    heights = {1.0f, 0.33f, 0.1f};
    break;
  case 4:
    widths = {0.34f, 0.34f, 0.2f, 0.15f};
    heights = {1.0f, 0.26f, 0.11f, 0.03f};
    break;
  case 5:
    widths = {0.3f, 0.3f, 0.2f, 0.1f, 0.1f};
    heights = {1.0f, 0.45f, 0.3f, 0.15f, 0.06f};
    break;
  default:
    platform::Log::error("bounce curve: ", bounces, " bounces asked for, only 2 to 5 exist; progressing linearly");
    // Leaves before the doubling below, which would index an empty table.
    return;
  }
  // bounceOut starts half a width into the first bounce, at its peak, so only the falling half is
  // played; doubling makes that half last the listed time.
  widths[0] *= 2;
}

float InterpolationBounceOut::bounceOut(float a) const {
  if (widths.empty()) return a;
  // With four bounces the first width is 0.68, so a = 0 gives b = 0.34, c = 0.5 and a result of 0.
  // a = 0.51 leaves b = 0.17 in the second bounce, whose height 0.26 gives 1 - 0.26 = 0.74.
  float b = a + widths[0] / 2;
  float width = 0, height = 0;
  // Finds the bounce that holds b. Past the last one height stays 0, so the result is 1.
  for (std::size_t i = 0; i < widths.size(); ++i) {
    width = widths[i];
    if (b <= width) {
      height = heights[i];
      break;
    }
    b -= width;
  }
  const float c = b / width;
  const float z = 4 / width * height * c;
  return 1 - (z - z * c) * width;
}

float InterpolationBounceOut::apply(float a) const { return bounceOut(a); }

float InterpolationBounce::out(float a) const {
  if (widths.empty()) return a;
  const float test = a + widths[0] / 2;
  // The first fall is a straight line here instead of bounceOut's parabola: with a first width of
  // 0.68, a = 0.17 gives 0.51 / 0.34 - 1 = 0.5, where bounceOut gives 0.25.
  if (test < widths[0]) return test / (widths[0] / 2) - 1;
  return bounceOut(a);
}

float InterpolationBounce::apply(float a) const {
  if (widths.empty()) return a;
  if (a <= 0.5f) return (1 - out(1 - a * 2)) / 2;
  return out(a * 2 - 1) / 2 + 0.5f;
}

float InterpolationBounceIn::apply(float a) const { return 1 - bounceOut(1 - a); }

// --- fade ------------------------------------------------------------------------------------

float InterpolationFade::apply(float a) const {
  // a = 0.5 gives 0.125 * 4 = 0.5. The clamp acts on the result, so a below 0 gives 0 and a above
  // 1 gives 1.
  return std::clamp(a * a * a * (a * (a * 6 - 15) + 10), 0.0f, 1.0f);
}
