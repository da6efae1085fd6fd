// The runner's output files: the picture as PNG, the sound as WAV, raw dumps.
#include "tools/runner.h"
#include <cstdio>
#include <lodepng.h>

bool write_picture_png(const std::string& path, const std::vector<uint16_t>& picture, int lines) {
    if (lines <= 0) lines = 224;
    std::vector<unsigned char> rgb(static_cast<size_t>(256 * lines * 3), 0);
    for (size_t i = 0; i < picture.size() && i < static_cast<size_t>(256 * lines); ++i) {
        const uint16_t p = picture[i];
        const unsigned r = (p >> 11) & 31, g = (p >> 6) & 31, b = p & 31;
        rgb[i * 3 + 0] = static_cast<unsigned char>((r << 3) | (r >> 2));
        rgb[i * 3 + 1] = static_cast<unsigned char>((g << 3) | (g >> 2));
        rgb[i * 3 + 2] = static_cast<unsigned char>((b << 3) | (b >> 2));
    }
    return lodepng::encode(path, rgb, 256, static_cast<unsigned>(lines), LCT_RGB, 8) == 0;
}

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

bool write_wav(const std::string& path, const std::vector<int16_t>& pcm, uint32_t rate, int channels) {
    const uint32_t data_bytes = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + data_bytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put32(out, 36 + data_bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<uint16_t>(channels));
    put32(out, rate);
    put32(out, rate * static_cast<uint32_t>(channels) * 2);
    put16(out, static_cast<uint16_t>(channels * 2));
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, data_bytes);
    for (int16_t s : pcm) put16(out, static_cast<uint16_t>(s));
    return write_bytes(path, out);
}

bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
