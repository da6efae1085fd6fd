// Reading a whole file into a new buffer.
#pragma once
#include <cstddef>
#include <cstdint>

enum class WholeFile { READ, NOT_OPENED, NO_MEMORY };

// On READ, *data is a malloc'd buffer of *size bytes (one zero byte past the
// end so that text can be scanned safely); the caller frees it.
WholeFile read_whole_file(const char* path, uint8_t** data, size_t* size);
