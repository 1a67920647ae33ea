// A started modeller on the headless platform, with its own desktop folder,
// failing the test on any box or dialog left unanswered.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gelvo/ui/modeller.h"
#include "platform/headless.h"
#include "platform/queue.h"

namespace gelvo::ui {

class ModellerTest : public testing::Test {
protected:
    // desktop: a folder name under the test's temporary folder.
    void start_modeller(const char* desktop) {
        setenv("GELVO_PLATFORM", "headless", 1);
        setenv("GELVO_NO_WAIT", "1", 1);
        setenv("GELVO_DESKTOP_ROOT", (std::filesystem::path(testing::TempDir()) / desktop).c_str(), 1);
        ASSERT_TRUE(platform::init("gelvo3d_test"));
        auto& script = platform::headless::Script::get();
        script.reset();
        script.set_failure_handler([](const std::string& what) { ADD_FAILURE() << "unanswered: " << what; });
        f = std::make_unique<Modeller>();
        ASSERT_TRUE(f->start(""));
        script.pump();
    }
    void TearDown() override {
        f.reset();
        // The window's destruction queued the quit message: drop it for the next test.
        platform::Message m;
        while (platform::peek(m, platform::PeekMode::Remove)) {
        }
        platform::headless::Script::get().reset();
    }
    std::unique_ptr<Modeller> f;
};

}  // namespace gelvo::ui
