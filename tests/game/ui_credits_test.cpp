// The credits list: grouped by licence from the furniture manifest and our other works.
#include <gtest/gtest.h>

#include "game/ui/CreditsList.h"

using game::CreditGroup;
using game::CreditsList;
using game::CreditWork;

namespace {

// Two archives under one licence, a public-domain archive, a model of an archive the manifest
// does not describe, and a model listed twice (two variants of one title and author).
const char* kManifest = R"({
  "archives": {
    "A.sh3f": {"credit": "Models by A.", "licenceName": "CC BY 3.0", "licenceUrl": "http://by"},
    "B.sh3f": {"credit": "Models by B.", "licenceName": "CC BY 3.0", "licenceUrl": "http://by"},
    "Z.sh3f": {"credit": "", "licenceName": "CC0 1.0", "licenceUrl": "http://zero"}
  },
  "models": [
    {"name": "door", "title": "Door", "archive": "A.sh3f", "creator": "Ann", "licence": "CC-BY-3.0"},
    {"name": "crate", "title": "Crate", "archive": "Z.sh3f", "creator": "", "licence": "CC0"},
    {"name": "bed", "title": "Bed", "archive": "B.sh3f", "creator": "Bob", "licence": "CC-BY-3.0"},
    {"name": "puerta", "title": "Door", "archive": "A.sh3f", "creator": "Ann", "licence": "CC-BY-3.0"},
    {"name": "lamp", "title": "Lamp", "archive": "Q.sh3f", "creator": "Cy", "licence": "CC-BY-4.0"},
    {"name": "odd", "title": "Odd", "archive": "Q.sh3f", "creator": "Cy"}
  ]})";

// Our own works are a plain array that carries its licence in each entry. The font brings a new
// licence with a notice; the chair has no address or notice and names a licence the manifest
// already uses.
const char* kOwn = R"([
  {"title": "Font", "author": "Type Co", "licence": "OFL 1.1", "licenceUrl": "http://ofl", "notice": "Subset."},
  {"title": "Chair", "author": "Dee", "licence": "CC BY 3.0"}
])";

TEST(CreditsList, OneGroupPerLicenceWithItsNoticesAndEachWorkOnce) {
    // Groups come in the order their licence is first met, manifest models before our own works:
    // door, crate, lamp, then the font.
    std::vector<CreditGroup> groups = CreditsList::Build(kManifest, kOwn);
    ASSERT_EQ(groups.size(), 4u);

    const CreditGroup& by = groups[0];
    EXPECT_EQ(by.licence, "CC BY 3.0");
    EXPECT_EQ(by.licenceUrl, "http://by");
    // Bed and door come from different archives with the same licence, so one group collects both
    // archives' notices.
    EXPECT_EQ(by.notices, (std::vector<std::string>{"Models by A.", "Models by B."}));
    EXPECT_EQ(by.works, (std::vector<CreditWork>{{"Door", "Ann"}, {"Bed", "Bob"}, {"Chair", "Dee"}}))
        << "the second Door is the same work; our own CC BY work joins the group";

    EXPECT_EQ(groups[1].licence, "CC0 1.0");
    // The archive's credit is empty, and an empty credit adds no notice.
    EXPECT_TRUE(groups[1].notices.empty());
    // An empty creator is shown as "anonymous".
    EXPECT_EQ(groups[1].works, (std::vector<CreditWork>{{"Crate", "anonymous"}}));

    // Q.sh3f is not among the archives, so there is no licence name to look up.
    EXPECT_EQ(groups[2].licence, "CC-BY-4.0") << "an undescribed archive keeps the model's licence code";
    EXPECT_EQ(groups[2].works, (std::vector<CreditWork>{{"Lamp", "Cy"}})) << "a model without licence is left out";

    EXPECT_EQ(groups[3].licence, "OFL 1.1");
    EXPECT_EQ(groups[3].notices, (std::vector<std::string>{"Subset."}));
}

TEST(CreditsList, BrokenOrMissingTextsLeaveOnlyTheirOwnPartOut) {
    struct Case {
        const char* manifest;
        const char* own;
        size_t groups;
    };
    // A broken manifest leaves our own two licences; broken own entries, a number and a title that
    // is not text, leave the manifest's three. Empty texts, or an array and an object in each
    // other's place, give no groups and no failure.
    for (Case c : {Case{"{not json", kOwn, 2}, Case{kManifest, "[1, {\"title\": 2}]", 3}, Case{"", "", 0},
                   Case{"[]", "{}", 0}}) {
        // Names the manifest of the failing case, since all cases share one check.
        SCOPED_TRACE(c.manifest);
        EXPECT_EQ(CreditsList::Build(c.manifest, c.own).size(), c.groups);
    }
}

}  // namespace
