// Opening and writing the program's data files (ROM images, patches, battery
// RAM, option files, themes): opened never blocking and only when regular;
// written whole beside the old file and renamed into place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

enum DataFileStatus : int {
    DATA_FILE_OPENED = 0,
    DATA_FILE_MISSING = 1,      // cannot be opened (absent, no permission)
    DATA_FILE_NOT_REGULAR = 2,  // a folder, named pipe, device or socket: refused
};

// Opens the file for reading ("rb"). A named pipe, device or other
// non-regular file is refused with a message on standard output, without
// waiting for a writer; null unless the status is DATA_FILE_OPENED.
std::FILE* open_data_file(const char* path, DataFileStatus* status = nullptr);
// The same check for a file that a library opens by name (minizip, minIni):
// DATA_FILE_OPENED when it is a regular file that can be read.
DataFileStatus check_data_file(const char* path);

// Writes length bytes as the file's new contents: into "<file>.tmp" beside it,
// every write, the flush to storage and the close checked, then renamed over
// it; a failure removes the temporary file and leaves the old one as it was.
// A symbolic link is written through: its target is the file replaced.
bool write_data_file(const char* path, const uint8_t* data, size_t length);
// The file a path names after following symbolic links (at most 16), the
// path itself when it is no link; false when the result does not fit.
bool resolve_data_file_path(const char* path, char* out, size_t size);
