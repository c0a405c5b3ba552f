/*
 * Runs the code benchmark from the command line and turns its outcome into the exit status.
 */
#include "bench/CodeBenchmark.h"

#include <QtCore/QCoreApplication>

#include <iostream>
#include <stdexcept>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    try {
        // argv[0], the program's name, is left out.
        const auto options = corvane::bench::parseCodeBenchmarkOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << corvane::bench::kCodeBenchmarkUsage;
            return 0;
        }
        return corvane::bench::runCodeBenchmark(options, std::cout, std::cerr);
    } catch (const std::invalid_argument& error) {
        // std::invalid_argument is itself a std::exception, so it has to be caught first to get
        // the usage text and status 2.
        std::cerr << error.what() << '\n' << corvane::bench::kCodeBenchmarkUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "corvane-bench-codes: " << error.what() << '\n';
        return 1;
    }
}
