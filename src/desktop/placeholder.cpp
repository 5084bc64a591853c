// Desktop backends (SDL2, OpenGL, ImGui, OpenAL) live in this folder.
