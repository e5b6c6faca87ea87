/*
 * Provides the building blocks of the sounds and the renderer that joins them. Oscillators, noise
 * and filters keep state and advance by one sample per call, so each voice needs its own objects
 * and must call them once per sample in order. Text bars become note and drum events with absolute
 * step numbers; renderSong turns steps into sample positions and adds every event into one shared
 * buffer. renderLoop folds the ringing end back onto the start, while renderOnce keeps a tail.
 * Levelling and fading work in place on the finished buffer.
 */
#include "synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <sstream>

namespace synth {
namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDt = 1.0 / kRate;

/// Smooths the jump of a saw or pulse edge over one sample either side of it.
double polyBlep(double t, double dt) {
  // t is the phase from 0 to 1 and dt the phase step per sample. Just after an edge this is -(1 -
  // t/dt) squared, so it starts at -1 and reaches 0 one sample later; the branch below mirrors it
  // before the edge.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

std::vector<std::string> tokens(const std::string& bar) {
  std::istringstream in(bar);
  std::vector<std::string> out;
  // Splits on any run of blanks, so extra spaces between steps do not matter.
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

std::string where(std::size_t bar, std::size_t step) {
  return "bar " + std::to_string(bar + 1) + ", step " + std::to_string(step + 1);
}
} // namespace

// 69 gives 440 Hz and each 12 more doubles it. Fractions are allowed, which lets a recipe bend the
// pitch.
double midiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

std::optional<int> parseNote(std::string_view name) {
  // Semitones above C, indexed by letter from A. "G#5" gives 7 + 1 = 8, then (5 + 1) * 12 + 8 =
  // 80.
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
  if (name.size() < 2) return std::nullopt;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  std::size_t i = 1;
  // The result may cross the octave: "Cb4" gives 59, the same as "B3".
  if (name[i] == '#') ++semitone, ++i;
  else if (name[i] == 'b') --semitone, ++i;
  // Exactly one digit must remain. The length is tested first, so "C#" is refused before name[i]
  // would read past its end.
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
  const int octave = name[i] - '0';
  return (octave + 1) * 12 + semitone;
}

double Rng::bipolar() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  // Takes the top 53 bits, as many as a double holds exactly, and scales them to the range from -1
  // up to but not including 1.
  return static_cast<double>(state_ >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

// Adding up phase, and not multiplying time by frequency, lets the pitch change on any call
// without a jump in the wave. The phase before the step is returned.
double Osc::advance(double hz) {
  const double p = phase_;
  phase_ += hz * kDt;
  phase_ -= std::floor(phase_);
  return p;
}

double Osc::sine(double hz) { return std::sin(kTwoPi * advance(hz)); }

double Osc::triangle(double hz) {
  const double p = advance(hz);
  return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}

double Osc::saw(double hz) {
  const double dt = hz * kDt;
  const double p = advance(hz);
  return 2 * p - 1 - polyBlep(p, dt);
}

double Osc::pulse(double hz, double duty) {
  const double dt = hz * kDt;
  const double p = advance(hz);
  double v = p < duty ? 1.0 : -1.0;
  v += polyBlep(p, dt);
  // Shifts the phase so that the falling edge at p = duty lands on 0, where polyBlep expects an
  // edge.
  v -= polyBlep(std::fmod(p + 1 - duty, 1.0), dt);
  // The average of the raw pulse is 2 * duty - 1. At duty 0.25 that is -0.5, so the levels become
  // 1.5 and -0.5.
  return v - (2 * duty - 1); // no DC for narrow pulses
}

double OnePole::lowpass(double x, double hz) {
  // Worked out on every call, so the cutoff may move from sample to sample.
  const double a = 1 - std::exp(-kTwoPi * hz * kDt);
  z_ += a * (x - z_);
  return z_;
}

// Runs and advances the same state as lowpass, so one object can serve only one of the two for a
// signal.
double OnePole::highpass(double x, double hz) { return x - lowpass(x, hz); }

double BandPass::process(double x, double hz, double q) {
  // The cap at a sixth of the sample rate keeps f at or below 2 * sin(pi / 6) = 1; this kind of
  // filter becomes unstable when f grows too large.
  const double f = 2 * std::sin(std::numbers::pi * std::min(hz, kRate / 6.0) * kDt);
  const double damp = 1 / std::max(q, 0.5);
  low_ += f * band_;
  const double high = x - low_ - damp * band_;
  band_ += f * high;
  return band_;
}

double Adsr::at(double t, double gate) const {
  auto held = [&](double x) {
    // A zero attack or decay fails its comparison, so neither division ever sees a zero.
    if (x < attack) return x / attack;
    x -= attack;
    if (x < decay) return 1 - (1 - sustain) * x / decay;
    return sustain;
  };
  if (t < 0) return 0;
  if (t < gate) return held(t);
  // The release starts from the level reached when the gate closed. A note let go halfway through
  // its attack fades from 0.5 and does not jump.
  const double r = t - gate;
  return r >= release ? 0 : held(gate) * (1 - r / release);
}

std::size_t samples(double seconds) { return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kRate)); }

bool parseMelody(const std::vector<std::string>& bars, int stepsPerBar, int firstStep, std::vector<NoteEvent>& out,
                 std::string& error) {
  // Points at the last note in out. It lives outside the bar loop, so a "-" at the start of a bar
  // extends a note from the bar before. A push_back may move the elements, which is why it is set
  // again after each one.
  NoteEvent* open = nullptr;
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const auto steps = tokens(bars[b]);
    // On failure, the notes of earlier bars stay in out.
    if (static_cast<int>(steps.size()) != stepsPerBar) {
      error = "bar " + std::to_string(b + 1) + " has " + std::to_string(steps.size()) + " steps, expected " +
              std::to_string(stepsPerBar);
      return false;
    }
    for (std::size_t s = 0; s < steps.size(); ++s) {
      const std::string& t = steps[s];
      const int step = firstStep + static_cast<int>(b) * stepsPerBar + static_cast<int>(s);
      if (t == "-") {
        if (!open) {
          error = where(b, s) + ": \"-\" holds no note";
          return false;
        }
        // "G5 - - - - -" becomes one note of 6 steps.
        ++open->lengthSteps;
      } else if (t == ".") {
        open = nullptr;
      } else if (auto midi = parseNote(t)) {
        out.push_back({step, 1, *midi});
        open = &out.back();
      } else {
        error = where(b, s) + ": \"" + t + "\" is not a note, \"-\" or \".\"";
        return false;
      }
    }
  }
  return true;
}

bool parseDrums(const std::vector<std::string>& bars, int stepsPerBar, int firstStep, std::vector<DrumHit>& out,
                std::string& error) {
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const auto steps = tokens(bars[b]);
    if (static_cast<int>(steps.size()) != stepsPerBar) {
      error = "drum bar " + std::to_string(b + 1) + " has " + std::to_string(steps.size()) + " steps, expected " +
              std::to_string(stepsPerBar);
      return false;
    }
    for (std::size_t s = 0; s < steps.size(); ++s) {
      if (steps[s] == ".") continue;
      const int step = firstStep + static_cast<int>(b) * stepsPerBar + static_cast<int>(s);
      // Each letter is its own hit on the same step: "Ko" gives a kick at 1.0 and an open hat at
      // 0.7.
      for (char c : steps[s]) {
        const bool accent = std::isupper(static_cast<unsigned char>(c));
        Drum d;
        switch (std::tolower(static_cast<unsigned char>(c))) {
        case 'k': d = Drum::Kick; break;
        case 's': d = Drum::Snare; break;
        case 'h': d = Drum::Hat; break;
        case 'o': d = Drum::OpenHat; break;
        case 'c': d = Drum::Clap; break;
        default:
          error = "drum " + where(b, s) + ": \"" + std::string(1, c) + "\" is not k, s, h, o or c";
          return false;
        }
        out.push_back({step, d, accent ? 1.0 : 0.7});
      }
    }
  }
  return true;
}

void renderNote(Buffer& out, std::size_t start, double gateSeconds, int midi, const Instrument& in) {
  const double hz = midiHz(midi);
  const std::size_t n = samples(gateSeconds + in.env.release);
  Osc osc, octave, lfo;
  OnePole filter;
  // Anything past the end of the buffer is dropped, so the caller must leave room for the release.
  for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
    const double t = static_cast<double>(i) * kDt;
    double f = hz;
    if (in.vibratoDepth > 0 && t > in.vibratoDelay) {
      // The vibrato fades in over 0.15 s after its delay, and the next line turns semitones into a
      // frequency ratio.
      const double depth = in.vibratoDepth * std::min(1.0, (t - in.vibratoDelay) / 0.15);
      f *= std::pow(2.0, depth * lfo.sine(in.vibratoHz) / 12.0);
    }
    auto wave = [&](Osc& o, double freq) {
      switch (in.wave) {
      case Wave::Sine: return o.sine(freq);
      case Wave::Triangle: return o.triangle(freq);
      case Wave::Square: return o.pulse(freq, 0.5);
      case Wave::Pulse25: return o.pulse(freq, 0.25);
      case Wave::Saw: return o.saw(freq);
      }
      return 0.0;
    };
    double v = wave(osc, f);
    // The octave has its own oscillator because its phase runs twice as fast.
    if (in.octaveMix > 0) v += in.octaveMix * wave(octave, 2 * f);
    if (in.lowpassHz > 0) v = filter.lowpass(v, in.lowpassHz);
    out[start + i] += static_cast<float>(in.gain * in.env.at(t, gateSeconds) * v);
  }
}

// Shared by renderDrum and longestTail, so a longer drum here also gets more room at the end of a
// loop.
double drumLength(Drum drum) {
  switch (drum) {
  case Drum::Kick: return 0.45;
  case Drum::Snare: return 0.3;
  case Drum::Hat: return 0.08;
  case Drum::OpenHat: return 0.35;
  case Drum::Clap: return 0.25;
  }
  return 0.3;
}

void renderDrum(Buffer& out, std::size_t start, Drum drum, double gain, Rng& rng) {
  const std::size_t n = samples(drumLength(drum));
  Osc tone;
  OnePole hp, lp;
  for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
    const double t = static_cast<double>(i) * kDt;
    const double attack = std::min(1.0, t / 0.001); // no click at the hit
    const double fade = 1 - static_cast<double>(i) / static_cast<double>(n); // silent at its end
    double v = 0;
    switch (drum) {
    case Drum::Kick:
      v = tone.sine(45 + 110 * std::exp(-t / 0.035)) * std::exp(-t / 0.2) + 0.25 * rng.bipolar() * std::exp(-t / 0.003);
      break;
    case Drum::Snare:
      v = 0.45 * tone.sine(190) * std::exp(-t / 0.05) + 0.7 * hp.highpass(rng.bipolar(), 1500) * std::exp(-t / 0.1);
      break;
    case Drum::Hat: v = 0.5 * hp.highpass(rng.bipolar(), 7000) * std::exp(-t / 0.022); break;
    case Drum::OpenHat: v = 0.4 * hp.highpass(rng.bipolar(), 6500) * std::exp(-t / 0.12); break;
    case Drum::Clap: {
      // Three quick bursts, then a short tail: hands that do not quite meet at once.
      const double bursts = t < 0.03 ? std::exp(-std::fmod(t, 0.01) / 0.003) : std::exp(-(t - 0.03) / 0.07);
      // The two filters keep roughly the band from 900 to 5000 Hz. Each needs its own state, hence
      // hp and lp.
      v = 0.6 * lp.lowpass(hp.highpass(rng.bipolar(), 900), 5000) * bursts;
      break;
    }
    }
    out[start + i] += static_cast<float>(gain * attack * fade * v);
  }
}

namespace {
void renderSong(const Song& song, Buffer& out) {
  const double stepSeconds = static_cast<double>(song.stepSamples) / kRate;
  for (const Track& track : song.tracks)
    for (const NoteEvent& e : track.notes) {
      // The gap separates repeated notes; the floor of 0.02 s keeps very short ones audible.
      const double gate = std::max(0.02, e.lengthSteps * stepSeconds - track.instrument.gap);
      renderNote(out, static_cast<std::size_t>(e.step) * static_cast<std::size_t>(song.stepSamples), gate, e.midi,
                 track.instrument);
    }
  // One generator serves all hits, so repeated drums differ slightly, yet each render of a song
  // comes out the same.
  Rng rng(7);
  for (const DrumHit& h : song.drums)
    renderDrum(out, static_cast<std::size_t>(h.step) * static_cast<std::size_t>(song.stepSamples), h.drum,
               song.drumGain * h.velocity, rng);
}

double longestTail(const Song& song) {
  double tail = 0.5;
  for (const Track& t : song.tracks) tail = std::max(tail, t.instrument.env.release);
  for (const DrumHit& h : song.drums) tail = std::max(tail, drumLength(h.drum));
  return tail;
}
} // namespace

Buffer renderLoop(const Song& song) {
  const std::size_t length = static_cast<std::size_t>(song.steps) * static_cast<std::size_t>(song.stepSamples);
  // Long notes may ring a few steps past the end on top of their release.
  Buffer wide(length + samples(longestTail(song) + 4.0), 0.0f);
  renderSong(song, wide);
  Buffer out(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(length));
  // Adds what rings past the end onto the start, as if the loop had already played once. The
  // modulo also copes with a tail longer than the loop; length must not be zero.
  for (std::size_t i = length; i < wide.size(); ++i) out[i % length] += wide[i];
  return out;
}

Buffer renderOnce(const Song& song, double tailSeconds) {
  const std::size_t length = static_cast<std::size_t>(song.steps) * static_cast<std::size_t>(song.stepSamples);
  // Sound beyond the tail is cut off.
  Buffer out(length + samples(tailSeconds), 0.0f);
  renderSong(song, out);
  return out;
}

void master(Buffer& buffer, double peak) {
  float loudest = 0;
  for (float s : buffer) loudest = std::max(loudest, std::abs(s));
  // Silence stays as it is, which also avoids dividing by zero below.
  if (loudest <= 0) return;
  constexpr double kDrive = 1.4;
  const double norm = std::tanh(kDrive);
  // The loudest sample lands exactly on peak, and quieter ones are lifted: half as loud comes out
  // at about 0.68 of it.
  for (float& s : buffer) s = static_cast<float>(peak * std::tanh(kDrive * s / loudest) / norm);
}

void fadeEdges(Buffer& buffer, double inSeconds, double outSeconds) {
  // In a buffer shorter than both fades together, they overlap and multiply.
  const std::size_t in = std::min(buffer.size(), samples(inSeconds));
  const std::size_t out = std::min(buffer.size(), samples(outSeconds));
  for (std::size_t i = 0; i < in; ++i) buffer[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i) buffer[buffer.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

} // namespace synth
