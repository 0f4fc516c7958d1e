#pragma once
// The input of the container fuzz targets: an archive as it stands when it
// begins like one; otherwise XML parts (split at a line "--") handed to the
// reader directly, so that most runs spend their time in the XML readers
// rather than in packing and unpacking an archive. Packed, the parts make
// an archive the write-back writes into.
#include "platform/convert/MdfErrors.h"
#include "platform/convert/ZipArchive.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace convfuzz {

class FuzzParts : public mdfconv::PartSource {
public:
    FuzzParts(const uint8_t* data, size_t size, const std::vector<const char*>& partNames) {
        std::string_view in(reinterpret_cast<const char*>(data), size);
        m_raw = in.substr(0, 2) == "PK";
        if (m_raw) {
            m_archive.assign(in);
            m_zipOpen = m_zip.Open(m_archive) == MDF_OK;
            return;
        }
        for (const char* name : partNames) {
            const size_t cut = in.find("\n--\n");
            m_parts[name] = std::string(in.substr(0, cut));
            m_order.push_back(name);
            if (cut == std::string_view::npos) break;
            in.remove_prefix(cut + 4);
        }
    }

    // False for an archive that does not open.
    bool Usable() const { return !m_raw || m_zipOpen; }

    bool Has(const char* name) const override { return m_raw ? m_zip.Has(name) : m_parts.count(name) != 0; }
    int32_t Read(const char* name, std::string& out) const override {
        if (m_raw) return m_zip.Read(name, out);
        auto it = m_parts.find(name);
        if (it == m_parts.end()) return MDF_OLE_CANTOPENSTREAM;
        out = it->second;
        return MDF_OK;
    }

    // The archive: the input itself, or its parts packed in their order
    // (the first stored, as an OpenDocument's mimetype is); empty when they
    // cannot be packed.
    std::string Archive() const {
        if (m_raw) return m_archive;
        mdfconv::ZipWriter zip;
        for (const std::string& name : m_order) zip.Add(name, m_parts.at(name), &name == &m_order.front());
        std::string out;
        return zip.Finish(out) == MDF_OK ? out : std::string();
    }

private:
    bool m_raw = false;
    bool m_zipOpen = false;
    std::string m_archive;
    mdfconv::ZipReader m_zip;
    std::map<std::string, std::string> m_parts;
    std::vector<std::string> m_order;
};

}  // namespace convfuzz
