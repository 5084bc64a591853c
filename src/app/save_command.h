#pragma once
// `dustrun save ...`: look into and edit the save folder from the command line.
//   save list                     every key with its file text
//   save get KEY --type T         the value as the game reads it
//   save set KEY T VALUE          write a value; T is int, float, bool, string, datetime or cars
// (`cars` takes the JSON array text of "carsdata").
#include <ostream>
#include <string>
#include <vector>

#include "platform/save/save_store.h"

namespace dustrun {

// `args` are the words after "save". Returns 0 on success, 2 for a usage error, a refused key or
// a bad value (nothing written), 1 when the store could not write.
int RunSaveCommand(SaveStore& store, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err);

}  // namespace dustrun
