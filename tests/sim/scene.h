#pragma once
// Scenes: a field, then a run of commands, each with the reply the reader gives it (status and
// data, with blanks and bars for reading). A scene test is a fixture that loads its kind of
// field and exchanges one command, and one TEST_P that plays the scene's steps through it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "reply_body.h"

namespace rfid::testing {

struct Step {
    std::string command;
    std::string reply;
};

// `Field` is what the fixture loads: a field description, or the UIDs of test cards.
template <typename Field>
struct Scene {
    const char* name;
    Field field;
    std::vector<Step> steps;
};

template <typename Field>
void PrintTo(const Scene<Field>& c, std::ostream* out) {
    *out << c.name;
}

template <typename Field>
std::string sceneName(const ::testing::TestParamInfo<Scene<Field>>& info) {
    return info.param.name;
}

// `Fixture` has load(field) and send(command), which gives the reply's status and data.
template <typename Fixture, typename Field>
class SceneTest : public Fixture, public ::testing::WithParamInterface<Scene<Field>> {
protected:
    void play() {
        const Scene<Field>& c = this->GetParam();
        this->load(c.field);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(this->send(c.steps[i].command), compact(c.steps[i].reply))
                << "step " << i << ": " << c.steps[i].command;
        }
    }
};

}  // namespace rfid::testing
