#include "desktop/ui_fonts.h"

#include <imgui.h>

#include <cstdio>
#include <filesystem>

namespace dustrun {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kSizes[] = {14, 20, 28, 40, 56, 80};

}  // namespace

void UiFonts::Load() {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    fonts_.clear();
    std::error_code ec;
    if (std::filesystem::exists(kFontFile, ec)) {
        for (float size : kSizes)
            if (ImFont* f = atlas->AddFontFromFileTTF(kFontFile, size)) fonts_.push_back(f);
    }
    if (fonts_.empty()) {
        std::fprintf(stderr, "dustrun: %s not found, using the built-in font\n", kFontFile);
        fonts_.push_back(atlas->AddFontDefault());
    }
    // Six sizes of the face take tens of milliseconds to rasterise: not on the way to the
    // first frame. Nothing else touches the atlas until Ready().
    building_ = Beside([atlas] {
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
    });
}

void UiFonts::Ready() { building_.Join(); }

ImFont* UiFonts::ForPixelSize(float size) const {
    for (ImFont* f : fonts_)
        if (f->FontSize >= size) return f;
    return fonts_.back();
}

}  // namespace dustrun
