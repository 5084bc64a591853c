#pragma once
// One `dustrun race --json` run in the test's process, its event lines parsed, for tests that
// judge a whole drive by what it reported.
#include <sstream>
#include <string>
#include <vector>

#include "app/race_command.h"
#include "platform/core/type_registry.h"

namespace dustrun {

struct RaceRun {
    int code = -1;
    std::vector<Json> events;
    std::string errors;

    std::vector<Json> All(const std::string& name) const {
        std::vector<Json> out;
        for (const Json& e : events)
            if (e.value("event", "") == name) out.push_back(e);
        return out;
    }
    Json Last(const std::string& name) const {
        auto all = All(name);
        return all.empty() ? Json() : all.back();
    }
};

inline RaceRun RunRaceForEvents(RaceOptions o) {
    o.json = true;
    std::ostringstream out, err;
    RaceRun run;
    run.code = RunRace(o, out, err);
    run.errors = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '{') run.events.push_back(Json::parse(line));
    return run;
}

}  // namespace dustrun
