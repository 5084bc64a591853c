#pragma once
// The check every wiring table makes: a shipped scene with one designer reference taken out
// fails to load at that component, naming the reference and what it is for.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/data_error.h"
#include "platform/core/scene_loader.h"
#include "support/required_refs.h"
#include "support/test_engine.h"

namespace dustrun::test {

inline void ExpectFailsWithout(TestEngine& t, const std::string& sceneName, const std::string& type,
                               const std::string& field, const std::string& reason,
                               int buildIndex) {
    const std::string name = type + "." + field;
    SCOPED_TRACE(name);
    auto [scene, pointer] =
        SceneWithout(t.engine->assets().File("scenes/" + sceneName + ".json"), type, field);
    const std::string file = "scenes/without_" + name + ".json";
    t.engine->assets().AddText(file, scene.dump());
    try {
        SceneLoader::LoadFile(*t.engine, file, buildIndex);
        ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), file);
        EXPECT_EQ(e.pointer(), pointer);
        EXPECT_NE(e.reason().find(name + " is required but was left empty: " + reason),
                  std::string::npos)
            << e.reason();
    }
}

}  // namespace dustrun::test
