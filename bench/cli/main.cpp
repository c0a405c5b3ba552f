/*
 * Runs the recognition benchmark from the command line and turns its outcome into the process's
 * exit status, with usage text for help or rejected arguments.
 */
#include "bench/RecognitionBenchmark.h"

#include <QtCore/QCoreApplication>

#include <iostream>
#include <stdexcept>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    try {
        const auto options = corvane::bench::parseBenchmarkOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << corvane::bench::kBenchmarkUsage;
            return 0;
        }
        return corvane::bench::runRecognitionBenchmark(options, std::cout, std::cerr);
    } catch (const std::invalid_argument& error) {
        // std::invalid_argument derives from std::exception, so its handler has to come first to
        // give 2.
        std::cerr << error.what() << '\n' << corvane::bench::kBenchmarkUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "corvane-bench-recognition: " << error.what() << '\n';
        return 1;
    }
}
