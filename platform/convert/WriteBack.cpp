#include "platform/convert/WriteBack.h"

#include "platform/convert/MdfErrors.h"

#include <map>
#include <set>

namespace mdfconv {

std::vector<Placement> PlanWriteBack(const Document& doc, const Document& places, WriteBackReport& report) {
    std::vector<Placement> plan;
    std::map<std::string, size_t> at;  // anchor: its placement
    for (const Paragraph& p : places.paragraphs) {
        if (p.anchor.empty() || at.count(p.anchor)) continue;
        at.emplace(p.anchor, plan.size());
        plan.push_back(Placement{p.anchor, {}});
    }
    Placement* last = nullptr;
    for (const Paragraph& p : doc.paragraphs) {
        auto found = p.anchor.empty() ? at.end() : at.find(p.anchor);
        if (found != at.end() && plan[found->second].texts.empty()) {
            last = &plan[found->second];
            last->texts.push_back(&p);
            continue;
        }
        // A paragraph without a place of its own (made in the project, or
        // naming a place an earlier paragraph took) goes after the one
        // before it; one whose anchor names nothing, or with nothing before
        // it, cannot be placed. An empty one is nothing to place.
        if (p.Text().empty() && p.runs.empty()) continue;
        const bool namesNothing = !p.anchor.empty() && found == at.end();
        if (namesNothing || !last) {
            ++report.unplaced;
            continue;
        }
        last->texts.push_back(&p);
    }
    for (const Placement& place : plan)
        if (place.texts.empty()) ++report.emptied;
    return plan;
}

Paragraph JoinedParagraph(const std::vector<const Paragraph*>& texts) {
    Paragraph joined;
    for (size_t i = 0; i < texts.size(); ++i) {
        const Paragraph& p = *texts[i];
        if (i == 0) {
            joined = p;
            continue;
        }
        const Format f = !joined.runs.empty() ? joined.runs.back().format
                         : !p.runs.empty()    ? p.runs.front().format
                                              : Format{};
        joined.Append(f, "\n");
        joined.runs.insert(joined.runs.end(), p.runs.begin(), p.runs.end());
    }
    return joined;
}

int32_t WriteBack(const Document& doc, PackageWalk& walk, std::string& out, WriteBackReport& report) {
    out.clear();
    report = WriteBackReport{};
    if (doc.packageDamaged || doc.package.empty()) return MDF_PACKAGEUNUSABLE;
    // The places that exist are those the reader finds: the walk that
    // numbers paragraphs on import names the places written into.
    Document places;
    if (walk.Read(doc.package, places) != MDF_OK) return MDF_PACKAGEUNUSABLE;
    const std::vector<Placement> plan = PlanWriteBack(doc, places, report);
    places = Document{};
    std::vector<std::string> missed;
    const int32_t code = walk.Write(doc.package, plan, out, missed);
    if (code != MDF_OK) {
        out.clear();
        return code == MDF_WRITEFAILED || code == MDF_MEMORYALLOCERROR ? code : MDF_PACKAGEUNUSABLE;
    }
    if (!missed.empty()) {
        const std::set<std::string> lost(missed.begin(), missed.end());
        for (const Placement& place : plan) {
            if (!lost.count(place.anchor)) continue;
            if (place.texts.empty()) --report.emptied;
            report.unplaced += static_cast<int>(place.texts.size());
        }
    }
    // A file whose main part does not read is no document: never one said
    // to be saved.
    if (!walk.Check(out)) {
        out.clear();
        return MDF_PACKAGEUNUSABLE;
    }
    return MDF_OK;
}

}  // namespace mdfconv
