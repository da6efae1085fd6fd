// Generated cartridge images, files, zip archives and scratch folders.
#include "tests/support/cart_images.h"
#include "core/bus.h"
#include "core/core_settings.h"
#include "core/memory_map.h"
#include "tools/headless_platform.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

// Builds cartridge images in memory and puts them on disk as plain files or zip archives.
// make_cart_image() fills a pattern, lets write_header() lay the fields over it and then has
// set_valid_checksum() sum the finished image, so the checksum has to come last. ScratchFolder
// changes the working directory of the whole process, so relative paths resolve inside the
// temporary folder while it exists.
HeaderFields cart_header(uint32_t size, bool hirom, uint8_t map_mode, uint8_t cartridge_type, const std::string& title) {
    HeaderFields fields;
    fields.size = size;
    fields.hirom = hirom;
    fields.map_mode = map_mode;
    fields.cartridge_type = cartridge_type;
    fields.title = title;
    return fields;
}

// base + 0x50 must lie within the image. Offsets count from base, so with base 0x7FB0 the title is
// at 0x7FC0 and the reset vector at 0x7FFC. Short codes are padded with 0, a short title with
// spaces, and longer text is cut.
void write_header(Bytes& image, uint32_t base, const HeaderFields& fields) {
    uint8_t* h = image.data() + base;
    std::memset(h, 0, 0x50);
    for (int i = 0; i < 2; ++i) h[i] = i < static_cast<int>(fields.maker_code.size()) ? fields.maker_code[i] : 0;
    for (int i = 0; i < 4; ++i) h[2 + i] = i < static_cast<int>(fields.game_code.size()) ? fields.game_code[i] : 0;
    for (int i = 0; i < 21; ++i)
        h[0x10 + i] = i < static_cast<int>(fields.title.size()) ? static_cast<uint8_t>(fields.title[i]) : ' ';
    h[0x25] = fields.map_mode;
    h[0x26] = fields.cartridge_type;
    h[0x27] = fields.rom_size_code;
    h[0x28] = fields.sram_size_code;
    h[0x29] = fields.region;
    h[0x2A] = 0x33;
    h[0x2C] = 0xFF;
    h[0x2D] = 0xFF;
    h[0x4C] = 0x00;  // reset vector $8000
    h[0x4D] = 0x80;
}

// The image must not be empty, since p starts at 1. p becomes the largest power of two that fits,
// and the rest is counted as often as it goes into p: for 0x60000 bytes p is 0x40000, the rest
// 0x20000, and s2 counts twice.
uint32_t reference_checksum(const Bytes& image) {
    uint32_t size = static_cast<uint32_t>(image.size());
    uint32_t p = 1;
    while (p * 2 <= size) p *= 2;
    uint32_t s1 = 0, s2 = 0;
    for (uint32_t i = 0; i < p; ++i) s1 += image[i];
    uint32_t rest = size - p;
    if (rest == 0) return s1 & 0xFFFF;
    for (uint32_t i = p; i < size; ++i) s2 += image[i];
    return (s1 + s2 * (p / rest)) & 0xFFFF;
}

void set_valid_checksum(Bytes& image, uint32_t base) {
    // Complement and checksum always add two 0xFF bytes to the sum.
    image[base + 0x2C] = 0xFF;
    image[base + 0x2D] = 0xFF;
    image[base + 0x2E] = 0;
    image[base + 0x2F] = 0;
    uint32_t sum = reference_checksum(image);
    // Low byte first: a sum of 0x1234 is stored as CB ED 34 12.
    image[base + 0x2C] = static_cast<uint8_t>(~sum);
    image[base + 0x2D] = static_cast<uint8_t>(~sum >> 8);
    image[base + 0x2E] = static_cast<uint8_t>(sum);
    image[base + 0x2F] = static_cast<uint8_t>(sum >> 8);
}

Bytes make_cart_image(const HeaderFields& fields) {
    Bytes image(fields.size);
    // Each 32 KB bank shifts the pattern by 13, so that equal offsets in neighbouring banks
    // differ: 0x0001 holds 1 and 0x8001 holds 13 + 1 = 14.
    for (uint32_t i = 0; i < fields.size; ++i) image[i] = static_cast<uint8_t>((i >> 15) * 13 + (i & 0xFF));
    uint32_t base = fields.hirom ? 0xFFB0 : 0x7FB0;
    uint32_t other = fields.hirom ? 0x7FB0 : 0xFFB0;
    // Pattern bytes left at the other position could pass for a header.
    if (other + 0x50 <= fields.size) std::memset(image.data() + other, 0, 0x50);
    if (base + 0x50 <= fields.size) {
        write_header(image, base, fields);
        if (fields.valid_checksum) set_valid_checksum(image, base);
    }
    return image;
}

void write_file(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A missing file gives the same result as an empty one; file_exists() tells them apart.
Bytes read_file(const std::string& path) {
    Bytes bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

bool file_exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

void write_zip(const std::string& path, const std::vector<ZipMember>& members) {
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) throw std::runtime_error("cannot create " + path);
    for (const ZipMember& m : members) {
        zip_fileinfo info;
        std::memset(&info, 0, sizeof info);
        zipOpenNewFileInZip(zip, m.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1);
        if (!m.bytes.empty()) zipWriteInFileInZip(zip, m.bytes.data(), static_cast<unsigned>(m.bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

static int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

ScratchFolder::ScratchFolder() {
    char cwd[4096];
    previous_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
    // mkdtemp() replaces the X characters in place, so this must be a writable array.
    char pattern[] = "/tmp/kestrel_cart_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) throw std::runtime_error("mkdtemp failed");
    path_ = made;
    if (chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
}

ScratchFolder::~ScratchFolder() {
    // The folder is left before it is deleted; if that fails, nothing is removed.
    if (chdir(previous_.c_str()) != 0) return;
    // Deleting entries needs write permission on the folder, which a test may have taken away.
    chmod(path_.c_str(), 0755);
    // FTW_DEPTH visits contents before their folder, since remove() deletes only empty folders;
    // FTW_PHYS leaves symbolic links unfollowed, so their targets stay untouched.
    nftw(path_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// An S-DD1 image without its graphics packs waits for a key press: press
// and release a key on alternate polls so that such waits end.
static void press_keys_on_alternate_polls() { headless.key_mask = (headless.menu_polls & 1) ? 0x200000 : 0; }

void prepare_core_for_cartridge_tests() {
    if (!memory.initialised) init_memory(memory);
    set_core_defaults();
    headless.menu_poll_hook = press_keys_on_alternate_polls;
}
