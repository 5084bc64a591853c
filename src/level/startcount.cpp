/*
 * Passes each overlap that begins to the manager as the intro's end.
 */
#include "level/startcount.h"

#include "level/levelmanagerscript.h"

namespace dustrun {

void startcount::OnOverlapBegin(Collider&) { manager->disableanimate(); }

}  // namespace dustrun
