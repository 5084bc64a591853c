/*
 * Keeps the piece in the RenderWorld's roadPieces() list from starting to run until stopping.
 */
#include "platform/render/road_piece.h"

#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace dustrun {

void RoadPiece::OnStartRunning() { scene().System<RenderWorld>().Add(this); }
void RoadPiece::OnStopRunning() { scene().System<RenderWorld>().Remove(this); }

}  // namespace dustrun
