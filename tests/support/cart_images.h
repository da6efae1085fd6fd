// Small generated cartridge images and a scratch folder for the loader,
// IPS and battery-RAM tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct HeaderFields {
    uint32_t size = 0x80000;
    bool hirom = false;
    std::string title = "KESTREL TEST CART";
    uint8_t map_mode = 0x20;
    uint8_t cartridge_type = 0x02;
    uint8_t rom_size_code = 0x09;
    uint8_t sram_size_code = 0x01;
    uint8_t region = 1;
    std::string game_code = "KTST";
    std::string maker_code = "01";
    bool valid_checksum = true;
};

using Bytes = std::vector<uint8_t>;

// The fields that most cases vary; the rest keep their defaults.
HeaderFields cart_header(uint32_t size, bool hirom, uint8_t map_mode, uint8_t cartridge_type,
                     const std::string& title = "KESTREL TEST CART");

// An image whose bytes are a position pattern, with a header at 0x7FB0 or
// 0xFFB0 (the other position cleared) and a matching checksum when asked.
Bytes make_cart_image(const HeaderFields& fields);
// Writes the header fields into image at base (0x7FB0 or 0xFFB0).
void write_header(Bytes& image, uint32_t base, const HeaderFields& fields);
// The checksum as the header counts it (mirroring for sizes that are not a power of two).
uint32_t reference_checksum(const Bytes& image);
void set_valid_checksum(Bytes& image, uint32_t base);

void write_file(const std::string& path, const Bytes& bytes);
Bytes read_file(const std::string& path);
bool file_exists(const std::string& path);

// A zip archive with the given members, written through minizip.
struct ZipMember {
    std::string name;
    Bytes bytes;
};
void write_zip(const std::string& path, const std::vector<ZipMember>& members);

// Makes and enters a fresh folder; leaves and removes it on destruction.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// Memory set up once per process and core settings at their start-up values.
void prepare_core_for_cartridge_tests();
