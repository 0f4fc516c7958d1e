// HTML pages: read, written everywhere, checked for the two properties of
// the write-back, and written back into themselves with every paragraph's
// words moved, so that each place's markup is walked around a translation
// that reorders it.
#include "platform/convert/HtmlFormat.h"
#include "platform/convert/HtmlPage.h"
#include "platform/convert/fuzz/FuzzDocument.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    mdfconv::Document doc;
    if (mdfconv::ReadHtml(page, doc) != 0) return 0;
    convfuzz::WriteEverywhere(doc);
    if (doc.packageFormat != mdfconv::PackageFormat::Html) return 0;
    convfuzz::CheckWriteBack(mdfconv::FileFormat::Html, page);
    // A translation that moves every word: the runs of each paragraph in
    // the other order, a line break added to every other one. The page
    // written is one the reader reads.
    bool other = false;
    for (mdfconv::Paragraph& p : doc.paragraphs) {
        std::reverse(p.runs.begin(), p.runs.end());
        if ((other = !other) && !p.runs.empty()) p.Append(p.runs.back().format, "\nx");
    }
    doc.language = "es";
    std::string out;
    mdfconv::WriteBackReport report;
    mdfconv::Document again;
    if (mdfconv::WriteHtmlIntoPage(doc, out, report) == 0 && mdfconv::ReadHtml(out, again) != 0) std::abort();
    return 0;
}
