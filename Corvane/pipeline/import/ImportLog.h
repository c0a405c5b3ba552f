#pragma once

namespace platform {
class Logger;
}

namespace corvane::pipeline {

// The log category of imports: why a file or a page of it was not read.
const platform::Logger& importLog();

}  // namespace corvane::pipeline
