#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace corvane::pipeline {

// The kinds of data an import reads, in the order it prefers them.
enum class ImportType { png, jpeg, pdf };

// A pasteboard of our own that carries what is handed to Corvane for import (a file opened
// with Corvane, or passed to it on the command line): data of one or more types, read as
// the desktop pasteboard would be. Any thread, one at a time.
class ImportPasteboard {
public:
    // A pasteboard holding `data` under the type its content shows (not its name, which
    // may lie), or an empty one when the content is no PNG, JPEG or PDF.
    static ImportPasteboard withContents(std::vector<std::uint8_t> data);

    void setData(ImportType type, std::vector<std::uint8_t> data);

    bool canReadItemConforming(ImportType type) const;

    // The data of that type; null when there is none.
    const std::vector<std::uint8_t>* data(ImportType type) const;

    bool isEmpty() const { return items_.empty(); }

private:
    std::map<ImportType, std::vector<std::uint8_t>> items_;
};

}  // namespace corvane::pipeline
