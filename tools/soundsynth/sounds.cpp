/*
 * Builds each sound from a recipe and hands it out by name. Effects are either computed sample by
 * sample from a function of time or laid note by note into a silent buffer, while tunes and
 * jingles parse text bars into a Song and let the renderer mix it. Every recipe ends by levelling
 * its buffer with master, and all but the two looping tunes then fade the edges. One table ties
 * names to recipes; both public functions read it, so a new sound needs an entry there.
 */
#include "sounds.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace synth {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDt = 1.0 / kRate;
constexpr double kEffectPeak = 0.8;
constexpr double kMusicPeak = 0.7; // the tunes sit under the effects

/// A one-shot made sample by sample from a function of time (seconds), then levelled and faded.
Buffer oneShot(double seconds, double peak, const std::function<double(double)>& sample) {
  Buffer b(samples(seconds));
  // The function is called once per sample in time order. The recipes rely on this, because their
  // oscillators and filters move on by one sample at each call.
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(sample(static_cast<double>(i) * kDt));
  // Levelling comes first because it scales by the loudest sample; the fades then bring both ends
  // down to zero.
  master(b, peak);
  fadeEdges(b, 0.002, 0.01);
  return b;
}

// A straight ramp from 0 to 1 over the given time, then 1. It keeps a sound from starting with a
// click.
double rise(double t, double seconds) { return std::min(1.0, t / seconds); }

// --- effects ---------------------------------------------------------------------------------

Buffer jump() {
  // The mutable lambda takes copies of these, so their phase lives inside the callable and carries
  // on from sample to sample.
  Osc body, shine;
  return oneShot(0.28, kEffectPeak, [=](double t) mutable {
    // Starts at 330 Hz and closes in on 1050 Hz; after 0.05 s it is near 785 Hz.
    const double f = 330 + 720 * (1 - std::exp(-t / 0.05)); // a quick upward chirp
    return rise(t, 0.004) * std::exp(-t / 0.09) * (0.6 * body.pulse(f, 0.5) + 0.4 * shine.sine(2 * f));
  });
}

Buffer coin() {
  Osc square, sine;
  OnePole soften;
  return oneShot(0.5, kEffectPeak, [=](double t) mutable {
    constexpr double kSwitch = 0.07; // a short low note, then the bright ding
    // The same oscillators play both notes, so the phase runs on through the switch and the
    // waveform does not jump. The envelope is 1 on both sides of it.
    const double f = t < kSwitch ? midiHz(83) : midiHz(88);
    const double env = t < kSwitch ? 1.0 : std::exp(-(t - kSwitch) / 0.13);
    return rise(t, 0.002) * env * soften.lowpass(0.5 * square.pulse(f, 0.5) + 0.5 * sine.sine(f), 6000);
  });
}

Buffer booster() {
  // A fixed seed gives the same noise on every run.
  Rng rng(11);
  BandPass air;
  Osc engine;
  OnePole dull;
  return oneShot(0.7, kEffectPeak, [=](double t) mutable {
    // Equal times multiply the cutoff by equal ratios, which the ear hears as an even sweep: 350
    // Hz at the start, about 1255 Hz halfway at 0.225 s, and 4500 Hz from 0.45 s on.
    const double cutoff = 350 * std::pow(4500.0 / 350, std::min(1.0, t / 0.45)); // the whoosh sweeps up
    // The two halves meet at 1 when t = 0.12, so the swell turns into the decay without a step.
    const double env = t < 0.12 ? t / 0.12 : std::exp(-(t - 0.12) / 0.2);
    const double wind = air.process(rng.bipolar(), cutoff, 3.5);
    const double tone = dull.lowpass(engine.saw(180 + 900 * t), 1800);
    return env * (wind + 0.25 * tone);
  });
}

Buffer springs() {
  Osc body, overtone;
  return oneShot(0.65, kEffectPeak, [=](double t) mutable {
    const double base = 190 + 170 * (1 - std::exp(-t / 0.03));
    // The pitch swings 13 times a second, by up to 28 percent at first, and settles as the
    // exponential dies away.
    const double wobble = 1 + 0.28 * std::sin(kTwoPi * 13 * t) * std::exp(-t / 0.25); // the boing
    const double f = base * wobble;
    return rise(t, 0.003) * std::exp(-t / 0.22) * (body.sine(f) + 0.3 * overtone.triangle(2 * f));
  });
}

Buffer sparkle() {
  Rng rng(5);
  OnePole hiss;
  static constexpr std::array<int, 6> kBells{84, 88, 91, 96, 100, 103}; // C major, rising
  return oneShot(0.8, kEffectPeak, [=](double t) mutable {
    double v = 0;
    for (std::size_t i = 0; i < kBells.size(); ++i) {
      const double start = 0.055 * static_cast<double>(i);
      // Start times rise with i, so once one bell has not begun, none of the later ones has
      // either. The last begins at 0.275 s.
      if (t < start) break;
      // Each bell keeps its own clock u. Its pitch is constant, so the sine can be taken straight
      // from u without an oscillator to carry the phase.
      const double u = t - start, f = midiHz(kBells[i]);
      // A bell: the fundamental plus an inharmonic partial.
      v += rise(u, 0.002) * std::exp(-u / 0.18) * (std::sin(kTwoPi * f * u) + 0.35 * std::sin(kTwoPi * 2.76 * f * u));
    }
    return 0.4 * v + 0.15 * hiss.highpass(rng.bipolar(), 8000) * std::exp(-t / 0.3);
  });
}

Buffer shot() {
  Rng rng(3);
  Osc laser;
  OnePole soften;
  return oneShot(0.28, kEffectPeak, [=](double t) mutable {
    // Falls from 1480 Hz towards 180 Hz.
    const double f = 180 + 1300 * std::exp(-t / 0.05); // pew: a fast fall
    const double v = laser.pulse(f, 0.3) * std::exp(-t / 0.07) + 0.2 * rng.bipolar() * std::exp(-t / 0.01);
    return rise(t, 0.002) * soften.lowpass(v, 7000);
  });
}

Buffer click() {
  Osc tick, body;
  return oneShot(0.06, 0.55, [=](double t) mutable {
    return rise(t, 0.001) * (0.7 * tick.sine(1250) * std::exp(-t / 0.008) + 0.5 * body.triangle(620) * std::exp(-t / 0.015));
  });
}

Buffer countdown() {
  // The last note starts at 3 s and rings for 0.45 s plus a 0.15 s release, so it ends at 3.6 s,
  // inside the buffer.
  Buffer b(samples(4.0), 0.0f);
  Instrument beep{.wave = Wave::Square, .env = {0.003, 0.05, 0.6, 0.05}, .gain = 0.35, .lowpassHz = 5000};
  Instrument bell{.wave = Wave::Sine, .env = {0.003, 0.05, 0.6, 0.05}, .gain = 0.35};
  for (int second = 0; second < 3; ++second) {
    const std::size_t at = samples(second);
    renderNote(b, at, 0.16, 81, beep); // 3, 2, 1: A5
    renderNote(b, at, 0.16, 81, bell);
  }
  // A copy, so the longer release does not touch the three short beeps.
  Instrument go = beep;
  go.env.release = 0.15;
  renderNote(b, samples(3.0), 0.45, 93, go); // go: A6 over E6, longer
  renderNote(b, samples(3.0), 0.45, 88, go);
  renderNote(b, samples(3.0), 0.45, 93, bell);
  master(b, kEffectPeak);
  fadeEdges(b, 0.002, 0.01);
  return b;
}

Buffer sadTrombone() {
  struct Note {
    int midi;
    double seconds;
  };
  static constexpr std::array<Note, 4> kNotes{{{62, 0.38}, {61, 0.38}, {60, 0.38}, {59, 1.5}}}; // wah wah wah waaah
  constexpr double kTail = 0.15;
  // The notes add up to 2.64 s, and the tail lets the last one ring out: 2.79 s in all.
  double total = kTail;
  for (const Note& n : kNotes) total += n.seconds;
  Buffer b(samples(total), 0.0f);
  std::size_t at = 0;
  for (std::size_t k = 0; k < kNotes.size(); ++k) {
    const Note& n = kNotes[k];
    const bool last = k + 1 == kNotes.size();
    // New for each note, so every note starts with fresh phases and empty filters. Reusing them
    // would carry the sound of one note into the next.
    Osc saw, square, lfo;
    OnePole mute1, mute2;
    const std::size_t length = samples(n.seconds + kTail);
    for (std::size_t i = 0; i < length && at + i < b.size(); ++i) {
      const double t = static_cast<double>(i) * kDt;
      double semis = 0;
      if (last) {
        // The vibrato waits 0.3 s, then grows to its full 0.6 semitones over the next 0.4 s.
        semis += 0.6 * std::min(1.0, std::max(0.0, t - 0.3) / 0.4) * lfo.sine(5); // the sobbing vibrato
        // The droop starts at 1.0 s into the 1.5 s note and falls 2 semitones a second: one
        // semitone down at the note's end, 1.3 by the end of the tail.
        semis -= std::max(0.0, t - (n.seconds - 0.5)) * 2; // and the droop at the end
      }
      const double f = midiHz(n.midi + semis);
      // The mute opens and closes on every note: "wah".
      const double opening = (t - 0.12) / 0.1;
      // A bell curve around 0.12 s: the cutoff starts near 711 Hz, peaks at 1550 Hz and sinks back
      // towards 450 Hz.
      const double cutoff = 450 + 1100 * std::exp(-opening * opening);
      const double env = std::min(1.0, t / 0.03) * (t < n.seconds ? 1.0 : std::max(0.0, 1 - (t - n.seconds) / kTail));
      // Two one-pole filters in a row cut the highs twice as steeply as one.
      const double v = mute2.lowpass(mute1.lowpass(saw.saw(f) + 0.3 * square.pulse(f, 0.5), cutoff), cutoff);
      b[at + i] += static_cast<float>(env * v);
    }
    // Moves on by the note without its tail, so the tail overlaps the next attack; that is why
    // samples are added and not assigned.
    at += samples(n.seconds);
  }
  master(b, kEffectPeak);
  fadeEdges(b, 0.002, 0.05);
  return b;
}

// --- tunes and jingles -------------------------------------------------------------------------

/// A chord by its bass root (MIDI) and the three notes of its triad in the middle register.
struct Chord {
  int root;
  std::array<int, 3> triad;
};
// Numbers count as in parseNote, so 36 is C2. kEm and kE differ in a single note, 55 against 56,
// the minor and the major third.
constexpr Chord kC{36, {60, 64, 67}}, kG{43, {55, 59, 62}}, kAm{45, {57, 60, 64}}, kF{41, {53, 57, 60}},
    kEm{40, {52, 55, 59}}, kE{40, {52, 56, 59}};

/// Adds a note per (step in bar, length, offset from the chord's root) to `track`, bar by bar.
void bassLine(Track& track, const std::vector<Chord>& chords, const std::vector<std::array<int, 3>>& pattern) {
  // One chord lasts one bar of 16 steps: step 4 in the third bar (index 2) becomes step 36 of the
  // song.
  for (std::size_t bar = 0; bar < chords.size(); ++bar)
    for (const auto& [step, length, offset] : pattern)
      track.notes.push_back({static_cast<int>(bar) * 16 + step, length, chords[bar].root + offset});
}

/// The chord's triad struck together at each of `steps` in every bar.
void chordStabs(Track& track, const std::vector<Chord>& chords, const std::vector<int>& steps, int length) {
  // Each entry in steps adds three notes at the same step, one for each note of the triad.
  for (std::size_t bar = 0; bar < chords.size(); ++bar)
    for (int step : steps)
      for (int note : chords[bar].triad) track.notes.push_back({static_cast<int>(bar) * 16 + step, length, note});
}

bool menuTune(Buffer& out, std::string& error) {
  Song song;
  song.stepSamples = 6300; // a sixteenth at 105 beats per minute
  const std::vector<Chord> chords{kC, kG, kAm, kF, kC, kG, kF, kG, kAm, kF, kC, kG};
  // The chord list sets the length of the loop, here 12 bars or 192 steps. The parsers check the
  // steps within a bar but not the number of bars, so the melody must be kept at one string per
  // chord by hand.
  song.steps = static_cast<int>(chords.size()) * 16;

  Track lead{.instrument = {.wave = Wave::Pulse25, .env = {0.008, 0.2, 0.6, 0.1}, .gain = 0.26, .lowpassHz = 4000,
                            .vibratoHz = 5.5, .vibratoDepth = 0.15, .vibratoDelay = 0.18}};
  const std::vector<std::string> melody{
      "E5 - G5 - C6 - G5 - A5 - G5 - E5 - - -", "D5 - G5 - B5 - G5 - A5 - G5 - D5 - - -",
      "C5 - E5 - A5 - E5 - G5 - E5 - C5 - D5 -", "C5 - A4 - C5 - F5 - E5 - D5 - C5 - - -",
      "E5 - G5 - C6 - G5 - A5 - G5 - E5 - G5 -", "B5 - A5 - G5 - D5 - G5 - A5 - B5 - - -",
      "C6 - A5 - F5 - A5 - G5 - F5 - E5 - D5 -", "D5 - - - G5 - - - B4 - D5 - G5 - - -",
      "A5 - - - E5 - A5 - C6 - B5 - A5 - - -", "A5 - - - F5 - A5 - C6 - A5 - F5 - - -",
      "G5 - E5 - C5 - E5 - G5 - C6 - G5 - - -", "F5 - D5 - B4 - D5 - G5 - - - . . . .",
  };
  // Returning here leaves out untouched, as it is only assigned after all the text has parsed.
  if (!parseMelody(melody, 16, 0, lead.notes, error)) return false;

  Track bass{.instrument = {.wave = Wave::Triangle, .env = {0.005, 0.15, 0.6, 0.06}, .gain = 0.22, .octaveMix = 0.5}};
  // Offsets 0, 7 and 12 are root, fifth and octave: 36, 43 and 48 over kC.
  bassLine(bass, chords, {{{0, 2, 0}, {4, 2, 7}, {6, 1, 12}, {8, 2, 0}, {12, 2, 7}, {14, 1, 12}}}); // oom-pah
  Track strum{.instrument = {.wave = Wave::Pulse25, .env = {0.003, 0.12, 0.2, 0.06}, .gain = 0.07, .lowpassHz = 2500}};
  // Beats fall on steps 0, 4, 8 and 12, so these stabs sit halfway between them.
  chordStabs(strum, chords, {2, 6, 10, 14}, 1);
  song.tracks = {lead, bass, strum};

  std::vector<std::string> drums(chords.size(), "K . h . S . h . k . h k S . h .");
  drums.back() = "K . h . S . h . k . S . S S S S"; // a fill into the loop's start
  song.drumGain = 0.3;
  if (!parseDrums(drums, 16, 0, song.drums, error)) return false;

  out = renderLoop(song);
  // No edge fade follows: the end must run straight into the start, and a fade would leave a dip
  // at the seam.
  master(out, kMusicPeak);
  return true;
}

bool raceTune(Buffer& out, std::string& error) {
  Song song;
  song.stepSamples = 4725; // a sixteenth at 140 beats per minute
  const std::vector<Chord> chords{kAm, kF, kC, kG, kAm, kF, kC, kG, kF, kG, kEm, kAm, kF, kG, kAm, kE};
  // 16 bars give 256 steps of 4725 samples, 1,209,600 in all, the same length as the menu tune.
  song.steps = static_cast<int>(chords.size()) * 16;

  Track lead{.instrument = {.wave = Wave::Square, .env = {0.004, 0.12, 0.65, 0.07}, .gain = 0.19, .lowpassHz = 5000,
                            .vibratoHz = 6, .vibratoDepth = 0.12, .vibratoDelay = 0.15, .octaveMix = 0.3}};
  const std::vector<std::string> melody{
      "A5 . A5 C6 . A5 G5 . E5 . G5 A5 . . E5 .", "F5 . F5 A5 . F5 E5 . C5 . E5 F5 . . C5 .",
      "E5 . E5 G5 . E5 D5 . C5 . D5 E5 . G5 - -", "D5 - B4 - D5 - G5 - A5 - G5 - D5 - B4 -",
      "A5 . A5 C6 . A5 G5 . E5 . G5 A5 . . E5 .", "F5 . F5 A5 . F5 E5 . C5 . E5 F5 . . C5 .",
      "E5 . E5 G5 . E5 D5 . C5 . D5 E5 . G5 - -", "D5 - G5 - B5 - D6 - B5 - G5 - E5 - D5 -",
      "C6 - - - A5 - C6 - F6 - - - E6 - C6 -", "B5 - - - G5 - B5 - D6 - - - C6 - B5 -",
      "G5 - - - E5 - G5 - B5 - - - A5 - G5 -", "A5 - - - E5 - A5 - C6 - B5 - A5 - - -",
      "A5 . A5 C6 . A5 F5 . C6 . A5 F5 . . A5 .", "B5 . B5 D6 . B5 G5 . D6 . B5 G5 . . B5 .",
      "C6 - B5 - A5 - G5 - A5 - B5 - C6 - D6 -", "E6 - - - B5 - - - G#5 - - - E5 - . .",
  };
  if (!parseMelody(melody, 16, 0, lead.notes, error)) return false;

  Track bass{.instrument = {.wave = Wave::Saw, .env = {0.003, 0.08, 0.5, 0.04}, .gain = 0.22, .lowpassHz = 900}};
  std::vector<std::array<int, 3>> eighths;
  // The root falls on each beat and its octave halfway to the next: 45 and 57 over kAm.
  for (int step = 0; step < 16; step += 2) eighths.push_back({step, 1, step % 4 == 0 ? 0 : 12}); // driving octaves
  bassLine(bass, chords, eighths);
  Track stabs{.instrument = {.wave = Wave::Square, .env = {0.002, 0.07, 0.15, 0.04}, .gain = 0.06, .lowpassHz = 3000}};
  chordStabs(stabs, chords, {2, 6, 10, 14}, 1);
  song.tracks = {lead, bass, stabs};

  std::vector<std::string> drums;
  // Every fourth bar swaps in open hats and an extra kick to close the phrase. "Sc" is two drums
  // on one step, an accented snare and a soft clap.
  for (std::size_t bar = 0; bar < chords.size(); ++bar)
    drums.push_back(bar % 4 == 3 ? "K . h . Sc . h k K . o . Sc . o h" : "K . h . Sc . h k K . h . Sc . h h");
  drums.back() = "K . h . Sc . h k K . s s S s S S"; // a fill into the loop's start
  song.drumGain = 0.38;
  if (!parseDrums(drums, 16, 0, song.drums, error)) return false;

  out = renderLoop(song);
  master(out, kMusicPeak);
  return true;
}

bool fanfare(Buffer& out, std::string& error) {
  Song song;
  song.stepSamples = 4410; // 0.1 s
  // Must agree with the 9 steps per bar given to the parsers below, since it sets where the
  // rendered length ends.
  song.steps = 9;
  const Instrument brass{.wave = Wave::Saw, .env = {0.02, 0.2, 0.7, 0.1}, .gain = 0.3, .lowpassHz = 2500,
                         .vibratoHz = 6, .vibratoDepth = 0.25, .vibratoDelay = 0.25};
  Instrument horn = brass;
  horn.gain = 0.18;
  Track lead{brass}, third{horn}, root{horn};
  Track bass{.instrument = {.wave = Wave::Triangle, .env = {0.01, 0.2, 0.7, 0.1}, .gain = 0.35}};
  if (!parseMelody({"G4 C5 E5 G5 - - - - -"}, 9, 0, lead.notes, error) ||
      !parseMelody({". . . E5 - - - - -"}, 9, 0, third.notes, error) ||
      !parseMelody({". . . C5 - - - - -"}, 9, 0, root.notes, error) ||
      !parseMelody({". . . C3 - - - - -"}, 9, 0, bass.notes, error) ||
      !parseDrums({"k . . Ko . . . . ."}, 9, 0, song.drums, error))
    return false;
  song.tracks = {lead, third, root, bass};
  out = renderOnce(song, 0.05); // 0.95 s: inside the 1 s a short effect may last
  master(out, kEffectPeak);
  // The tail is 0.05 s but the brass release 0.1 s, so a note may still be ringing where the
  // buffer stops. The long fade takes it to zero first.
  fadeEdges(out, 0.002, 0.12);
  return true;
}

bool victory(Buffer& out, std::string& error) {
  Song song;
  song.stepSamples = 4851; // 0.11 s
  song.steps = 20;
  Track lead{.instrument = {.wave = Wave::Square, .env = {0.005, 0.15, 0.6, 0.15}, .gain = 0.22, .lowpassHz = 5000,
                            .vibratoHz = 6, .vibratoDepth = 0.2, .vibratoDelay = 0.2, .octaveMix = 0.25}};
  Track harmony{.instrument = {.wave = Wave::Pulse25, .env = {0.005, 0.15, 0.5, 0.15}, .gain = 0.12, .lowpassHz = 3500}};
  // Copied while harmony has no notes yet, so only the instrument is shared.
  Track low = harmony;
  Track bass{.instrument = {.wave = Wave::Triangle, .env = {0.005, 0.15, 0.7, 0.15}, .gain = 0.35}};
  if (!parseMelody({"G4 C5 E5 G5 E5 G5 C6 - - . A5 B5 C6 - - - - - - -"}, 20, 0, lead.notes, error) ||
      !parseMelody({". . . . . . E5 - - . F5 G5 E5 - - - - - - -"}, 20, 0, harmony.notes, error) ||
      !parseMelody({". . . . . . G4 - - . C5 D5 G4 - - - - - - -"}, 20, 0, low.notes, error) ||
      !parseMelody({"C3 . . . G3 . C3 - - . F3 G3 C3 - - - - - - -"}, 20, 0, bass.notes, error) ||
      !parseDrums({"k . h . k . K . . . k k Ko . . . . . . ."}, 20, 0, song.drums, error))
    return false;
  song.tracks = {lead, harmony, low, bass};
  out = renderOnce(song, 0.5);
  master(out, kEffectPeak);
  // The sound lasts 2.2 s plus the 0.5 s tail, so this fade begins at 2.3 s, after the last step.
  fadeEdges(out, 0.002, 0.4);
  return true;
}

// make returns false and sets its string when a recipe's text does not parse.
struct Recipe {
  std::string_view name;
  std::function<bool(Buffer&, std::string&)> make;
};

/// Wraps a recipe that cannot fail.
template <Buffer (*F)()> bool always(Buffer& out, std::string&) {
  out = F();
  return true;
}

// Built on the first call and kept for the whole run. The size 13 is repeated in soundNames, and
// an entry missing here would leave a blank name with an empty function.
const std::array<Recipe, 13>& recipes() {
  static const std::array<Recipe, 13> table{{
      {"menu", menuTune},
      {"bg1", raceTune},
      {"counting", always<countdown>},
      {"click", always<click>},
      {"roga", fanfare},
      {"jump", always<jump>},
      {"booster", always<booster>},
      {"springs", always<springs>},
      {"anskill", always<sparkle>},
      {"anxu", always<coin>},
      {"shot", always<shot>},
      {"votay", victory},
      {"thua", always<sadTrombone>},
  }};
  return table;
}

} // namespace

std::span<const std::string_view> soundNames() {
  // Static, because the returned span only points at this array. The names come in table order.
  static const auto names = [] {
    std::array<std::string_view, 13> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = recipes()[i].name;
    return out;
  }();
  return names;
}

bool makeSound(std::string_view name, Buffer& out, std::string& error) {
  for (const Recipe& r : recipes())
    if (r.name == name) {
      if (r.make(out, error)) return true;
      // Puts the sound's name in front, since the parsers report only the bar and step.
      error = std::string(name) + ": " + error;
      return false;
    }
  error = "no sound is called \"" + std::string(name) + "\"";
  return false;
}

} // namespace synth
