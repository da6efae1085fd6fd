// kestrel-run: run a ROM image headless for a number of frames and report
// the picture and sound checksums; exit 0 after a run, 1 when the image did
// not load, an output file failed or a state was refused or not saved, 2 on
// bad arguments.
#include "tools/runner.h"
#include <cstdio>

int main(int argc, char** argv) {
    RunnerOptions options;
    std::string error;
    if (!parse_runner_args(argc, argv, options, error)) {
        std::fprintf(stderr, "kestrel-run: %s\n%s", error.c_str(), runner_usage());
        return 2;
    }
    const RunResult r = run_headless(options);
    if (r.status == 1) return 1;
    if (r.status == 3) std::fprintf(stderr, "kestrel-run: an output file could not be written\n");
    const double fps = r.seconds > 0 ? r.frames / r.seconds : 0.0;
    std::printf("frames=%d drawn=%d picture_crc32=%08X sound_crc32=%08X seconds=%.3f fps=%.1f\n", r.frames,
                r.drawn, r.picture_crc32, r.sound_crc32, r.seconds, fps);
    return r.status == 3 || r.status == 4 ? 1 : 0;
}
