#include "level/startcount.h"

#include "level/levelmanagerscript.h"

namespace dustrun {

void startcount::OnOverlapBegin(Collider&) {
    if (manager) manager->disableanimate();
}

}  // namespace dustrun
