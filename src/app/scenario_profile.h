#pragma once
// The save files a scenario starts from: the files of its named profile fixture
// (`"profile": "NAME"` reads profiles/NAME.json beside the scenario), then its own "files"
// over them, key by key.
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/type_registry.h"

namespace dustrun {

struct StartFiles {
    std::map<std::string, std::string> files;  // save key → exact file text
    std::string error;                         // "FILE: /pointer: reason" when unusable
};

// `script` has passed CheckScenarioShape; `scenarioFile` locates the profiles folder.
StartFiles GatherStartFiles(const Json& script, const std::filesystem::path& scenarioFile);

// Empty for a name that can only mean a file of the profiles folder, else the reason.
std::string ProfileNameError(const std::string& name);

}  // namespace dustrun
