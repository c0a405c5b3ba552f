#pragma once

#include <QByteArray>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::test {

inline std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// A PDF written by hand, object by object, ending in a cross-reference table with the real
// offsets. Object numbers start at 1 in the order they are reserved or added.
class PdfWriter {
public:
    int reserve() {
        objects_.emplace_back();
        return static_cast<int>(objects_.size());
    }
    void set(int number, std::string body) { objects_[static_cast<std::size_t>(number - 1)] = std::move(body); }
    int add(std::string body) {
        const int number = reserve();
        set(number, std::move(body));
        return number;
    }

    static std::string stream(const std::string& entries, const std::string& data) {
        return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    }

    std::vector<std::uint8_t> finish(int root) const {
        std::string pdf = "%PDF-1.4\n";
        std::vector<std::size_t> offsets;
        for (std::size_t index = 0; index < objects_.size(); ++index) {
            offsets.push_back(pdf.size());
            pdf += std::to_string(index + 1) + " 0 obj\n" + objects_[index] + "\nendobj\n";
        }
        const std::size_t xref = pdf.size();
        pdf += "xref\n0 " + std::to_string(objects_.size() + 1) + "\n0000000000 65535 f \n";
        for (auto offset : offsets) {
            const std::string number = std::to_string(offset);
            pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
        }
        pdf += "trailer\n<< /Size " + std::to_string(objects_.size() + 1) + " /Root " + std::to_string(root) +
               " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return bytesOf(pdf);
    }

private:
    std::vector<std::string> objects_;
};

struct PdfPage {
    double width = 612;
    double height = 792;
    std::string content;  // page description operators
    int rotate = 0;
    std::string resources = "<< >>";
    bool deflated = false;  // the content written compressed (FlateDecode)
};

// The content compressed as FlateDecode wants it: a zlib stream, which is what qCompress
// writes after its four bytes of length.
inline std::string deflated(const std::string& content) {
    const QByteArray compressed = qCompress(QByteArray::fromStdString(content), 1);
    return compressed.sliced(4).toStdString();
}

// A page description that draws without end for all that it is small: `count` tiny filled
// squares, the same few bytes over and over, which compress to almost nothing. A million take
// poppler seconds.
inline std::string drawingBomb(int count) {
    std::string content;
    content.reserve(static_cast<std::size_t>(count) * 13);
    for (int square = 0; square < count; ++square) content += "0 0 1 1 re f\n";
    return content;
}

// A font every PDF reader has, for pages of text: /F1 in the page's resources.
inline constexpr const char* kHelveticaResources =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

// Catalog, page tree, and one page object and content stream per page.
inline std::vector<std::uint8_t> pdfOf(const std::vector<PdfPage>& pages) {
    PdfWriter writer;
    const int catalog = writer.reserve();
    const int tree = writer.reserve();
    writer.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    std::string kids;
    for (const auto& page : pages) {
        const int object = writer.reserve();
        kids += std::to_string(object) + " 0 R ";
        const int content = writer.add(page.deflated ? PdfWriter::stream("/Filter /FlateDecode", deflated(page.content))
                                                     : PdfWriter::stream("", page.content));
        writer.set(object, "<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /MediaBox [0 0 " +
                               std::to_string(page.width) + " " + std::to_string(page.height) + "] /Rotate " +
                               std::to_string(page.rotate) + " /Resources " + page.resources + " /Contents " +
                               std::to_string(content) + " 0 R >>");
    }
    writer.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    return writer.finish(catalog);
}

}  // namespace corvane::test
