/*
 * Makes the imports' logger on the first call and returns that same one afterwards.
 */
#include "Corvane/pipeline/import/ImportLog.h"

#include "platform/foundation/Log.h"

namespace corvane::pipeline {

const platform::Logger& importLog() {
    static const auto logger = platform::Logger::forCategory("Import");
    return logger;
}

}  // namespace corvane::pipeline
