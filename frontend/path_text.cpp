// Bounded path building shared by every part of the front-end that names files.
#include "frontend/path_text.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>

bool format_path(char* out, size_t size, const char* format, ...) {
    if (!out || size == 0) return false;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(out, size, format, args);
    va_end(args);
    if (n < 0 || static_cast<size_t>(n) >= size) {
        std::printf("Path too long: %.60s...\n", out);
        out[0] = 0;
        return false;
    }
    return true;
}

bool copy_path(char* out, size_t size, const char* text) { return format_path(out, size, "%s", text); }
