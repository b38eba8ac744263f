// The one implementation of stb_image in the programs that do not link the engine.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
