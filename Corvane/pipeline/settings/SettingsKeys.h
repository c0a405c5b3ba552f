#pragma once

#include "Corvane/pipeline/settings/DefaultsKey.h"

#include <cstdint>
#include <string>

namespace corvane::pipeline {

// Every persistent setting of the program as a typed key. The key strings are the names
// the values are stored under and must not change, misspellings included. Each key is made
// on its first use (once per process, from any thread), which registers its default.
struct SettingsKeys {
    using BoolKey = DefaultsKey<bool>;
    using IntKey = DefaultsKey<std::int64_t>;
    using StringKey = DefaultsKey<std::string>;

    static const StringKey& clipboardKey();                              // "clipboardKey", ""
    static const BoolKey& keepHistoryKey();                              // "keepHistoryKey", false
    static const BoolKey& textToSpeech();                                // "textToSpeech", false
    static const BoolKey& permissions();                                 // "Permissions", false
    static const BoolKey& lineSettings();                                // "LineSettings", true
    static const BoolKey& isFirstTimeLaunch();                           // "isFirstTimeLaunch", true
    static const StringKey& recognitionLanguage();                       // "RecognitionLanguage"
    static const StringKey& customWords();                               // "CustomWords", ""
    static const BoolKey& disableSuccessNotifications();                 // "DisableSuccessNotifications", false
    static const StringKey& previousCaptureAread();                      // "PreviousCaptureAread", ""
    static const IntKey& ttsSpeedRate();                                 // "ttsSpeedRate", 180
    static const BoolKey& isAdditativeClipboardClearHistoryEnabled();    // false
    static const IntKey& lastPasteboardChangeCount();                    // "lastPasteboardChangeCount", -1
    static const BoolKey& isOpenLinksEnabled();                          // "isOpenLinksEnabled", false
    static const BoolKey& isTriggeredWithTexttoSpeechShortcut();         // false
    static const IntKey& textNoDetectedCount();                          // "textNoDetectedCount", 0
    static const BoolKey& isAutomaticallyDetectLanguageEnabled();        // true

    // Removes the stored values of `keys`, so their defaults apply again.
    template <typename... Keys>
    static void reset(const Keys&... keys) {
        (keys.reset(), ...);
    }
};

DefaultsKey<bool> makeBoolKey(std::string name, bool defaultValue);
// A string key whose default is empty.
DefaultsKey<std::string> makeStringKey(std::string name);

}  // namespace corvane::pipeline
