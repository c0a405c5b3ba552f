// corvane-pdfpage: renders one page of the PDF on its standard input as PNG on its standard
// output, for an import that must be able to end the rendering whenever it likes.
// Exit status: 0 with the PNG (no output when the page cannot be rendered), 1 when the input
// is no PDF it would open, 2 for a wrong command line.
#include "Corvane/helpers/PdfPageCommand.h"
#include "Corvane/helpers/PdfPages.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/ReadAll.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using namespace corvane::helpers;

bool writeAll(const PngData& png) {
    std::size_t written = 0;
    while (written < png.size()) {
        const ssize_t count = ::write(STDOUT_FILENO, png.data() + written, png.size() - written);
        if (count < 0) return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Nobody wants the page once Corvane is gone, however it went.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto request = parsePdfPageArguments(arguments);
    if (!request) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(kPdfPageUsage.size()), kPdfPageUsage.data());
        return 2;
    }
    std::vector<std::uint8_t> pdf;
    try {
        pdf = platform::readAll(STDIN_FILENO, INT_MAX);
    } catch (const platform::Error&) {
        return 1;
    }
    auto opened = PdfPages::open(pdf, request->rendering);
    auto* pages = std::get_if<PdfPages>(&opened);
    if (pages == nullptr) return 1;
    return writeAll(pages->render(request->index)) ? 0 : 1;
}
