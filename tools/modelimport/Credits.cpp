/*
 * Builds the credits text as one string from the manifest, in two passes. The first pass sorts the
 * models: CC0 ones go into a single list, and the rest are grouped by the archive they came from.
 * The second prints a block per archive, then the CC0 list if it has entries. The groups hold
 * pointers into the manifest, which must stay unchanged until the text is built.
 */
#include "tools/modelimport/Credits.h"

#include <map>
#include <vector>

namespace tools {

std::string CreditsText(const Manifest& manifest) {
    std::string out;
    out += "Roomlock - credits for third-party 3D models\n";
    out += "=============================================\n\n";
    out += "Furniture models come from the Sweet Home 3D furniture libraries as packaged by Debian\n";
    out += "(sweethome3d-furniture). Changes made: converted to the game's mesh format, rotated,\n";
    out += "rescaled and re-centred, split into moving parts, and in places re-coloured.\n";

    // CC-BY models grouped by archive, in manifest order.
    std::vector<std::string> archiveOrder;
    // The map sorts by name, so archiveOrder keeps the order of first appearance for printing.
    std::map<std::string, std::vector<const ModelEntry*>> byArchive;
    std::vector<const ModelEntry*> cc0;
    for (auto& m : manifest.models) {
        if (m.licence == "CC0") {
            cc0.push_back(&m);
            continue;
        }
        // Must come before the next line, whose operator[] creates the key and would make count()
        // true.
        if (!byArchive.count(m.archive)) archiveOrder.push_back(m.archive);
        byArchive[m.archive].push_back(&m);
    }
    for (auto& archive : archiveOrder) {
        auto it = manifest.archives.find(archive);
        ArchiveCredit credit = it == manifest.archives.end() ? ArchiveCredit{} : it->second;
        out += "\n" + archive + "\n";
        if (!credit.credit.empty()) out += credit.credit + "\n";
        // front() is valid here: an archive enters archiveOrder only together with its first
        // model.
        std::string licence = credit.licenceName.empty() ? byArchive[archive].front()->licence : credit.licenceName;
        out += "Licence: " + licence;
        if (!credit.licenceUrl.empty()) out += " (" + credit.licenceUrl + ")";
        out += "\n";
        for (auto* m : byArchive[archive]) {
            // The folder is the last directory of the path: "scopia/door/door.obj" is cut to
            // "scopia/door", then to "door". Without a slash, npos + 1 wraps to 0 and the whole
            // path stays.
            std::string folder = m->path.substr(0, m->path.rfind('/'));
            folder = folder.substr(folder.rfind('/') + 1);
            out += "  - \"" + m->title + "\" (" + folder + ") by " + m->creator;
            if (!m->url.empty()) out += " - " + m->url;
            out += "\n";
        }
    }
    if (!cc0.empty()) {
        out += "\nPublic domain (CC0 1.0) models, with thanks to their authors:\n";
        for (auto* m : cc0) {
            out += "  - \"" + m->title + "\" by " + (m->creator.empty() ? std::string("an anonymous author") : m->creator);
            if (!m->url.empty()) out += " - " + m->url;
            out += "\n";
        }
    }
    return out;
}

}  // namespace tools
