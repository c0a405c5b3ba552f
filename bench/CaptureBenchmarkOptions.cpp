/*
 * Turns the capture benchmark's command line into options and holds its usage text. The parser
 * goes through the arguments once, from left to right, and steps the index past an option's value
 * when it takes one. Bad input leaves as an exception, so a caller gets either the complete
 * options or a message.
 */
#include "bench/CaptureBenchmarkOptions.h"

#include "bench/RepeatCount.h"

#include <algorithm>
#include <stdexcept>

namespace corvane::bench {

// The default of 8 is also the initial value of `captures` in the header; change both together.
const char* const kCaptureBenchmarkUsage =
    "usage: corvane-bench-capture [--repeat N] [--programs FOLDER] [--busy] [CASE...]\n"
    "  Starts Corvane on an Xvfb of its own, selects areas of known text with xdotool and\n"
    "  reports, per case, the time from the button's release to the text on the clipboard\n"
    "  split by stage, our warm engine on the same pixels, grab | tesseract | xclip, and the\n"
    "  error rates. Cases: line, paragraph, screen (default: all).\n"
    "  --repeat N          timed captures per case, the median counts (default 8)\n"
    "  --programs FOLDER   run FOLDER/corvane (and its corvane-screencapture) instead of\n"
    "                      this build's, e.g. the build of an older commit\n"
    "  --busy              measure on a busy machine: one process per CPU spins from the\n"
    "                      first timed capture to the last figure\n";

CaptureBenchmarkOptions parseCaptureBenchmarkOptions(const std::vector<std::string>& arguments,
                                                     const std::vector<std::string>& knownCases) {
    CaptureBenchmarkOptions options;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        const bool takesValue = argument == "--repeat" || argument == "--programs";
        // Checked before the index moves on, so that `arguments[++index]` below stays within the
        // list. The value itself may start with a dash: `--programs --busy` takes "--busy" as the
        // folder.
        if (takesValue && index + 1 == arguments.size()) throw std::invalid_argument(argument + " needs a value");
        if (argument == "--help" || argument == "-h") {
            // Parsing goes on after this, so a bad argument later on the line still throws.
            options.help = true;
        } else if (argument == "--repeat") {
            options.captures = parseRepeatCount(arguments[++index]);
        } else if (argument == "--programs") {
            options.programs = arguments[++index];
        } else if (argument == "--busy") {
            options.busy = true;
        } else if (argument.starts_with("-")) {
            // Tested before the case names, so a mistyped option is reported as an argument, not
            // as a missing case.
            throw std::invalid_argument("unexpected argument " + argument);
        } else if (std::find(knownCases.begin(), knownCases.end(), argument) == knownCases.end()) {
            throw std::invalid_argument("no case " + argument);
        } else {
            // Order and repeats are kept: a case named twice is listed twice.
            options.cases.push_back(argument);
        }
    }
    return options;
}

}  // namespace corvane::bench
