// The headless run shared by kestrel-run and the tests: load a ROM image the
// way the program does, run it for a number of frames, and collect the
// picture, the sound, work RAM and battery RAM.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct RunnerOptions {
    std::string rom_path;
    int frames = 60;
    bool draw = true;
    std::string png_path;
    std::string wav_path;
    uint32_t rate = 22050;
    bool mono = false;
    bool sound = true;
    std::vector<std::pair<int, uint32_t>> keys;   // from frame F (0-based) on, key mask M
    std::vector<std::pair<int, int>> option_bytes;  // option record offset, value
    std::string dump_ram_path;
    std::string dump_sram_path;
    std::string save_state_path;  // written after save_state_frame frames
    int save_state_frame = -1;
    std::string load_state_path;  // applied before the first frame
    bool keep_pcm = false;  // also keep every sample in RunResult::pcm (tests)
    void (*frame_hook)(int frame) = nullptr;  // called before each frame (watchdogs)
};

struct RunResult {
    int status = 0;  // 0 run, 1 load failed, 3 output file failed, 4 state refused or not saved
    int frames = 0;
    int drawn = 0;
    int picture_lines = 0;                // 224 or 239; 0 when no frame was drawn
    std::vector<uint16_t> picture;        // 256 x picture_lines RGB565 pixels of the last drawn frame
    std::vector<int16_t> pcm;             // every mixed sample, only with keep_pcm
    uint64_t sound_samples = 0;           // samples mixed in the run
    std::vector<uint8_t> ram;             // 128 KB of work RAM after the run
    std::vector<uint8_t> sram;            // battery RAM after the run (its size from the header)
    uint32_t picture_crc32 = 0;
    uint32_t sound_crc32 = 0;  // from the first frame, or from the state saved
    std::string state_message;  // the last save or load of a state
    double seconds = 0;
};

// Parse kestrel-run's arguments; on failure returns false with a message.
bool parse_runner_args(int argc, char** argv, RunnerOptions& options, std::string& error);
const char* runner_usage();

// Start-up of the emulation core, once per process.
void runner_init();
RunResult run_headless(const RunnerOptions& options);

// Output files.
bool write_picture_png(const std::string& path, const std::vector<uint16_t>& picture, int lines);
bool write_wav(const std::string& path, const std::vector<int16_t>& pcm, uint32_t rate, int channels);
bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A WAV file written while the run goes on; the header's sizes are filled in
// when it is closed.
struct WavStream {
    FILE* file = nullptr;
    uint64_t data_bytes = 0;
    uint32_t rate = 0;
    int channels = 0;
    bool failed = false;
};
bool wav_open(WavStream& wav, const std::string& path, uint32_t rate, int channels);
bool wav_append(WavStream& wav, const uint8_t* bytes, size_t count);
bool wav_close(WavStream& wav);
