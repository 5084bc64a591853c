/*
 * Sets up ImGui with its window and drawing backends, then feeds it events and brackets each
 * frame; three flags record how far Init got, so teardown undoes just that much.
 */
#include "desktop/imgui_layer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

namespace dustrun {

// The backends go first, in reverse order of Init, because their shutdown still needs the ImGui
// context.
ImGuiLayer::~ImGuiLayer() {
    if (gl_) ImGui_ImplOpenGL3_Shutdown();
    if (sdl_) ImGui_ImplSDL2_Shutdown();
    if (context_) ImGui::DestroyContext();
}

bool ImGuiLayer::Init(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    context_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to wherever the game was started
    io.LogFilename = nullptr;
    sdl_ = ImGui_ImplSDL2_InitForOpenGL(window, glContext);
#ifdef __EMSCRIPTEN__
    // WebGL 2 takes GLSL ES 3.00, not desktop GLSL.
    gl_ = sdl_ && ImGui_ImplOpenGL3_Init("#version 300 es");
#else
    gl_ = sdl_ && ImGui_ImplOpenGL3_Init("#version 330 core");
#endif
    return gl_;
}

void ImGuiLayer::ProcessEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

void ImGuiLayer::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace dustrun
