#include "level/startcount.h"

#include "level/levelmanagerscript.h"

namespace dustrun {

void startcount::OnTriggerEnter(Collider&) {
    if (manager) manager->disableanimate();
}

}  // namespace dustrun
