// kestrel-run's command line.
#include "tools/runner.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Turns the argument list into a RunnerOptions in one pass from left to right. Numbers go through
// parse_long, which takes a text only as a whole and only within the given range, and writes out
// only on success. Fields are set as their options are met, so a failed parse leaves the earlier
// ones changed. When an option with a single value is repeated the last one holds, while --keys
// and --option add to their lists.
bool parse_long(const char* text, long min, long max, long& out, int base = 0) {
    // An empty text has to be refused here: strtol would return 0 with end at the terminator, and
    // the test below would let it pass. So "5:" is a bad key item and not mask 0.
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, base);
    // strtol stops at the first character it cannot use, so a non-zero *end refuses "12x". errno,
    // cleared above, reports a number too large for a long.
    if (errno || *end || v < min || v > max) return false;
    out = v;
    return true;
}

// Splits the text at commas and each item at its first colon: "0:0x10,30:0" appends (0, 16) and
// (30, 0). Pairs keep the order given, since run_headless sorts its own copy by frame. Pairs read
// before a bad item stay in the list.
bool parse_keys(const char* text, RunnerOptions& o) {
    std::string s(text);
    size_t start = 0;
    // The test is <= so that a trailing comma is refused: it leaves start equal to the size, and
    // the empty item there has no colon. After a proper last item start is size + 1 and the loop
    // ends.
    while (start <= s.size()) {
        size_t comma = s.find(',', start);
        if (comma == std::string::npos) comma = s.size();
        const std::string item = s.substr(start, comma - start);
        const size_t colon = item.find(':');
        if (colon == std::string::npos) return false;
        long frame, mask;
        // Frames are decimal, so "010" is frame 10; the mask below takes its base from its prefix.
        if (!parse_long(item.substr(0, colon).c_str(), 0, 0x7FFFFFFF, frame, 10)) return false;
        if (!parse_long(item.substr(colon + 1).c_str(), 0, 0xFFFFFF, mask, 0)) return false;
        o.keys.emplace_back(static_cast<int>(frame), static_cast<uint32_t>(mask));
        start = comma + 1;
    }
    return true;
}

// Both numbers may be decimal, 0x hexadecimal or octal with a leading 0: "0x0A=1" appends (10, 1).
// The offset limit of 63 agrees with the & 63 in run_headless, so no accepted offset wraps there.
bool parse_option(const char* text, RunnerOptions& o) {
    const char* eq = std::strchr(text, '=');
    if (!eq) return false;
    long offset, value;
    if (!parse_long(std::string(text, eq).c_str(), 0, 63, offset)) return false;
    if (!parse_long(eq + 1, 0, 255, value)) return false;
    o.option_bytes.emplace_back(static_cast<int>(offset), static_cast<int>(value));
    return true;
}

}  // namespace

const char* runner_usage() {
    return "usage: kestrel-run [options] ROM\n"
           "  --frames N            frames to run (default 60)\n"
           "  --no-draw             run the frames without drawing them\n"
           "  --png FILE            the last drawn picture as a 256-column RGB PNG\n"
           "  --wav FILE            the sound of the run as a WAV file\n"
           "  --rate 22050|32000|44100   sample rate (default 22050)\n"
           "  --mono                mono sound\n"
           "  --no-sound            run with sound off\n"
           "  --keys F:MASK[,F:MASK...]  from frame F (counted from 0) on, the key mask is MASK\n"
           "  --option OFFSET=VALUE set a byte of the option record (repeatable)\n"
           "  --dump-ram FILE       work RAM (128 KB) after the run\n"
           "  --dump-sram FILE      battery RAM after the run\n"
           "  --save-state FILE@N   save the machine's state after N frames; the sound\n"
           "                        checksum then counts from that point\n"
           "  --load-state FILE     load a state before the first frame\n";
}

bool parse_runner_args(int argc, char** argv, RunnerOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on to the value, so the loop does not read it again as an option. The value is
        // taken as it stands, even when it begins with a dash.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        long n;
        if (a == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            // The comma operator sets the message first and then returns false.
            if (!parse_long(v, 0, 100000000, n, 10)) return error = "bad --frames value", false;
            o.frames = static_cast<int>(n);
        } else if (a == "--no-draw") {
            o.draw = false;
        } else if (a == "--png") {
            const char* v = value("--png");
            if (!v) return false;
            o.png_path = v;
        } else if (a == "--wav") {
            const char* v = value("--wav");
            if (!v) return false;
            o.wav_path = v;
        } else if (a == "--rate") {
            const char* v = value("--rate");
            if (!v) return false;
            if (!parse_long(v, 0, 1000000, n, 10) || (n != 22050 && n != 32000 && n != 44100))
                return error = "bad --rate value (22050, 32000 or 44100)", false;
            o.rate = static_cast<uint32_t>(n);
        } else if (a == "--mono") {
            o.mono = true;
        } else if (a == "--no-sound") {
            o.sound = false;
        } else if (a == "--keys") {
            const char* v = value("--keys");
            if (!v) return false;
            if (!parse_keys(v, o)) return error = "bad --keys value (F:MASK[,F:MASK...])", false;
        } else if (a == "--option") {
            const char* v = value("--option");
            if (!v) return false;
            if (!parse_option(v, o)) return error = "bad --option value (OFFSET=VALUE, 0-63 and 0-255)", false;
        } else if (a == "--dump-ram") {
            const char* v = value("--dump-ram");
            if (!v) return false;
            o.dump_ram_path = v;
        } else if (a == "--dump-sram") {
            const char* v = value("--dump-sram");
            if (!v) return false;
            o.dump_sram_path = v;
        } else if (a == "--save-state") {
            const char* v = value("--save-state");
            if (!v) return false;
            // The last @ separates the frame, so a file name may hold one itself: "a@b@60" gives
            // file "a@b" and frame 60. An @ at the very start would leave no file name and is
            // refused.
            const char* at = std::strrchr(v, '@');
            if (!at || at == v || !parse_long(at + 1, 0, 100000000, n, 10))
                return error = "bad --save-state value (FILE@FRAME)", false;
            o.save_state_path.assign(v, at);
            o.save_state_frame = static_cast<int>(n);
        } else if (a == "--load-state") {
            const char* v = value("--load-state");
            if (!v) return false;
            o.load_state_path = v;
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return false;
        } else if (o.rom_path.empty()) {
            o.rom_path = a;
        } else {
            error = "only one ROM image may be given";
            return false;
        }
    }
    if (o.rom_path.empty()) {
        error = "no ROM image given";
        return false;
    }
    return true;
}
