#include "platform/render/quality_levels.h"

#include <algorithm>

namespace dustrun {
namespace {

std::vector<QualityLevel> BuiltInLevels() {
    QualityLevel low;
    low.name = "Low";
    low.shadowMapSize = 1024;
    low.shadowDistance = 45.0f;
    low.shadowFilterTaps = 1;
    low.detailedTerrain = false;
    low.terrainErrorScale = 2.0f;
    low.objectDetailScale = 0.5f;
    low.softwareRenderScale = 0.5f;
    low.softwareHardShadows = true;
    low.softwareShadowInterval = 2;
    low.softwarePointMinify = true;
    low.detailDensityScale = 0.5f;
    low.treeDistanceScale = 0.7f;
    low.filtering = TextureFiltering::Bilinear;
    low.anisotropy = 1;
    low.postProcessing = false;
    low.bloomScale = 0.0f;

    QualityLevel medium;
    medium.name = "Medium";
    medium.shadowMapSize = 2048;
    medium.shadowDistance = 70.0f;
    medium.shadowFilterTaps = 9;
    medium.detailDensityScale = 1.0f;
    medium.treeDistanceScale = 1.0f;
    medium.filtering = TextureFiltering::Trilinear;
    medium.anisotropy = 4;
    medium.softwareRenderScale = 0.6f;
    medium.postProcessing = true;
    medium.bloomScale = 0.6f;

    QualityLevel high;
    high.name = "High";
    high.shadowMapSize = 2048;
    high.shadowDistance = 100.0f;
    high.shadowFilterTaps = 16;
    high.detailDensityScale = 1.5f;
    high.treeDistanceScale = 1.25f;
    high.filtering = TextureFiltering::Trilinear;
    high.anisotropy = 16;
    high.softwareRenderScale = 0.6f;
    high.postProcessing = true;
    high.bloomScale = 1.0f;
    return {low, medium, high};
}

}  // namespace

QualitySettings::QualitySettings() : QualitySettings(BuiltInLevels()) {}

QualitySettings::QualitySettings(std::vector<QualityLevel> levels) : levels_(std::move(levels)) {
    if (levels_.empty()) levels_ = BuiltInLevels();
}

std::vector<std::string> QualitySettings::names() const {
    std::vector<std::string> out;
    out.reserve(levels_.size());
    for (const QualityLevel& l : levels_) out.push_back(l.name);
    return out;
}

void QualitySettings::SetQualityLevel(int index, bool) {
    current_ = std::clamp(index, 0, count() - 1);
    ++version_;
}

}  // namespace dustrun
