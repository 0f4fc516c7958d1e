// HTML pages: read, written everywhere, and written back into themselves
// with every paragraph changed, so that each place's markup is walked and
// its translation written.
#include "platform/convert/HtmlFormat.h"
#include "platform/convert/HtmlPage.h"
#include "platform/convert/fuzz/FuzzDocument.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mdfconv::Document doc;
    if (mdfconv::ReadHtml(std::string_view(reinterpret_cast<const char*>(data), size), doc) != 0) return 0;
    convfuzz::WriteEverywhere(doc);
    if (doc.packageFormat != mdfconv::PackageFormat::Html) return 0;
    // A translation that moves every word: the runs of each paragraph in
    // the other order, a line break added to every other one.
    bool other = false;
    for (mdfconv::Paragraph& p : doc.paragraphs) {
        std::reverse(p.runs.begin(), p.runs.end());
        if ((other = !other) && !p.runs.empty()) p.Append(p.runs.back().format, "\nx");
    }
    doc.language = "es";
    std::string out;
    mdfconv::WriteBackReport report;
    (void)mdfconv::WriteHtmlIntoPage(doc, out, report);
    return 0;
}
