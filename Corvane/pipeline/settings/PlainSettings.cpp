/*
 * Both functions ask the standard store on every call and keep no copy, so there is no state to
 * refresh.
 */
#include "Corvane/pipeline/settings/PlainSettings.h"

#include "platform/desktop/UserDefaults.h"

namespace corvane::pipeline::PlainSettings {

bool sound() { return platform::desktop::UserDefaults::standard()->boolForKey(soundKey); }

bool disableOCRWarmUp() { return platform::desktop::UserDefaults::standard()->boolForKey(disableOCRWarmUpKey); }

}  // namespace corvane::pipeline::PlainSettings
