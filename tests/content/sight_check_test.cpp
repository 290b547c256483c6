// The sight check's judgement of one close-up subject on one screen: cut by the screen's edge,
// under a cover (the dialog box, a HUD button), or clear; a sliver off the edge or under a
// button's corner is no fault.
#include <gtest/gtest.h>

#include "game/app/SightCheck.h"

using namespace game;

namespace {

TEST(SightCheck, ASubjectCutByTheEdgeOrUnderTheDialogBoxIsNamedAndAClearOneIsNot) {
    const std::vector<SightCheck::Cover> covers = {
        {"the dialog box", {{200, 90}, {1720, 340}}},
        {"the HUD's pauseBtn", {{1770, 930}, {1890, 1050}}},
    };
    struct Case {
        SightCheck::Rect subject;
        const char* says;
    };
    const Case cases[] = {
        {{{800, 500}, {1100, 800}}, ""},                                  // the middle of the screen
        {{{-200, 500}, {100, 800}}, "cut by the screen's edge"},          // two thirds off the left
        {{{-20, 500}, {280, 800}}, ""},                                   // a sliver off the edge
        {{{800, 200}, {1100, 500}}, "under the dialog box"},              // its lower third under the box
        {{{800, 320}, {1100, 620}}, ""},                                  // touching the box's top
        {{{1700, 900}, {1900, 1060}}, "under the HUD's pauseBtn"},        // behind the pause button
    };
    for (const Case& c : cases) {
        std::string got = SightCheck::Judge(c.subject, 1920, 1080, covers);
        EXPECT_EQ(got, c.says) << c.subject.min.x << "," << c.subject.min.y << " - " << c.subject.max.x << "," << c.subject.max.y;
    }
}

}  // namespace
