// The two keys of "config.ini" (section "general"). minIni reads the file and
// formats the changed one in a scratch copy; the copy, checked to hold every
// entry it should, replaces the file the way every data file is written.
#include "frontend/config_ini.h"
#include "core/data_file.h"
#include "frontend/frontend_state.h"
#include "frontend/menu_kit.h"
#include "frontend/path_text.h"
#include "frontend/whole_file.h"
#include <minIni.h>
#include <strings.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr char CONFIG_SECTION[] = "general";

const char* config_key(int what) { return what == CONFIG_THEME ? "theme" : "last_loaded"; }
const char* config_default(int what) { return what == CONFIG_THEME ? "default" : ""; }

struct IniEntry {
    std::string section, key, value;
    bool operator<(const IniEntry& o) const {
        if (section != o.section) return section < o.section;
        if (key != o.key) return key < o.key;
        return value < o.value;
    }
    bool operator==(const IniEntry& o) const { return section == o.section && key == o.key && value == o.value; }
};

int collect_entry(const char* section, const char* key, const char* value, void* entries) {
    static_cast<std::vector<IniEntry>*>(entries)->push_back({section, key, value});
    return 1;
}

std::vector<IniEntry> entries_of(const char* path) {
    std::vector<IniEntry> entries;
    ini_browse(collect_entry, &entries, path);
    std::sort(entries.begin(), entries.end());
    return entries;
}

// What the file must hold after the change: the same entries, with the key
// (which minIni matches in any letter case) set to the new text.
std::vector<IniEntry> expected_entries(std::vector<IniEntry> entries, const char* key, const char* text) {
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [key](const IniEntry& e) {
                                     return strcasecmp(e.section.c_str(), CONFIG_SECTION) == 0 &&
                                            strcasecmp(e.key.c_str(), key) == 0;
                                 }),
                  entries.end());
    entries.push_back({CONFIG_SECTION, key, text});
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Section and key as minIni writes them back may keep the file's letter case.
bool same_entries(std::vector<IniEntry> got, std::vector<IniEntry> want) {
    if (got.size() != want.size()) return false;
    auto fold = [](std::vector<IniEntry>& list) {
        for (IniEntry& e : list) {
            for (char& c : e.section) c = (char)std::tolower((unsigned char)c);
            for (char& c : e.key) c = (char)std::tolower((unsigned char)c);
        }
        std::sort(list.begin(), list.end());
    };
    fold(got);
    fold(want);
    return got == want;
}

// The file's bytes, empty when it is missing.
bool read_config_bytes(const char* path, std::string& out) {
    out.clear();
    uint8_t* data = nullptr;
    size_t size = 0;
    WholeFile r = read_whole_file(path, &data, &size);
    if (r == WholeFile::NO_MEMORY) return false;
    if (r == WholeFile::READ) out.assign(reinterpret_cast<char*>(data), size);
    std::free(data);
    return true;
}

// The scratch copy is always created new ("x"), never opened through
// whatever an earlier failure left under its name.
bool write_scratch(const char* path, const std::string& bytes) {
    std::FILE* f = std::fopen(path, "wbx");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

void remove_scratch(const char* scratch) {
    unlink(scratch);
    // minIni's own temporary file: the name with its last character turned into '~'.
    std::string minini_temporary = scratch;
    minini_temporary.back() = '~';
    unlink(minini_temporary.c_str());
}

bool replace_config(const char* path, const char* key, const char* text) {
    if (check_data_file(path) == DATA_FILE_NOT_REGULAR) return false;
    char scratch[FILE_PATH_SIZE];
    if (!format_path(scratch, sizeof scratch, "%s.new", path)) return false;
    std::string old_bytes;
    if (!read_config_bytes(path, old_bytes)) return false;
    const std::vector<IniEntry> want = expected_entries(entries_of(path), key, text);
    remove_scratch(scratch);
    bool ok = write_scratch(scratch, old_bytes) && ini_puts(CONFIG_SECTION, key, text, scratch) != 0 &&
              same_entries(entries_of(scratch), want);
    std::string new_bytes;
    ok = ok && read_config_bytes(scratch, new_bytes) &&
         write_data_file(path, reinterpret_cast<const uint8_t*>(new_bytes.data()), new_bytes.size());
    remove_scratch(scratch);
    return ok;
}

}  // namespace

bool config_file_path(char* out, int size) {
    return format_path(out, (size_t)size, "%s/%s", options_dir, "config.ini");
}

void config_get(int what, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    char path[FILE_PATH_SIZE];
    // minIni opens the file by name: a pipe in its place would never answer.
    if (!config_file_path(path, sizeof path) || check_data_file(path) == DATA_FILE_NOT_REGULAR) {
        copy_path(buffer, (size_t)size, config_default(what));
        return;
    }
    ini_gets(CONFIG_SECTION, config_key(what), config_default(what), buffer, size, path);
}

bool config_set_checked(int what, const char* text) {
    char path[FILE_PATH_SIZE];
    if (!text || !config_file_path(path, sizeof path)) return false;
    if (replace_config(path, config_key(what), text)) return true;
    std::printf("Failed to write %s; the previous file was kept\n", path);
    return false;
}

void config_set(int what, const char* text) { config_set_checked(what, text); }
