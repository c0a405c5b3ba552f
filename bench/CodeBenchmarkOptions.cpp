/*
 * Turns the command line into options in one pass from left to right. Switches may stand before or
 * after the folder, and a repeated --save or --repeat replaces the earlier value. Asking for help
 * only sets a flag, so the arguments after it are still checked and can still throw.
 */
#include "bench/CodeBenchmarkOptions.h"

#include "bench/RepeatCount.h"

#include <stdexcept>

namespace corvane::bench {

const char* const kCodeBenchmarkUsage =
    "usage: corvane-bench-codes [--save FOLDER] [--repeat N] [FOLDER]\n"
    "  Draws the code fixtures (or, given FOLDER, takes its NAME.png files with the expected\n"
    "  payloads in NAME.txt beside each, one a line) and reads every image with our bar-code\n"
    "  detector and with zbarimg. Images whose name has the word \"dark\" or \"scaled\" must be\n"
    "  read in full.\n"
    "  --save FOLDER   keep the drawn fixtures there as NAME.png and NAME.txt\n"
    "  --repeat N      timed readings per reader and image, the median counts (default 1)\n";

CodeBenchmarkOptions parseCodeBenchmarkOptions(const std::vector<std::string>& arguments) {
    CodeBenchmarkOptions options;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        const bool takesValue = argument == "--save" || argument == "--repeat";
        // Checked before the branches below, which advance `index` to fetch the value without a
        // bounds check of their own. With "--save" as the sole argument, 0 + 1 equals the size and
        // this throws.
        if (takesValue && index + 1 == arguments.size()) throw std::invalid_argument(argument + " needs a value");
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--save") {
            options.save = arguments[++index];
        } else if (argument == "--repeat") {
            options.timedReadings = parseRepeatCount(arguments[++index]);
        } else if (argument.starts_with("-") || options.folder) {
            throw std::invalid_argument("unexpected argument " + argument);
        } else {
            options.folder = argument;
        }
    }
    return options;
}

}  // namespace corvane::bench
