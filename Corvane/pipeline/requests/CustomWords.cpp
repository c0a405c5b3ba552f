/*
 * Builds the list in one pass by appending to its last entry, so an empty setting gives one empty
 * word.
 */
#include "Corvane/pipeline/requests/CustomWords.h"

namespace corvane::pipeline {

std::vector<std::string> parsedCustomWords(std::string_view setting) {
    std::vector<std::string> words(1);
    for (char c : setting) {
        if (c == ' ') continue;
        if (c == ',') {
            words.emplace_back();
        } else {
            words.back() += c;
        }
    }
    return words;
}

}  // namespace corvane::pipeline
