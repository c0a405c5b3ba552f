/*
 * Decides from an image's name alone whether all its payloads must be read.
 */
#include "bench/CodeImage.h"

namespace corvane::bench {

bool mustReadEveryPayload(const std::string& name) {
    std::string word;
    for (std::size_t index = 0; index <= name.size(); ++index) {
        // The index runs one step past the end, where a made-up '-' closes the last word; without
        // it "qr-L-2px-dark" would not match.
        const char letter = index < name.size() ? name[index] : '-';
        if (letter != '-' && letter != '_' && letter != '.') {
            word.push_back(letter);
            continue;
        }
        if (word == "dark" || word == "scaled") return true;
        word.clear();
    }
    return false;
}

}  // namespace corvane::bench
