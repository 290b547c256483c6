#pragma once
// CreditsList: the credits as the player reads them: one group per licence, each with the
// notices its archives ask to be kept and the works under it (title and author). Built from
// the furniture manifest (Models/manifest) and the list of the other works we use
// (Credits/own):
//
//   [{"title": "Noto Sans CJK", "author": "Google and Adobe", "licence": "SIL Open Font
//     License 1.1", "licenceUrl": "https://...", "notice": "optional line kept with it"}]
//
// Groups come in the order their first work appears (the manifest's, then the others); a work
// listed twice under one licence (two models of one title and author) is shown once.
#include <string>
#include <vector>

namespace game {

struct CreditWork {
    std::string title, author;
    bool operator==(const CreditWork&) const = default;
};

struct CreditGroup {
    std::string licence, licenceUrl;
    std::vector<std::string> notices;  // archive-wide attributions, each once
    std::vector<CreditWork> works;
};

class CreditsList {
public:
    // Bad or missing JSON in either text is logged and leaves its part out.
    static std::vector<CreditGroup> Build(const std::string& manifestJson, const std::string& ownJson);
    // Loads both resources and builds the list.
    static std::vector<CreditGroup> Load();
};

}  // namespace game
