// Reading a whole file into a new buffer, with its size beside it.
#include "frontend/whole_file.h"
#include "core/data_file.h"
#include <cstdio>
#include <cstdlib>

// Measures the file by seeking to its end, then reads it in one go; the outputs are cleared first,
// so every failure leaves them null and 0.
WholeFile read_whole_file(const char* path, uint8_t** data, size_t* size) {
    *data = nullptr;
    *size = 0;
    FILE* f = open_data_file(path);
    if (!f) return WholeFile::NOT_OPENED;
    long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
    if (length < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return WholeFile::NOT_OPENED;
    }
    // The extra byte holds the closing zero and keeps an empty file from requesting 0 bytes, for
    // which malloc may return null.
    uint8_t* buffer = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length) + 1));
    if (!buffer) {
        std::fclose(f);
        return WholeFile::NO_MEMORY;
    }
    size_t got = std::fread(buffer, 1, static_cast<size_t>(length), f);
    std::fclose(f);
    buffer[got] = 0;
    *data = buffer;
    *size = got;
    return WholeFile::READ;
}
