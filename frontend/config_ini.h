// "config.ini" in the options folder: the last loaded image and the theme name.
#pragma once

// Builds "<options folder>/config.ini"; false when it does not fit.
bool config_file_path(char* out, int size);
// config_set with its result: false (and a message; the old file kept whole)
// when the file could not be written or is not a regular file.
bool config_set_checked(int what, const char* text);
