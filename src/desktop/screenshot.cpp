/*
 * Copies the window's back buffer into a temporary single-sample buffer, reads it into memory,
 * turns the rows over and writes them as a PNG. It has to run with the GL context current and
 * before the buffers are swapped.
 */
#include "desktop/screenshot.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace dustrun {

bool SaveFramebufferPng(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "empty framebuffer";
        return false;
    }
    // Widened before multiplying, so the byte count is not computed in int.
    auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<unsigned char> pixels(w * h * 3);
    // The window may be multisampled; a blit into a plain buffer resolves it, where reading
    // the window directly may give a single sample.
    GLuint buffer = 0, color = 0;
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &buffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, buffer);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Both rectangles are the same size, which GL requires when the source is multisampled.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, buffer);
    // Rows are packed without padding: a 101-pixel row takes 303 bytes, which GL's default
    // alignment of 4 would pad to 304 and so overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // The window is bound again before the temporary buffers are deleted.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &buffer);
    glDeleteRenderbuffers(1, &color);
    // GL rows run bottom-up, PNG rows top-down.
    std::vector<unsigned char> flipped(pixels.size());
    // With three rows, output row 0 comes from row 2, row 1 from row 1 and row 2 from row 0.
    for (std::size_t row = 0; row < h; ++row)
        std::copy_n(&pixels[(h - 1 - row) * w * 3], w * 3, &flipped[row * w * 3]);
    if (!stbi_write_png(path.c_str(), width, height, 3, flipped.data(), width * 3)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace dustrun
