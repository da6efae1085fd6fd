// The options and hacks lists' value cycles and texts over MenuOptions.
#include "frontend/main_menu.h"
#include <cstdio>
#include <cstring>

namespace {

// Changes and describes the values in MenuOptions, one pair of functions for the options list and
// one for the hacks list. The line number picks the field in both halves of a pair, so a line must
// mean the same in each. Values can come straight from an option file, so multi-valued settings
// are checked against their range before they index a table or are stepped. The change functions
// touch only the options; callers rebuild the texts afterwards.
uint8_t toggled(uint8_t v) { return v ? 0 : 1; }

// +1 or -1 over 0..max, wrapping.
uint8_t stepped(uint8_t v, int direction, int max) {
    // Widened to int so that a step below 0 shows up as -1 instead of wrapping to 255.
    int n = (int)v + direction;
    // A stored value beyond the range restarts at 0 in either direction. With max 2, 9 becomes 0,
    // 2 + 1 becomes 0, and 0 - 1 becomes 2.
    if (v > max) n = 0;
    if (n > max) n = 0;
    if (n < 0) n = max;
    return (uint8_t)n;
}

const char* on_off(int v) { return v ? "ON" : "OFF"; }

// Bits of the 16-bit ignore word, by hacks line 3..11.
constexpr int HACK_IGNORE_BITS[] = {3, 0, 1, 2, 4, 5, 6, 7, 8};
constexpr const char* HACK_IGNORE_NAMES[] = {"Palette writes", "Fixed Colour",        "Windows clipping",
                                             "Add/Sub modes",  "objects layer",       "background layer 0",
                                             "background layer 1", "background layer 2", "background layer 3"};

}  // namespace

void change_option(MenuOptions& o, int line, int direction) {
    switch (line) {
    case OPTION_SOUND: o.sound = toggled(o.sound); break;
    case OPTION_SOUND_RATE: {
        int rate = o.sample_rate < SAMPLE_RATE_COUNT ? o.sample_rate : 0;
        // Rate and stereo are stepped as one number, rate * 2 + stereo, so mono and stereo
        // alternate within each rate. Rate 1 in stereo is 3; Left gives 2, which is rate 1 in
        // mono, and Left again gives 1, which is rate 0 in stereo.
        int step = stepped((uint8_t)(rate * 2 + (o.stereo ? 1 : 0)), direction, SAMPLE_RATE_COUNT * 2 - 1);
        o.sample_rate = (uint8_t)(step / 2);
        o.stereo = (uint8_t)(step & 1);
        break;
    }
    case OPTION_VOLUME: o.volume = stepped(o.volume, direction, VOLUME_MAX); break;
    case OPTION_FRAME_SKIP: o.frame_skip = stepped(o.frame_skip, direction, FRAME_SKIP_MAX); break;
    case OPTION_REGION: o.region = stepped(o.region, direction, REGION_PAL); break;
    case OPTION_SHOW_FPS: o.show_fps = toggled(o.show_fps); break;
    case OPTION_TRANSPARENCIES: o.transparencies = toggled(o.transparencies); break;
    case OPTION_RENDER_MODE: o.render_mode = stepped(o.render_mode, direction, RENDER_HORIZONTAL_SCALED); break;
    case OPTION_ACTION_BUTTONS: o.action_buttons = toggled(o.action_buttons); break;
    case OPTION_EMULATION: o.fast_emulation = toggled(o.fast_emulation); break;
    // The step is fixed at 1, so Left and Right both move forward through the choices.
    case OPTION_SAVING_SRAM: o.sram_saving = stepped(o.sram_saving, 1, SAVING_INDICATOR); break;
    default: break;
    }
}

// Writes at most size bytes including the terminator, so a long text is cut short. Fields that
// select a word are checked first, and an out-of-range one shows the first entry.
void option_text(const MenuOptions& o, int line, char* out, int size) {
    static constexpr const char* REGIONS[] = {"AUTO", "NTSC", "PAL"};
    static constexpr const char* RENDER_MODES[] = {"Unscaled", "Scaled", "Horizontal Scaled"};
    static constexpr const char* SAVING[] = {"Manual", "Automatic", "Manual + indicator"};
    static constexpr const char* COMMANDS[] = {"Load Global Settings",           "Save Global Settings",
                                               "Delete Global Settings",         "Load Settings For Current Game",
                                               "Save Settings For Current Game", "Delete Settings For Current Game",
                                               "Save Current Rom Directory",     "Reset Default Rom Directory",
                                               "Back"};
    switch (line) {
    case OPTION_SOUND: std::snprintf(out, size, "Sound: %s", on_off(o.sound)); break;
    case OPTION_SOUND_RATE:
        std::snprintf(out, size, "Sound Rate: %u %s",
                      (unsigned)sample_rate_table[o.sample_rate < SAMPLE_RATE_COUNT ? o.sample_rate : 0],
                      o.stereo ? "stereo" : "mono");
        break;
    case OPTION_VOLUME: std::snprintf(out, size, "Volume: %d", o.volume); break;
    case OPTION_FRAME_SKIP:
        // Apart from AUTO, the stored value is one more than the number of frames shown: a stored
        // 3 reads "Frameskip: 2".
        if (o.frame_skip == FRAME_SKIP_AUTO)
            std::snprintf(out, size, "Frameskip: AUTO");
        else
            std::snprintf(out, size, "Frameskip: %d", o.frame_skip - 1);
        break;
    case OPTION_REGION: std::snprintf(out, size, "Region: %s", REGIONS[o.region <= REGION_PAL ? o.region : 0]); break;
    case OPTION_SHOW_FPS: std::snprintf(out, size, "Show FPS: %s", on_off(o.show_fps)); break;
    case OPTION_TRANSPARENCIES: std::snprintf(out, size, "Transparencies: %s", on_off(o.transparencies)); break;
    case OPTION_RENDER_MODE:
        std::snprintf(out, size, "Render Mode: %s",
                      RENDER_MODES[o.render_mode <= RENDER_HORIZONTAL_SCALED ? o.render_mode : 0]);
        break;
    case OPTION_ACTION_BUTTONS:
        std::snprintf(out, size, "Action Buttons: %s", o.action_buttons ? "Swapped" : "Normal");
        break;
    case OPTION_EMULATION:
        std::snprintf(out, size, "Emulation (Reset Required): %s", o.fast_emulation ? "Fast" : "Compatible");
        break;
    case OPTION_ADVANCED_HACKS: std::snprintf(out, size, "Advanced hacks"); break;
    case OPTION_SAVING_SRAM:
        std::snprintf(out, size, "Saving SRAM: %s", SAVING[o.sram_saving <= SAVING_INDICATOR ? o.sram_saving : 0]);
        break;
    default:
        if (line >= OPTION_LOAD_GLOBAL && line <= OPTION_BACK)
            std::snprintf(out, size, "%s", COMMANDS[line - OPTION_LOAD_GLOBAL]);
        else if (size > 0)
            out[0] = 0;
        break;
    }
}

void change_hack(MenuOptions& o, int line) {
    if (line == 0) {
        o.audio_performance = toggled(o.audio_performance);
    } else if (line == 1) {
        o.speed_hacks = toggled(o.speed_hacks);
    } else if (line == 2) {
        o.delayed_raster_fx = toggled(o.delayed_raster_fx);
    } else if (line >= 3 && line <= 11) {
        uint32_t bits = option_ignore_bits(o) ^ (1u << HACK_IGNORE_BITS[line - 3]);
        // The word is stored low byte first. Bit 8 doesn't fit in the first byte, so "background
        // layer 3" lives in bit 0 of the second.
        o.ignore_flags[0] = (uint8_t)bits;
        o.ignore_flags[1] = (uint8_t)(bits >> 8);
    }
}

void hack_text(const MenuOptions& o, int line, char* out, int size) {
    if (line == 0) {
        std::snprintf(out, size, "Audio Performance hack: %s", on_off(o.audio_performance));
    } else if (line == 1) {
        std::snprintf(out, size, "Apply hackbase.dat on ROM load: %s", on_off(o.speed_hacks));
    } else if (line == 2) {
        std::snprintf(out, size, "Delayed Raster FX: %s", on_off(o.delayed_raster_fx));
    } else if (line >= 3 && line <= 11) {
        int bit = HACK_IGNORE_BITS[line - 3];
        // The shift binds tighter than the &, so this tests the single bit chosen for the line.
        std::snprintf(out, size, "Ignore %s: %s", HACK_IGNORE_NAMES[line - 3], on_off(option_ignore_bits(o) >> bit & 1));
    } else {
        std::snprintf(out, size, "Back");
    }
}
