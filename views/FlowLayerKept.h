#pragma once

// The flow layer of a platoon-progression diagram as last drawn on a raster
// surface, per artery: copied onto the next paint for as long as the flows
// and everything their drawing reads (the geometry, the fills, where the
// painter puts the brush) stay the same.

#include "timing/PlatoonFlows.h"
#include "views/KeptLayer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace korva {

class TDiagramPaint;

using TDirectionFlowsPair = std::array<std::optional<TDirectionFlows>, 2>;

// Everything the layer's pixels follow from, as the words of a kept layer's
// key.
std::vector<std::uint64_t> FlowLayerKey(const TDiagramPaint &paint, const QPainter &painter,
                                        const TDirectionFlowsPair &flows);

// The artery's kept layer. Only the layers of the last few arteries painted
// are kept.
TKeptLayer &KeptFlowLayer(const TDiagramArterial &artery);
// Forgets every kept layer: the next paints draw their flows afresh.
void ForgetKeptFlowLayers();

} // namespace korva
