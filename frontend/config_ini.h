// "config.ini" in the options folder: the last loaded image and the theme name.
#pragma once

// Builds "<options folder>/config.ini"; false when it does not fit.
bool config_file_path(char* out, int size);
