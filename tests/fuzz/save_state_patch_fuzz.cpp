// libFuzzer entry over the state loader's field checks: a state of a loaded
// cartridge (plain or with a DSP-1, by the first byte) is changed by the
// input: byte patches placed by section, a cut, and the file's length and CRC
// made right unless the first byte says not to, so that the changes reach the
// checks of every section. A refused state must leave the machine as it
// was; an accepted one must save again and load back.
#include <cstdint>
#include <cstdlib>
#include <vector>
#include <zlib.h>
#include "core/core_settings.h"
#include "core/rom_loader.h"
#include "core/save_state.h"
#include "tests/fuzz/fuzz_scratch.h"
#include "tests/support/cart_images.h"

namespace {

using Bytes = std::vector<uint8_t>;

int loaded_kind = -1;
Bytes base_state;

uint32_t get32(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void load_cartridge(int kind) {
    if (kind == loaded_kind) return;
    loaded_kind = -1;
    HeaderFields fields = cart_header(0x20000, false, 0x20, kind ? 0x03 : 0x02);
    fields.sram_size_code = 3;
    fields.rom_size_code = 0x07;
    write_file("cart.sfc", make_cart_image(fields));
    set_core_defaults();
    if (!load_rom_file(memory, "cart.sfc")) return;
    char message[SAVE_STATE_MESSAGE];
    if (build_machine_state(base_state, message, sizeof message)) loaded_kind = kind;
}

// Offsets of the sections' payloads and their sizes.
std::vector<std::pair<size_t, uint32_t>> sections_of(const Bytes& b) {
    std::vector<std::pair<size_t, uint32_t>> out;
    size_t pos = 44;
    while (pos + 8 <= b.size()) {
        const uint32_t size = get32(b, pos + 4);
        out.emplace_back(pos + 8, size);
        pos += 8 + size;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_fuzz_scratch("save_state_patch");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    load_cartridge(data[0] & 1);
    if (loaded_kind < 0) return 0;
    Bytes file = base_state;
    const auto sections = sections_of(file);
    size_t i = 1;
    // Patches: section number, two offset bytes, value; header bytes as section 0xFF.
    for (; i + 3 < size; i += 4) {
        const uint32_t offset = data[i + 1] | data[i + 2] << 8;
        if (data[i] == 0xFF) {
            file[offset % 44] = data[i + 3];
        } else {
            const auto& s = sections[data[i] % sections.size()];
            if (s.second) file[s.first + offset % s.second] = data[i + 3];
        }
    }
    if (data[0] & 2) file.resize(file.size() * (i < size ? data[i] : 255) / 256);
    if (!(data[0] & 4) && file.size() >= 44) {
        put32(file, 16, static_cast<uint32_t>(file.size()));
        put32(file, 20, 0);
        put32(file, 20, static_cast<uint32_t>(crc32(0, file.data(), static_cast<uInt>(file.size()))));
    }
    char message[SAVE_STATE_MESSAGE];
    Bytes before;
    if (!build_machine_state(before, message, sizeof message)) std::abort();
    if (!apply_machine_state(file.data(), file.size(), message, sizeof message)) {
        Bytes after;
        if (!build_machine_state(after, message, sizeof message) || after != before) std::abort();
        return 0;
    }
    Bytes again;
    if (!build_machine_state(again, message, sizeof message)) std::abort();
    if (!apply_machine_state(again.data(), again.size(), message, sizeof message)) std::abort();
    // Back to the base state for the next input.
    apply_machine_state(base_state.data(), base_state.size(), message, sizeof message);
    return 0;
}
