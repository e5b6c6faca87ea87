#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Oscillators, envelopes, filters and a step sequencer: everything the game's sounds are made of.
namespace synth {

constexpr int kRate = 44100; // samples per second
using Buffer = std::vector<float>; // mono, nominally -1..1

double midiHz(double midi);
/// "C5", "F#4", "Bb3" to a MIDI note number (C4 = 60); nullopt if it is not a note name.
std::optional<int> parseNote(std::string_view name);

/// Deterministic noise, so every build writes the same files.
class Rng {
public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  double bipolar(); // -1..1
private:
  std::uint64_t state_;
};

/// A phase accumulator; each call gives the wave at the current phase, then advances by `hz`.
/// Saw and pulse are band-limited (PolyBLEP), so high notes do not alias into buzz.
class Osc {
public:
  double sine(double hz);
  double triangle(double hz);
  double saw(double hz);
  double pulse(double hz, double duty); // duty 0..1; 0.5 is a square
private:
  double advance(double hz);
  double phase_ = 0; // cycles, 0..1
};

/// One-pole filters (6 dB per octave).
class OnePole {
public:
  double lowpass(double x, double hz);
  double highpass(double x, double hz);
private:
  double z_ = 0;
};

/// State-variable band-pass with resonance `q` (about 0.5 .. 10).
class BandPass {
public:
  double process(double x, double hz, double q);
private:
  double low_ = 0, band_ = 0;
};

/// Attack, decay, sustain level, release; times in seconds.
struct Adsr {
  double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
  /// Level `t` seconds after the key went down, the key being held `gate` seconds.
  double at(double t, double gate) const;
};

enum class Wave { Sine, Triangle, Square, Pulse25, Saw };

struct Instrument {
  Wave wave = Wave::Square;
  Adsr env;
  double gain = 0.2;
  double lowpassHz = 0;      // 0: no filter
  double vibratoHz = 0;      // vibrato rate
  double vibratoDepth = 0;   // semitones
  double vibratoDelay = 0.2; // seconds before the vibrato sets in
  double octaveMix = 0;      // level of the same wave an octave up (brightness)
  double gap = 0.012;        // seconds of silence before the next step, so repeats re-strike
};

enum class Drum { Kick, Snare, Hat, OpenHat, Clap };

struct NoteEvent {
  int step = 0;
  int lengthSteps = 1;
  int midi = 60;
};
struct DrumHit {
  int step = 0;
  Drum drum = Drum::Kick;
  double velocity = 1;
};
struct Track {
  Instrument instrument;
  std::vector<NoteEvent> notes{};
};

/// A pattern of steps: melodic tracks and drum hits, `stepSamples` samples per step.
struct Song {
  int stepSamples = 5512;
  int steps = 0;
  std::vector<Track> tracks;
  std::vector<DrumHit> drums;
  double drumGain = 0.5;
};

/// Reads bars of step tokens: a note name starts a note, "-" holds it one more step, "." rests.
/// Every bar must have `stepsPerBar` tokens. On failure `error` names the bar and the step.
bool parseMelody(const std::vector<std::string>& bars, int stepsPerBar, int firstStep, std::vector<NoteEvent>& out,
                 std::string& error);
/// Drum bars: each token is "." or letters k (kick), s (snare), h (hat), o (open hat), c (clap);
/// an upper-case letter is an accent.
bool parseDrums(const std::vector<std::string>& bars, int stepsPerBar, int firstStep, std::vector<DrumHit>& out,
                std::string& error);

void renderNote(Buffer& out, std::size_t start, double gateSeconds, int midi, const Instrument& instrument);
void renderDrum(Buffer& out, std::size_t start, Drum drum, double gain, Rng& rng);
/// Seconds a drum rings.
double drumLength(Drum drum);

/// Renders whole bars as a seamless loop: whatever rings past the end is folded into the start,
/// so the last sample runs into the first as it would in the middle of the tune.
Buffer renderLoop(const Song& song);
/// Renders the song once, with `tailSeconds` after the last step for notes to ring out.
Buffer renderOnce(const Song& song, double tailSeconds);

/// Scales to `peak`, rounding the loudest parts off softly (memoryless, so a loop stays seamless).
void master(Buffer& buffer, double peak);
/// Linear fades at both ends, so a one-shot starts and ends at silence.
void fadeEdges(Buffer& buffer, double inSeconds, double outSeconds);
std::size_t samples(double seconds);

} // namespace synth
