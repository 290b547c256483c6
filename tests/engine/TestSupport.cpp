/*
 * Keeps the one journal that every Recorder appends to, so steps of different objects stand in the
 * order they ran. It outlives each test, which must clear it to start empty.
 */
#include "tests/engine/TestSupport.h"

#include "engine/serialize/FieldIO.h"

namespace enginetest {

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}
void ClearJournal() { Journal().clear(); }

void UseFixtureRoots() {
    eng::Resources::SetRoots({ROOMLOCK_TEST_FIXTURES "/engine", ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
    eng::Resources::ClearCache();
}

// Compares only the end of an entry: ".Update" keeps "Box.Update", in journal order.
std::vector<std::string> Filter(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& e : Journal())
        if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(e);
    return out;
}

}  // namespace enginetest

using enginetest::Recorder;
ENG_REGISTER_COMPONENT(Recorder, ENG_NO_BASE, ENG_FIELD(Recorder, label));
