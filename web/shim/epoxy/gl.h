// The browser build draws through WebGL2, which is OpenGL ES 3.0: the desktop's GL loader is
// not there, and these stand in for the two questions the renderer asks of it.
#pragma once
#include <GLES3/gl3.h>
// The extension names need the core types above, so they come second.
#include <GLES2/gl2ext.h>
#include <string.h>

// ES 3.0 has what the renderer needs of desktop GL 3.3; the version check reads it as such.
static inline int epoxy_gl_version(void) { return 33; }
static inline int epoxy_is_desktop_gl(void) { return 0; }

static inline bool epoxy_has_gl_extension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* e = (const char*)glGetStringi(GL_EXTENSIONS, (GLuint)i);
        if (!e) continue;
        // WebGL names extensions without the GL_ prefix the desktop uses.
        if (strcmp(e, name) == 0 || (strncmp(name, "GL_", 3) == 0 && strcmp(e, name + 3) == 0))
            return true;
    }
    return false;
}
