/*
 * Gives out each setting's key as a reference to a function-local static, so all callers share one
 * object that lives until the program's static objects are destroyed. The reference can be kept,
 * since it is the key and not the value: value() looks the setting up again on each call. A
 * default is registered only when its accessor first runs, so code that reads the store directly
 * before then does not find it there.
 */
#include "Corvane/pipeline/settings/SettingsKeys.h"

#include "Corvane/pipeline/settings/DefaultRecognitionLanguage.h"

namespace corvane::pipeline {

// The braced return calls the key's two-argument constructor, which therefore must not become
// explicit. Making a key also registers its default.
DefaultsKey<bool> makeBoolKey(std::string name, bool defaultValue) { return {std::move(name), defaultValue}; }

DefaultsKey<std::string> makeStringKey(std::string name) { return {std::move(name), std::string()}; }

// Function-local statics: made on first use, under the language's thread-safe one-time
// initialization.

const SettingsKeys::StringKey& SettingsKeys::clipboardKey() {
    static const StringKey key = makeStringKey("clipboardKey");
    return key;
}

const SettingsKeys::BoolKey& SettingsKeys::keepHistoryKey() {
    static const BoolKey key = makeBoolKey("keepHistoryKey", false);
    return key;
}

const SettingsKeys::BoolKey& SettingsKeys::textToSpeech() {
    static const BoolKey key = makeBoolKey("textToSpeech", false);
    return key;
}

const SettingsKeys::BoolKey& SettingsKeys::permissions() {
    static const BoolKey key = makeBoolKey("Permissions", false);
    return key;
}

const SettingsKeys::BoolKey& SettingsKeys::lineSettings() {
    static const BoolKey key = makeBoolKey("LineSettings", true);
    return key;
}

const SettingsKeys::BoolKey& SettingsKeys::isFirstTimeLaunch() {
    // Reads true until false is stored, and true again after a reset.
    static const BoolKey key = makeBoolKey("isFirstTimeLaunch", true);
    return key;
}

// The default follows the preferred languages at the moment the key is made; a stored
// choice always wins over it.
const SettingsKeys::StringKey& SettingsKeys::recognitionLanguage() {
    // Built directly, because makeStringKey allows only an empty default. The default is worked
    // out once, so a change of the system's languages shows only after a restart; with "de-AT"
    // preferred it is "de-DE".
    static const StringKey key("RecognitionLanguage", defaultRecognitionLanguage());
    return key;
}

const SettingsKeys::StringKey& SettingsKeys::customWords() {
    // The empty default means no custom words: applyCustomWords then touches neither the request's
    // word list nor its language correction.
    static const StringKey key = makeStringKey("CustomWords");
    return key;
}

const SettingsKeys::BoolKey& SettingsKeys::disableSuccessNotifications() {
    static const BoolKey key = makeBoolKey("DisableSuccessNotifications", false);
    return key;
}

const SettingsKeys::StringKey& SettingsKeys::previousCaptureAread() {
    static const StringKey key = makeStringKey("PreviousCaptureAread");
    return key;
}

const SettingsKeys::IntKey& SettingsKeys::ttsSpeedRate() {
    static const IntKey key("ttsSpeedRate", 180);
    return key;
}

const SettingsKeys::BoolKey& SettingsKeys::isAdditativeClipboardClearHistoryEnabled() {
    static const BoolKey key = makeBoolKey("IsAdditativeClipboardClearHistoryEnabled", false);
    return key;
}

const SettingsKeys::IntKey& SettingsKeys::lastPasteboardChangeCount() {
    // With -1 as the default, a stored count of 0 can be told from one that was never stored.
    static const IntKey key("lastPasteboardChangeCount", -1);
    return key;
}

const SettingsKeys::BoolKey& SettingsKeys::isOpenLinksEnabled() {
    static const BoolKey key = makeBoolKey("isOpenLinksEnabled", false);
    return key;
}

const SettingsKeys::BoolKey& SettingsKeys::isTriggeredWithTexttoSpeechShortcut() {
    static const BoolKey key = makeBoolKey("isTriggeredWithTexttoSpeechShortcut", false);
    return key;
}

const SettingsKeys::IntKey& SettingsKeys::textNoDetectedCount() {
    // Here a count never stored and a stored 0 read alike.
    static const IntKey key("textNoDetectedCount", 0);
    return key;
}

const SettingsKeys::BoolKey& SettingsKeys::isAutomaticallyDetectLanguageEnabled() {
    // makeTextRequest copies this value either way, while makeLegacyTextRequest only ever switches
    // detection on, and only from system 13.
    static const BoolKey key = makeBoolKey("isAutomaticallyDetectLanguageEnabled", true);
    return key;
}

}  // namespace corvane::pipeline
