// Bounded building of paths: a path that would not fit its buffer is refused
// with a message instead of being cut or overflowing.
#pragma once
#include <cstddef>

// Formats into out; on overflow prints "Path too long: ..." and leaves out
// empty. Returns true when the whole text fitted.
bool format_path(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Copies text into out, refusing it (out empty) when it does not fit.
bool copy_path(char* out, size_t size, const char* text);
