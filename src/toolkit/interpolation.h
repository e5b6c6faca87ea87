#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

/// Names of the easing curves a timed action can use. Values outside 0..30 name no curve.
enum class Interpolation : std::int32_t {
  pow2 = 0,
  pow3,
  pow4,
  pow5,
  powIn2,
  powIn3,
  powIn4,
  powIn5,
  powOut2,
  powOut3,
  powOut4,
  powOut5,
  sine,
  sineIn,
  sineOut,
  exp10,
  exp10In,
  exp10Out,
  exp5,
  exp5In,
  exp5Out,
  elastic,
  elasticIn,
  elasticOut,
  swing,
  swingIn,
  swingOut,
  bounce,
  bounceIn,
  bounceOut,
  fade,
};

/// An easing curve: maps the elapsed fraction of time (normally 0..1) to a progress value,
/// which may leave 0..1 on the way (overshoot, bounce). All arithmetic is single precision.
class InterpolationProcess {
public:
  virtual ~InterpolationProcess() = default;

  /// A new curve for `interpolation`, or null for a value outside the enumeration (the caller
  /// then progresses linearly).
  static std::unique_ptr<InterpolationProcess> createInterpolation(Interpolation interpolation);

  virtual float apply(float a) const = 0;
  /// start + (end - start) * apply(a).
  float apply(float start, float end, float a) const { return start + (end - start) * apply(a); }
};

/// Power curve, slow at both ends.
class InterpolationPow : public InterpolationProcess {
public:
  using InterpolationProcess::apply;
  explicit InterpolationPow(int power) : power(power) {}
  float apply(float a) const override;

protected:
  const int power;
};

/// Power curve, slow at the start.
class InterpolationPowIn : public InterpolationPow {
public:
  using InterpolationProcess::apply;
  explicit InterpolationPowIn(int power) : InterpolationPow(power) {}
  float apply(float a) const override;
};

/// Power curve, slow at the end.
class InterpolationPowOut : public InterpolationPow {
public:
  using InterpolationProcess::apply;
  explicit InterpolationPowOut(int power) : InterpolationPow(power) {}
  float apply(float a) const override;
};

/// Half a cosine wave, slow at both ends.
class InterpolationSine : public InterpolationProcess {
public:
  using InterpolationProcess::apply;
  float apply(float a) const override;
};

class InterpolationSineIn : public InterpolationProcess {
public:
  using InterpolationProcess::apply;
  float apply(float a) const override;
};

class InterpolationSineOut : public InterpolationProcess {
public:
  using InterpolationProcess::apply;
  float apply(float a) const override;
};

/// Exponential curve value^power, rescaled so that it runs from 0 to 1.
class InterpolationExp : public InterpolationProcess {
public:
  using InterpolationProcess::apply;
  InterpolationExp(float value, float power);
  float apply(float a) const override;

protected:
  const float value, power;
  const float min, scale; // value^-power and 1 / (1 - min)
};

class InterpolationExpIn : public InterpolationExp {
public:
  using InterpolationProcess::apply;
  InterpolationExpIn(float value, float power) : InterpolationExp(value, power) {}
  float apply(float a) const override;
};

class InterpolationExpOut : public InterpolationExp {
public:
  using InterpolationProcess::apply;
  InterpolationExpOut(float value, float power) : InterpolationExp(value, power) {}
  float apply(float a) const override;
};

/// A decaying wobble around the ends.
class InterpolationElastic : public InterpolationProcess {
public:
  using InterpolationProcess::apply;
  InterpolationElastic(float value, float power) : value(value), power(power) {}
  float apply(float a) const override;

protected:
  const float value, power;
};

class InterpolationElasticIn : public InterpolationElastic {
public:
  using InterpolationProcess::apply;
  InterpolationElasticIn(float value, float power) : InterpolationElastic(value, power) {}
  float apply(float a) const override;
};

class InterpolationElasticOut : public InterpolationElastic {
public:
  using InterpolationProcess::apply;
  InterpolationElasticOut(float value, float power) : InterpolationElastic(value, power) {}
  float apply(float a) const override;
};

/// Backs up before starting and overshoots before settling; `scale` sets how far.
class InterpolationSwing : public InterpolationProcess {
public:
  using InterpolationProcess::apply;
  explicit InterpolationSwing(float scale) : scale(scale) {}
  float apply(float a) const override;

private:
  const float scale;
};

/// Dips below 0 before rising to 1.
class InterpolationSwingIn : public InterpolationProcess {
public:
  using InterpolationProcess::apply;
  explicit InterpolationSwingIn(float scale) : scale(scale) {}
  float apply(float a) const override;

private:
  const float scale;
};

/// Rises above 1 before settling on it (the pop-in of panels and buttons).
class InterpolationSwingOut : public InterpolationProcess {
public:
  using InterpolationProcess::apply;
  explicit InterpolationSwingOut(float scale) : scale(scale) {}
  float apply(float a) const override;

private:
  const float scale;
};

/// Bounces at the end. The tables hold one width (fraction of the time) and one height per
/// bounce; curves built from a count of 2..5 use fixed tables whose first width is doubled.
/// A curve given unusable tables logs an error and progresses linearly.
class InterpolationBounceOut : public InterpolationProcess {
public:
  using InterpolationProcess::apply;
  InterpolationBounceOut(std::vector<float> widths, std::vector<float> heights);
  explicit InterpolationBounceOut(int bounces);
  float apply(float a) const override;

  const std::vector<float>& getWidths() const { return widths; }
  const std::vector<float>& getHeights() const { return heights; }

protected:
  float bounceOut(float a) const;

  std::vector<float> widths, heights; // equal lengths, or both empty when unusable
};

/// Bounces at both ends.
class InterpolationBounce : public InterpolationBounceOut {
public:
  using InterpolationProcess::apply;
  InterpolationBounce(std::vector<float> widths, std::vector<float> heights)
      : InterpolationBounceOut(std::move(widths), std::move(heights)) {}
  explicit InterpolationBounce(int bounces) : InterpolationBounceOut(bounces) {}
  float apply(float a) const override;

private:
  float out(float a) const;
};

/// Bounces at the start.
class InterpolationBounceIn : public InterpolationBounceOut {
public:
  using InterpolationProcess::apply;
  InterpolationBounceIn(std::vector<float> widths, std::vector<float> heights)
      : InterpolationBounceOut(std::move(widths), std::move(heights)) {}
  explicit InterpolationBounceIn(int bounces) : InterpolationBounceOut(bounces) {}
  float apply(float a) const override;
};

/// Smoothstep of the fifth order, clamped to 0..1.
class InterpolationFade : public InterpolationProcess {
public:
  using InterpolationProcess::apply;
  float apply(float a) const override;
};
