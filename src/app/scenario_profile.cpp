/*
 * Collects the save files a scenario begins with into one map of key to text. GatherStartFiles
 * reads the named profile fixture through ReadProfile, then lays the scenario's own files over it,
 * so the scenario wins for a key that both have. Errors travel as text, where an empty string
 * means success, and an unusable profile ends the gathering before the scenario's own files are
 * read. The profile name is joined to the folder as it stands, so ProfileNameError must have
 * accepted it first.
 */
#include "app/scenario_profile.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/core/data_json.h"
#include "platform/save/save_store.h"

namespace dustrun {

std::string ProfileNameError(const std::string& name) {
    // A plain name, so that a scenario cannot point the runner at a file outside the folder.
    if (name.empty() || name.size() > 64) return "expected a profile name of 1 to 64 characters";
    // The cast is needed because isalnum is undefined for a negative char, which a non-ASCII byte
    // is where char is signed.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'))
            return "expected a profile name of letters, digits, '-' and '_'";
    return "";
}

namespace {

std::string FilesError(const Json& files, const std::string& where) {
    if (!files.is_object()) return where + ": expected an object of key to file text";
    for (auto& [key, content] : files.items())
        if (!content.is_string())
            return where + "/" + PointerStep(key) + ": expected the file's text";
    return "";
}

// Adds the profile's files to `out`; returns the error, if any.
std::string ReadProfile(const std::filesystem::path& folder, const std::string& name,
                        const std::string& scenario, std::map<std::string, std::string>& out) {
    const std::filesystem::path file = folder / (name + ".json");
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // Opening a directory for reading can succeed on some systems, so the kind of file is checked
    // as well as the stream.
    if (!in || !std::filesystem::is_regular_file(file, ec))
        return scenario + ": /profile: no profile fixture \"" + name + "\" (looked for " +
               file.string() + ")";
    std::stringstream text;
    text << in.rdbuf();
    Json profile;
    try {
        profile = ParseDataJson(text.str(), file.string());
    } catch (const DataError& e) {
        return e.Describe();
    }
    if (!profile.is_object()) return file.string() + ": a profile fixture is a JSON object";
    for (auto& [key, value] : profile.items())
        if (key != "comment" && key != "files")
            return file.string() + ": /" + key + ": unknown key";
    if (!profile.contains("files")) return file.string() + ": /files: missing";
    if (std::string why = FilesError(profile["files"], "/files"); !why.empty())
        return file.string() + ": " + why;
    for (auto& [key, content] : profile["files"].items()) {
        // Entries copied before a refused key stay in `out`, so the map counts only while the
        // returned error is empty.
        if (auto why = SaveStore::KeyError(key))
            return file.string() + ": /files/" + PointerStep(key) + ": " + *why;
        out[key] = content.get<std::string>();
    }
    return "";
}

}  // namespace

StartFiles GatherStartFiles(const Json& script, const std::filesystem::path& scenarioFile) {
    StartFiles start;
    if (script.contains("profile"))
        start.error =
            ReadProfile(scenarioFile.parent_path() / "profiles",
                        script["profile"].get<std::string>(), scenarioFile.string(), start.files);
    if (!start.error.empty()) return start;
    if (script.contains("files"))
        for (auto& [key, content] : script["files"].items())
            start.files[key] = content.get<std::string>();
    return start;
}

}  // namespace dustrun
