/*
 * Reads the arguments from left to right into BenchmarkOptions, starting from the defaults: the
 * bundled cases, one timed reading, nothing saved and no folder. A repeated option overwrites its
 * earlier value, while a second folder is refused.
 */
#include "bench/BenchmarkOptions.h"

#include "bench/BenchmarkCase.h"
#include "bench/RepeatCount.h"

#include <stdexcept>

namespace corvane::bench {

const char* const kBenchmarkUsage =
    "usage: corvane-bench-recognition [--cases FILE] [--save FOLDER] [--repeat N] [FOLDER]\n"
    "  Draws the fixtures of the cases file (or, given FOLDER, takes its NAME.png files with the\n"
    "  expected text in NAME.txt beside each) and reads every image with the recovery entries of\n"
    "  the older and newer request and with the tesseract command-line program.\n"
    "  --cases FILE    fixtures to draw (default: the bundled bench/cases/cases.tsv)\n"
    "  --save FOLDER   keep the drawn fixtures there as NAME.png and NAME.txt\n"
    "  --repeat N      timed readings per reader and image, the median counts (default 1)\n";

BenchmarkOptions parseBenchmarkOptions(const std::vector<std::string>& arguments) {
    BenchmarkOptions options{bundledCasesFile(), std::nullopt, 1, std::nullopt, false};
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        const bool takesValue = argument == "--cases" || argument == "--save" || argument == "--repeat";
        // Checked before the branches, so each ++index below stays within the list. The value is
        // taken as it stands: in "--save --repeat" the folder to save to is named "--repeat".
        if (takesValue && index + 1 == arguments.size()) throw std::invalid_argument(argument + " needs a value");
        if (argument == "--help" || argument == "-h") {
            // Parsing goes on after the help flag, so a bad argument later still throws.
            options.help = true;
        } else if (argument == "--cases") {
            options.cases = arguments[++index];
        } else if (argument == "--save") {
            options.save = arguments[++index];
        } else if (argument == "--repeat") {
            options.timedReadings = parseRepeatCount(arguments[++index]);
        } else if (argument.starts_with("-") || options.folder) {
            // A folder whose name starts with a dash ends up here too, unless written with a
            // prefix such as "./".
            throw std::invalid_argument("unexpected argument " + argument);
        } else {
            options.folder = argument;
        }
    }
    return options;
}

}  // namespace corvane::bench
