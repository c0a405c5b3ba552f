/*
 * Turns the exception being handled into an error, logs its debug description under the given
 * operation and returns it to the caller.
 */
#include "Corvane/pipeline/recognition/UnexpectedWorkerError.h"

#include "platform/foundation/Log.h"

namespace corvane::pipeline {

platform::ErrorPtr logUnexpectedWorkerError(const std::string& operation) {
    static const auto logger = platform::Logger::forCategory("Worker");
    auto error = platform::currentError();
    logger.error({operation, " ended in an unexpected error: ", error->debugDescription()});
    return error;
}

}  // namespace corvane::pipeline
