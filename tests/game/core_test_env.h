#pragma once
// Shared ground of the core and table tests: a fresh headless world, a preference store in a
// temporary folder, the fixture tables first on the resource path, and the log captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/harness/Harness.h"

namespace gametest {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Resource roots for this test (restored afterwards); the fixture folder by default.
    void UseRoots(std::vector<std::string> roots);
    static std::string Fixtures(const std::string& sub = "");
    // The "Manager" root with GameConfig, as the first scene has it.
    void MakeManagerRoot();
    // Manager root plus every table manager, in start-up order.
    void RegisterTables();

    // Errors logged since SetUp that contain `part`.
    int ErrorsContaining(const std::string& part) const;
    const std::vector<std::string>& Errors() const { return errors_; }
    // Lines of any level logged since SetUp that contain `part`.
    int LinesContaining(const std::string& part) const;

    std::unique_ptr<eng::Harness> harness;

private:
    static void Capture(int level, const std::string& text, void* self);
    std::vector<std::string> errors_;
    std::vector<std::string> lines_;
    std::vector<std::string> savedRoots_;
    std::string prefsDir_;
};

}  // namespace gametest
