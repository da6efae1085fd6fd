// load_rom_zip: picks the member ending in ".1" or else the largest one that
// fits, reads it and the series members after it, never past the buffer.
#include "core/rom_zip.h"
#include "core/data_file.h"
#include "core/frontend_hooks.h"
#include "core/rom_pieces.h"
#include <cstring>
#include <unzip.h>

namespace {

// Loads an image out of a zip archive straight into map.rom. One member is chosen by walking the
// list, then a loop reads it, strips its copier header, steps the chosen name to the next piece
// and looks that up. The first name that cannot be stepped or opened ends the series as a success,
// whereas a failed read makes the whole load fail. From a successful unzOpen on, every return goes
// through close_with.
constexpr unsigned MEMBER_NAME_SIZE = 128;

struct ZipReader {
    unzFile archive;
    char chosen[MEMBER_NAME_SIZE + 1];
};

int close_with(ZipReader& zip, int result) {
    unzClose(zip.archive);
    return result;
}

// Walks the archive; false on an error other than the end of the list.
bool choose_member(ZipReader& zip) {
    zip.chosen[0] = 0;
    uLong best_size = 0;
    bool have_best = false;
    int status = unzGoToFirstFile(zip.archive);
    while (status == UNZ_OK) {
        unz_file_info info;
        char name[MEMBER_NAME_SIZE + 1];
        if (unzGetCurrentFileInfo(zip.archive, &info, name, MEMBER_NAME_SIZE, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        // minizip writes no terminator when the name fills the buffer, so the spare last byte
        // supplies it.
        name[MEMBER_NAME_SIZE] = 0;
        // Members above the limit are no candidates, so the first piece always fits whole; later
        // pieces may still be cut.
        if (info.uncompressed_size <= ROM_READ_LIMIT) {
            size_t length = std::strlen(name);
            if (length >= 2 && std::strcmp(name + length - 2, ".1") == 0) {
                std::memcpy(zip.chosen, name, sizeof zip.chosen);
                best_size = info.uncompressed_size;
                return true;
            }
            // Strictly larger, so among equal sizes the earlier member stays chosen.
            if (!have_best || info.uncompressed_size > best_size) {
                std::memcpy(zip.chosen, name, sizeof zip.chosen);
                best_size = info.uncompressed_size;
                have_best = true;
            }
        }
        status = unzGoToNextFile(zip.archive);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) return false;
    // If even the largest candidate is empty, the name is cleared, which the caller reports as no
    // image found.
    if (have_best && best_size == 0) zip.chosen[0] = 0;
    return true;
}

bool open_member(ZipReader& zip, const char* name, uLong* size) {
    unz_file_info info;
    // The 1 asks for a case-sensitive match.
    if (unzLocateFile(zip.archive, name, 1) != UNZ_OK) return false;
    if (unzGetCurrentFileInfo(zip.archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    if (unzOpenCurrentFile(zip.archive) != UNZ_OK) return false;
    *size = info.uncompressed_size;
    return true;
}

}  // namespace

int load_rom_zip(MemoryMap& map, const char* path, int32_t* total, uint32_t* header_count, bool* oversized) {
    *total = 0;
    *header_count = 0;
    ZipReader zip;
    // minizip opens the archive itself: refuse a pipe or device beforehand.
    if (check_data_file(path) == DATA_FILE_NOT_REGULAR) {
        port_message(3, 4, "ROM image is not a regular file.");
        return 0;
    }
    zip.archive = unzOpen(path);
    if (!zip.archive) {
        port_message(3, 4, "Could not open the zip archive.");
        return 0;
    }
    if (!choose_member(zip)) {
        port_message(3, 4, "Could not read the zip archive.");
        return close_with(zip, 0);
    }
    if (!zip.chosen[0]) {
        port_message(3, 4, "No ROM image found in the zip archive.");
        return close_with(zip, 0);
    }
    uLong size;
    if (!open_member(zip, zip.chosen, &size)) {
        port_message(3, 4, "Could not read the zip archive.");
        return close_with(zip, 0);
    }
    uint32_t used = 0;
    for (;;) {
        // Never 0 here: the loop returns below once the buffer is full.
        uint32_t room = ROM_READ_LIMIT - used;
        uint32_t wanted = size > room ? room : static_cast<uint32_t>(size);
        if (size > room) *oversized = true;
        int read = wanted ? unzReadCurrentFile(zip.archive, map.rom + used, wanted) : 0;
        // Closed before the result is judged, because minizip reports a CRC mismatch on closing.
        // An empty member reads 0 bytes and counts as a failure.
        int closed = unzCloseCurrentFile(zip.archive);
        if (read <= 0 || static_cast<uint32_t>(read) != wanted || closed == UNZ_CRCERROR) {
            port_message(3, 4, "Could not read the zip archive.");
            return close_with(zip, 0);
        }
        // After a piece of 0x400200 bytes used is 0x400000 and room 0x200200; a second such piece
        // is cut to 0x200200, loses its header too and ends at 0x600000.
        used += static_cast<uint32_t>(drop_copier_header(map.rom + used, wanted, header_count));
        *total = static_cast<int32_t>(used);
        if (used > ROM_READ_LIMIT - 1 || *oversized) return close_with(zip, 1);
        if (!next_zip_member(zip.chosen)) return close_with(zip, 1);
        if (!open_member(zip, zip.chosen, &size)) return close_with(zip, 1);
    }
}
