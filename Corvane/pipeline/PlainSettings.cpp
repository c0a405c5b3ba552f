/*
 * Reads two on/off settings from the standard user defaults at each call, keeping no copy here.
 */
#include "Corvane/pipeline/PlainSettings.h"

#include "platform/desktop/UserDefaults.h"

namespace corvane::PlainSettings {

bool sound() { return platform::UserDefaults::standard()->boolForKey(soundKey); }

bool disableOCRWarmUp() { return platform::UserDefaults::standard()->boolForKey(disableOCRWarmUpKey); }

}  // namespace corvane::PlainSettings
