#pragma once
// An ImGui context on the SDL2 and OpenGL3 backends, for the length of a desktop run.
struct SDL_Window;
typedef union SDL_Event SDL_Event;

namespace dustrun {

class ImGuiLayer {
  public:
    ImGuiLayer() = default;
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Creates the context; fonts may be added between Init and the first BeginFrame.
    bool Init(SDL_Window* window, void* glContext);
    void ProcessEvent(const SDL_Event& event);
    void BeginFrame();
    // Draws this frame's ImGui output into the bound framebuffer.
    void EndFrame();

  private:
    bool context_ = false;
    bool sdl_ = false;
    bool gl_ = false;
};

}  // namespace dustrun
