// The runner's output files: the picture as PNG, the sound as WAV, raw dumps.
#include "tools/runner.h"
#include <cstdio>
#include <lodepng.h>
#include <vector>

// Writes the results of a run to disk, each function returning false when a step fails. The two
// ways to a WAV file share one header builder: write_wav knows the size beforehand, while the
// stream starts with a header for zero bytes and replaces it at the end. A stream needs wav_open,
// then wav_append for each block, then wav_close.
bool write_picture_png(const std::string& path, const std::vector<uint16_t>& picture, int lines) {
    // With no frame drawn the line count is 0, and the file becomes a black picture of 224 lines.
    if (lines <= 0) lines = 224;
    std::vector<unsigned char> rgb(static_cast<size_t>(256 * lines * 3), 0);
    for (size_t i = 0; i < picture.size() && i < static_cast<size_t>(256 * lines); ++i) {
        const uint16_t p = picture[i];
        // Green has six bits in RGB565; the shift by 6 drops its lowest, so all three channels
        // have five.
        const unsigned r = (p >> 11) & 31, g = (p >> 6) & 31, b = p & 31;
        // Repeating the top bits at the bottom spreads 0-31 over 0-255: 31 gives 248 | 7 = 255,
        // where the shift alone would stop at 248.
        rgb[i * 3 + 0] = static_cast<unsigned char>((r << 3) | (r >> 2));
        rgb[i * 3 + 1] = static_cast<unsigned char>((g << 3) | (g >> 2));
        rgb[i * 3 + 2] = static_cast<unsigned char>((b << 3) | (b >> 2));
    }
    return lodepng::encode(path, rgb, 256, static_cast<unsigned>(lines), LCT_RGB, 8) == 0;
}

namespace {

// Low byte first whatever the host's byte order, as WAV requires.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// The 44-byte header of a 16-bit PCM WAV file with data_bytes of samples;
// sizes past 4 GB are capped (the run then has more than the file can say).
std::vector<uint8_t> wav_header(uint64_t data_bytes, uint32_t rate, int channels) {
    // The RIFF size field holds 36 + size, so the cap leaves room for 36 and the sum cannot wrap.
    const uint32_t size = data_bytes > 0xFFFFFFFFull - 36 ? 0xFFFFFFFFu - 36 : static_cast<uint32_t>(data_bytes);
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put32(out, 36 + size);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<uint16_t>(channels));
    put32(out, rate);
    put32(out, rate * static_cast<uint32_t>(channels) * 2);
    put16(out, static_cast<uint16_t>(channels * 2));
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, size);
    return out;
}

}  // namespace

bool write_wav(const std::string& path, const std::vector<int16_t>& pcm, uint32_t rate, int channels) {
    std::vector<uint8_t> out = wav_header(pcm.size() * 2, rate, channels);
    for (int16_t s : pcm) put16(out, static_cast<uint16_t>(s));
    return write_bytes(path, out);
}

bool wav_open(WavStream& wav, const std::string& path, uint32_t rate, int channels) {
    wav.data_bytes = 0;
    wav.rate = rate;
    wav.channels = channels;
    wav.file = std::fopen(path.c_str(), "wb");
    if (!wav.file) return false;
    const std::vector<uint8_t> header = wav_header(0, rate, channels);
    // After a short write the file stays open, and wav_close still has to be called to release it.
    wav.failed = std::fwrite(header.data(), 1, header.size(), wav.file) != header.size();
    return !wav.failed;
}

bool wav_append(WavStream& wav, const uint8_t* bytes, size_t count) {
    if (!wav.file || wav.failed) return false;
    wav.failed = std::fwrite(bytes, 1, count, wav.file) != count;
    wav.data_bytes += count;
    return !wav.failed;
}

bool wav_close(WavStream& wav) {
    if (!wav.file) return false;
    const std::vector<uint8_t> header = wav_header(wav.data_bytes, wav.rate, wav.channels);
    // The new header has the same length as the first, so it replaces it without touching the
    // samples.
    bool ok = !wav.failed && std::fseek(wav.file, 0, SEEK_SET) == 0 &&
              std::fwrite(header.data(), 1, header.size(), wav.file) == header.size();
    // fclose stands first so that it runs even after a failure; it also flushes buffered data, so
    // its result counts.
    ok = std::fclose(wav.file) == 0 && ok;
    wav.file = nullptr;
    return ok;
}

bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
