// The desktop links Debian's stb library; the browser build compiles the parts it uses here.
#define STB_PERLIN_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_perlin.h>
#include <stb/stb_image_write.h>
