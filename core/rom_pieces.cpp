// Split-series naming and copier-header removal shared by plain and zipped images.
#include "core/rom_pieces.h"
#include <cstring>

// Steps the names of split images in place, so that a loader can ask for one piece after another,
// and strips the copier header from a piece already in memory. A one-digit extension is tried
// first, then the series letter; when neither fits, the name stays as it was.
static bool is_digit(char c) { return c >= '0' && c <= '9'; }
static bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_series_name(const char* name) {
    size_t length = std::strlen(name);
    if (length != 7 && length != 8) return false;
    if (name[0] != 's' || name[1] != 'f') return false;
    for (int i = 2; i < 6; ++i)
        if (!is_digit(name[i])) return false;
    return is_letter(name[length - 1]);
}

bool next_plain_piece(char* name, char* extension) {
    if (extension[0] >= '0' && extension[0] <= '8' && extension[1] == 0) {
        ++extension[0];
        return true;
    }
    if (!is_series_name(name)) return false;
    ++name[std::strlen(name) - 1];
    return true;
}

bool next_zip_member(char* member) {
    char* dot = std::strrchr(member, '.');
    if (dot && dot[1] >= '0' && dot[1] <= '8' && dot[2] == 0) {
        ++dot[1];
        return true;
    }
    if (!is_series_name(member)) return false;
    ++member[std::strlen(member) - 1];
    return true;
}

size_t drop_copier_header(uint8_t* piece, size_t n, uint32_t* header_count) {
    // For example 524800 mod 8192 is 512, so 524288 bytes remain. Source and target overlap, hence
    // memmove.
    if (n % 8192 != COPIER_HEADER_SIZE) return n;
    std::memmove(piece, piece + COPIER_HEADER_SIZE, n - COPIER_HEADER_SIZE);
    ++*header_count;
    return n - COPIER_HEADER_SIZE;
}
