/*
 * Checks the easing curves from two sides: their values at five points against a table of numbers,
 * and the factory's products against objects constructed directly with the expected class and
 * parameters. The two tables complement each other, since the first catches a wrong formula and
 * the second a wrong mapping from enumerator to curve. The enumerators' numbers 0 to 30 tie the
 * tables together and also index the names used in failure messages. The last tests leave the
 * factory aside and build bounce curves directly, to look at their width and height tables and at
 * what unusable tables do.
 */
#include "toolkit/interpolation.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Gives the enumerator's name for failure messages. The array is indexed by the enumerator's
// number, so its order has to follow the enumeration; the factory test below pins those numbers
// for its own list.
std::string nameOf(Interpolation interpolation) {
  static const char* const names[] = {
      "pow2",    "pow3",     "pow4",     "pow5",    "powIn2",    "powIn3",     "powIn4",  "powIn5",
      "powOut2", "powOut3",  "powOut4",  "powOut5", "sine",      "sineIn",     "sineOut", "exp10",
      "exp10In", "exp10Out", "exp5",     "exp5In",  "exp5Out",   "elastic",    "elasticIn",
      "elasticOut", "swing", "swingIn",  "swingOut", "bounce",   "bounceIn",   "bounceOut", "fade"};
  const int i = static_cast<int>(interpolation);
  // The bound 30 is the index of the last name, "fade", and has to grow with the array. A number
  // outside the range is printed as it is, so 31 gives "Interpolation(31)" and does not read past
  // the end.
  return i >= 0 && i <= 30 ? names[i] : "Interpolation(" + std::to_string(i) + ")";
}

// One curve with its expected values. The end points are written out because not every curve
// starts at 0 and ends at 1: elasticIn ends at 1.000132 and bounce starts at 0.0096.
struct CurveValues {
  Interpolation curve;
  std::array<float, 5> at; // a = 0, 0.25, 0.5, 0.75, 1
};

// The game's reference values (four decimals) for the curves it names, the others worked out from
// the formulas in double precision outside this code (six decimals).
const CurveValues kCurveValues[] = {
    {Interpolation::pow2, {0, 0.125f, 0.5f, 0.875f, 1}},
    {Interpolation::pow3, {0, 0.0625f, 0.5f, 0.9375f, 1}},
    {Interpolation::pow4, {0, 0.03125f, 0.5f, 0.96875f, 1}},
    {Interpolation::pow5, {0, 0.015625f, 0.5f, 0.984375f, 1}},
    {Interpolation::powIn2, {0, 0.0625f, 0.25f, 0.5625f, 1}},
    {Interpolation::powIn3, {0, 0.015625f, 0.125f, 0.421875f, 1}},
    {Interpolation::powIn4, {0, 0.003906f, 0.0625f, 0.316406f, 1}},
    {Interpolation::powIn5, {0, 0.000977f, 0.03125f, 0.237305f, 1}},
    {Interpolation::powOut2, {0, 0.4375f, 0.75f, 0.9375f, 1}},
    {Interpolation::powOut3, {0, 0.578125f, 0.875f, 0.984375f, 1}},
    {Interpolation::powOut4, {0, 0.683594f, 0.9375f, 0.996094f, 1}},
    {Interpolation::powOut5, {0, 0.762695f, 0.96875f, 0.999023f, 1}},
    {Interpolation::sine, {0, 0.1464f, 0.5f, 0.8536f, 1}},
    {Interpolation::sineIn, {0, 0.07612f, 0.292893f, 0.617317f, 1}},
    {Interpolation::sineOut, {0, 0.382683f, 0.707107f, 0.92388f, 1}},
    {Interpolation::exp10, {0, 0.015152f, 0.5f, 0.984848f, 1}},
    {Interpolation::exp10In, {0, 0.0046f, 0.0303f, 0.1760f, 1}},
    {Interpolation::exp10Out, {0, 0.824028f, 0.969697f, 0.995448f, 1}},
    {Interpolation::exp5, {0, 0.075111f, 0.5f, 0.924889f, 1}},
    {Interpolation::exp5In, {0, 0.044465f, 0.150221f, 0.401753f, 1}},
    {Interpolation::exp5Out, {0, 0.598247f, 0.849779f, 0.955535f, 1}},
    {Interpolation::elastic, {0, -0.0093f, 0.5001f, 1.0093f, 1}},
    {Interpolation::elasticIn, {0, -0.005803f, -0.018624f, 0.125934f, 1.000132f}},
    {Interpolation::elasticOut, {-0.000132f, 0.874066f, 1.018624f, 1.005803f, 1}},
    {Interpolation::swing, {0, -0.03125f, 0.5f, 1.03125f, 1}},
    {Interpolation::swingIn, {0, -0.0781f, -0.125f, 0.1406f, 1}},
    {Interpolation::swingOut, {0, 0.8594f, 1.125f, 1.0781f, 1}},
    {Interpolation::bounce, {0.0096f, 0.1296f, 0.5f, 0.8704f, 0.9904f}},
    {Interpolation::bounceIn, {0.0192f, 0.1001f, 0.2591f, 0.459343f, 1}},
    {Interpolation::bounceOut, {0, 0.5407f, 0.7409f, 0.8999f, 0.9808f}},
    {Interpolation::fade, {0, 0.1035f, 0.5f, 0.8965f, 1}},
};

TEST(Interpolation, EveryCurveMatchesItsReferenceValues) {
  constexpr float kAt[] = {0, 0.25f, 0.5f, 0.75f, 1};
  // Rounding to four decimals can be off by 0.00005, and the rest is room for float arithmetic. An
  // entry of 0.1464 therefore accepts 0.14634 to 0.14646.
  constexpr float kFourDecimals = 0.00006f;
  for (const auto& row : kCurveValues) {
    auto curve = InterpolationProcess::createInterpolation(row.curve);
    // A missing curve ends the whole test, because the loop below dereferences it. A wrong value
    // only fails its own check, so the other points and curves are still reported.
    ASSERT_NE(curve, nullptr) << nameOf(row.curve) << ": expected a curve, got none";
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(curve->apply(kAt[i]), row.at[i], kFourDecimals)
          << nameOf(row.curve) << " at a = " << kAt[i] << ": expected " << row.at[i] << ", got "
          << curve->apply(kAt[i]);
  }
}

// The three-argument form maps the curve onto a range as start + (end - start) * curve(a), without
// clamping the overshoot.
TEST(Interpolation, ApplyBetweenTwoValuesScalesTheCurve) {
  auto swingOut = InterpolationProcess::createInterpolation(Interpolation::swingOut);
  // swingOut(0.5) = 1.125: the overshoot of a pop-in from 10 to 20 goes past 20.
  EXPECT_NEAR(swingOut->apply(10, 20, 0.5f), 21.25f, 1e-4f);
  // A falling range overshoots downwards: 20 - 10 * 1.125 = 8.75.
  EXPECT_NEAR(swingOut->apply(20, 10, 0.5f), 8.75f, 1e-4f);
  // swingOut(1) is 1, so the result lands on the end value: -3 + 10 * 1 = 7.
  EXPECT_FLOAT_EQ(swingOut->apply(-3, 7, 1), 7);
}

// Compares what the factory returns with an object built by hand, first by class and then by
// value. The class alone would not show a wrong exponent or scale, and a value alone would not
// show which class produced it.
TEST(Interpolation, FactoryBuildsTheNamedCurveWithItsParameters) {
  using Make = std::function<std::unique_ptr<InterpolationProcess>()>;
  // Pairs an enumerator with a function that builds its reference object. Make returns the base
  // type, so lambdas that create different curve classes fit into one list.
  struct Expected {
    Interpolation value;
    Make build;
  };
  // The position in this list has to equal the enumerator's number, which the loop below asserts.
  // A new curve therefore goes where its number puts it, and the count after the list rises with
  // it.
  const std::vector<Expected> expected = {
      {Interpolation::pow2, [] { return std::make_unique<InterpolationPow>(2); }},
      {Interpolation::pow3, [] { return std::make_unique<InterpolationPow>(3); }},
      {Interpolation::pow4, [] { return std::make_unique<InterpolationPow>(4); }},
      {Interpolation::pow5, [] { return std::make_unique<InterpolationPow>(5); }},
      {Interpolation::powIn2, [] { return std::make_unique<InterpolationPowIn>(2); }},
      {Interpolation::powIn3, [] { return std::make_unique<InterpolationPowIn>(3); }},
      {Interpolation::powIn4, [] { return std::make_unique<InterpolationPowIn>(4); }},
      {Interpolation::powIn5, [] { return std::make_unique<InterpolationPowIn>(5); }},
      {Interpolation::powOut2, [] { return std::make_unique<InterpolationPowOut>(2); }},
      {Interpolation::powOut3, [] { return std::make_unique<InterpolationPowOut>(3); }},
      {Interpolation::powOut4, [] { return std::make_unique<InterpolationPowOut>(4); }},
      {Interpolation::powOut5, [] { return std::make_unique<InterpolationPowOut>(5); }},
      {Interpolation::sine, [] { return std::make_unique<InterpolationSine>(); }},
      {Interpolation::sineIn, [] { return std::make_unique<InterpolationSineIn>(); }},
      {Interpolation::sineOut, [] { return std::make_unique<InterpolationSineOut>(); }},
      {Interpolation::exp10, [] { return std::make_unique<InterpolationExp>(2.0f, 10.0f); }},
      {Interpolation::exp10In, [] { return std::make_unique<InterpolationExpIn>(2.0f, 10.0f); }},
      {Interpolation::exp10Out, [] { return std::make_unique<InterpolationExpOut>(2.0f, 10.0f); }},
      {Interpolation::exp5, [] { return std::make_unique<InterpolationExp>(2.0f, 5.0f); }},
      {Interpolation::exp5In, [] { return std::make_unique<InterpolationExpIn>(2.0f, 5.0f); }},
      {Interpolation::exp5Out, [] { return std::make_unique<InterpolationExpOut>(2.0f, 5.0f); }},
      {Interpolation::elastic, [] { return std::make_unique<InterpolationElastic>(2.0f, 10.0f); }},
      {Interpolation::elasticIn, [] { return std::make_unique<InterpolationElasticIn>(2.0f, 10.0f); }},
      {Interpolation::elasticOut, [] { return std::make_unique<InterpolationElasticOut>(2.0f, 10.0f); }},
      {Interpolation::swing, [] { return std::make_unique<InterpolationSwing>(1.5f); }},
      {Interpolation::swingIn, [] { return std::make_unique<InterpolationSwingIn>(2.0f); }},
      {Interpolation::swingOut, [] { return std::make_unique<InterpolationSwingOut>(2.0f); }},
      {Interpolation::bounce, [] { return std::make_unique<InterpolationBounce>(4); }},
      {Interpolation::bounceIn, [] { return std::make_unique<InterpolationBounceIn>(4); }},
      {Interpolation::bounceOut, [] { return std::make_unique<InterpolationBounceOut>(4); }},
      {Interpolation::fade, [] { return std::make_unique<InterpolationFade>(); }},
  };
  // Catches a row that was dropped or added without its counterpart, which the loop could not
  // notice if it happened at the end.
  ASSERT_EQ(expected.size(), 31u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    ASSERT_EQ(static_cast<int>(e.value), static_cast<int>(i)) << nameOf(e.value) << " has the wrong number";
    auto built = InterpolationProcess::createInterpolation(e.value);
    auto reference = e.build();
    ASSERT_NE(built, nullptr) << nameOf(e.value) << ": expected a curve, got none";
    // typeid of the dereferenced pointers gives the class of the objects themselves, which is what
    // tells an InterpolationPow from an InterpolationPowIn behind the same base pointer.
    EXPECT_EQ(typeid(*built), typeid(*reference))
        << nameOf(e.value) << ": expected " << typeid(*reference).name() << ", got " << typeid(*built).name();
    // Same class and same parameters give the same value everywhere.
    for (float a : {0.1f, 0.3f, 0.45f, 0.6f, 0.9f})
      EXPECT_EQ(built->apply(a), reference->apply(a)) << nameOf(e.value) << " at a = " << a;
  }
}

TEST(Interpolation, FactoryGivesNoCurveOutsideTheEnumeration) {
  // -1 and 31 lie directly outside the valid 0 to 30. The smallest int is written as a difference
  // because 2147483648 does not fit in an int, and the list needs elements of one type.
  for (int value : {-1, 31, 32, 1000, -2147483647 - 1})
    EXPECT_EQ(InterpolationProcess::createInterpolation(static_cast<Interpolation>(value)), nullptr)
        << "expected no curve for " << value;
}

// The expected first widths are already doubled: for four bounces 0.34 becomes 0.68, while the
// other widths and all the heights stay as they are.
TEST(InterpolationBounce, CountsSelectTheirTablesWithTheFirstWidthDoubled) {
  struct Case {
    int bounces;
    std::vector<float> widths, heights;
  };
  const Case cases[] = {
      {2, {1.2f, 0.4f}, {1, 0.33f}},
      {3, {0.8f, 0.4f, 0.2f}, {1, 0.33f, 0.1f}},
      {4, {0.68f, 0.34f, 0.2f, 0.15f}, {1, 0.26f, 0.11f, 0.03f}},
      {5, {0.6f, 0.3f, 0.2f, 0.1f, 0.1f}, {1, 0.45f, 0.3f, 0.15f, 0.06f}},
  };
  for (const Case& c : cases) {
    // InterpolationBounce and InterpolationBounceIn derive from InterpolationBounceOut, so one
    // array holds all three and the same checks read the tables of each.
    std::unique_ptr<InterpolationBounceOut> curves[] = {std::make_unique<InterpolationBounceOut>(c.bounces),
                                                        std::make_unique<InterpolationBounce>(c.bounces),
                                                        std::make_unique<InterpolationBounceIn>(c.bounces)};
    for (const auto& kind : curves) {
      const InterpolationBounceOut& curve = *kind;
      // The sizes are asserted first because the loop below indexes both tables up to the expected
      // length.
      ASSERT_EQ(curve.getWidths().size(), c.widths.size()) << c.bounces << " bounces";
      ASSERT_EQ(curve.getHeights().size(), c.heights.size()) << c.bounces << " bounces";
      for (std::size_t i = 0; i < c.widths.size(); ++i) {
        EXPECT_FLOAT_EQ(curve.getWidths()[i], c.widths[i]) << c.bounces << " bounces, width " << i;
        EXPECT_FLOAT_EQ(curve.getHeights()[i], c.heights[i]) << c.bounces << " bounces, height " << i;
      }
    }
  }
}

TEST(InterpolationBounce, ExplicitTablesAreTakenAsGiven) {
  // One bounce of width 2, not doubled: the second half of a single arc, 1 - 4c(1 - c) with
  // c = (a + 1) / 2.
  InterpolationBounceOut curve({2.0f}, {1.0f});
  // Would be 4 if this constructor doubled the first width as the one taking a count does.
  EXPECT_FLOAT_EQ(curve.getWidths()[0], 2.0f);
  // Worked out with the formula above: a = 0 gives c = 0.5 and 1 - 4 * 0.25 = 0, a = 0.5 gives c =
  // 0.75 and 1 - 4 * 0.1875 = 0.25, and a = 1 gives c = 1 and 1 - 0 = 1.
  EXPECT_NEAR(curve.apply(0), 0, 1e-6f);
  EXPECT_NEAR(curve.apply(0.5f), 0.25f, 1e-6f);
  EXPECT_NEAR(curve.apply(1), 1, 1e-6f);
}

// Covers counts outside 2 to 5, empty tables, tables of different lengths and a width of zero. The
// expected result is the input itself, so 0.3 has to give 0.3.
TEST(InterpolationBounce, UnusableTablesProgressLinearlyInsteadOfCrashing) {
  // Functions rather than finished objects, so that the curves are constructed one by one inside
  // the loop.
  const std::vector<std::function<std::unique_ptr<InterpolationProcess>()>> unusable = {
      [] { return std::make_unique<InterpolationBounceOut>(1); },
      [] { return std::make_unique<InterpolationBounce>(6); },
      [] { return std::make_unique<InterpolationBounceIn>(0); },
      [] { return std::make_unique<InterpolationBounceOut>(std::vector<float>{}, std::vector<float>{}); },
      [] { return std::make_unique<InterpolationBounceOut>(std::vector<float>{0.5f, 0.5f}, std::vector<float>{1}); },
      [] { return std::make_unique<InterpolationBounce>(std::vector<float>{0.0f}, std::vector<float>{1}); },
  };
  for (std::size_t i = 0; i < unusable.size(); ++i) {
    auto curve = unusable[i]();
    for (float a : {0.0f, 0.3f, 1.0f})
      EXPECT_NEAR(curve->apply(a), a, 1e-6f) << "case " << i << " at a = " << a;
  }
}

} // namespace
