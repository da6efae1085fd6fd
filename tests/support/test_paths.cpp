// Paths of the test ROMs and of the public test-ROM folder.
#include "tests/support/test_paths.h"
#include <sys/stat.h>

// Builds test ROM paths from folders fixed at compile time, and checks for the public folder so
// that tests can skip with a reason.
std::string test_rom_path(const std::string& name) { return std::string(TEST_ROM_DIR) + "/" + name; }

std::string public_testroms_dir() { return TESTROMS_DIR; }

bool public_testroms_present() {
    struct stat st;
    // A symbolic link to a folder counts, but a plain file of that name does not.
    return stat(TESTROMS_DIR, &st) == 0 && S_ISDIR(st.st_mode);
}

std::string public_testroms_missing() {
    if (public_testroms_present()) return "";
    return std::string("the public test ROMs are not there: no folder ") + TESTROMS_DIR +
           " (they are looked for in ../shared/testroms beside the checkout; configure with "
           "-DKESTREL_TESTROMS_DIR=FOLDER to name another)";
}
