#!/bin/sh
# The engine core stands on nothing of ours: it includes only its own folder.
# Prints every include that breaks this and fails when there is one.
cd "$(dirname "$0")/../src/platform/core" || exit 2
! grep -rn '#include "' . | grep -v '#include "platform/core/'
