#pragma once
// The copy of the player's profile that the menu makes before a new build's profile replaces it.
#include <optional>
#include <string>

#include "platform/core/datetime.h"
#include "platform/save/save_store.h"

namespace dustrun {

// Copies every key file into "<folder>-backup-<date>" beside the profile folder and syncs it;
// the copy is made under a ".partial" name and renamed when whole, and partial copies a killed
// start left are removed first. Nullopt when done (or when there is nothing to copy), else why
// not, in a few words for the player.
std::optional<std::string> BackUpProfile(const SaveStore& save, const DateTime& now);

}  // namespace dustrun
