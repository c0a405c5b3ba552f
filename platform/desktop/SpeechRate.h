#pragma once

namespace platform::desktop {

// The words-per-minute pace that speech-dispatcher's espeak-ng module speaks at its
// normal rate, and at the slowest and fastest rates it accepts (the module's
// EspeakNormalRate, EspeakMinRate and EspeakMaxRate defaults).
inline constexpr double kSpeechNormalWordsPerMinute = 170.0;
inline constexpr double kSpeechSlowestWordsPerMinute = 80.0;
inline constexpr double kSpeechFastestWordsPerMinute = 390.0;

// Qt TextToSpeech's rate (-1 to 1) for a pace in words per minute. Qt hands speech-dispatcher
// the rate times 100, and the module maps -100…0…100 linearly onto slowest…normal…fastest,
// so the inverse is linear on each side of the normal pace; paces beyond the ends are
// clamped.
double textToSpeechRate(double wordsPerMinute);

}  // namespace platform::desktop
