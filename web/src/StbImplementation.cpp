// Natively the renderer links the implementations from Debian's libstb; the web build compiles them.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
