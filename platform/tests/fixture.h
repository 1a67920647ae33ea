// Shared set-up of the window layer tests: a clean desktop and a script whose
// failures are collected instead of aborting.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/ui.h"

namespace platform::test {

// Records every message a window receives. The log outlives the recorder, so
// windows torn down after a test may still report to it.
struct Recorder {
    std::shared_ptr<std::vector<Message>> store = std::make_shared<std::vector<Message>>();
    std::vector<Message>& seen = *store;
    Handler handler() {
        return [log = store](Window& w, Message& m) -> std::intptr_t {
            log->push_back(m);
            return w.default_handler(m);
        };
    }
    std::vector<Message> of(MessageKind kind) const {
        std::vector<Message> out;
        for (const Message& m : seen)
            if (m.kind == kind)
                out.push_back(m);
        return out;
    }
    void clear() { seen.clear(); }
};

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const std::string root = make_root();
        init();
        ASSERT_EQ(backend(), BackendKind::Headless);
        shutdown();
        script().reset();
        script().set_failure_handler([this](const std::string& what) { failures.push_back(what); });
    }
    void TearDown() override {
        shutdown();
        script().reset();
    }
    static std::string make_root() {
        char tmpl[] = "/tmp/gelvo_winlayer_XXXXXX";
        std::string root = mkdtemp(tmpl) ? tmpl : "/tmp";
        setenv("GELVO_DESKTOP_ROOT", root.c_str(), 1);
        return root;
    }
    static headless::Script& script() { return headless::Script::get(); }

    Window* make_top(Handler h = {}, Size client = {300, 200}) {
        WindowDesc d;
        d.title = "Prueba";
        d.rect = Rect::from_xywh(10, 10, client.width, client.height);
        d.handler = std::move(h);
        Window* w = create_window(d);
        w->show(ShowState::Normal);
        return w;
    }

    std::vector<std::string> failures;
};

} // namespace platform::test
