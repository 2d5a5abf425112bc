/*
 * Turns the command line into an Options and supplies the help text. ParseOptions goes through
 * argv once, left to right, filling the caller's Options as it goes, and stops at the first bad
 * flag with a message in `error`; fields set before that stay set. Each value is checked where its
 * flag is read, while rules that join two flags wait until after the loop, so the order they were
 * typed in does not matter.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/render/RenderScale.h"

namespace {

// The whole text has to be used up: "12" passes, while "12x" stops at the x, short of `e`, and is
// refused. A number too large for T gives an error code instead of wrapping, and an unsigned T
// refuses "-1". `out` may already have been written when the result is false.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// A plain decimal number, finite, with nothing after it ("inf", "nan", hex floats and
// leading spaces are not numbers a run can be given).
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    // The general format takes both "0.5" and "5e-1". from_chars also reads "inf" and "nan", hence
    // the isfinite test; of "0x10" it reads only the 0, and the rest fails the end check.
    auto r = std::from_chars(b, e, out, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

// Beyond these a run would not end in any useful time.
constexpr long long kMaxFrames = 1'000'000'000;  // about six months at 60 frames a second
constexpr double kMaxSeconds = 10'000'000;       // about four months of game time
// Replay::Parse accepts frame steps from 0.0001 to 0.25, the same range as --fixed-dt. Widening it
// here alone would let a run record a step that cannot be read back.
constexpr double kMinFixedDt = 0.0001;

// Names are matched exactly, case included. The same list is written out in Usage and in the
// --level error message, so a new level has to be added in all three places.
const std::set<std::string> kLevels = {"endless:0", "endless:1", "endless:2",
                                       "career:0",  "career:1",  "career:2"};

}  // namespace

// The defaults and limits in this text are typed by hand, not taken from the constants or from
// Options, so a change to either has to be repeated here.
std::string Usage() {
    return "usage: korvane [flags]\n"
           "  (no flags)            open a 1280x720 window and play (F11 toggles fullscreen)\n"
           "  --headless            run with no window and no drawing\n"
           "  --autoplay            let the autopilot drive\n"
           "  --seed N              seed the game's generators (runs with the same seed replay exactly)\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds of game time\n"
           "  --fixed-dt S          exact frame step in seconds (headless default 1/60)\n"
           "  --level L             start in a level: "
           "endless:0|endless:1|endless:2|career:0|career:1|career:2\n"
           "  --controls C          steer by swipe or by buttons (kept in the profile): swipe|buttons\n"
           "  --data-dir DIR        folder of the profile database, the log and the outbox\n"
           "  --screenshot PATH     save a PNG of a frame (drawn offscreen when there is no display)\n"
           "  --at-frame N          the frame of the screenshot (default: the last); the run ends there\n"
           "                        unless --frames or --seconds ask for more\n"
           "  --summary-json PATH   write the run's summary as JSON (headless runs, or any run that names "
           "it)\n"
           "  --record-audio PATH   write what the run would sound like as a WAV file (headless runs)\n"
           "  --size WxH            window or screenshot size (default 1280x720)\n"
           "  --offscreen           headless, but draw every frame offscreen (for measuring)\n"
           "  --swap-on-main        in a window on a software rasterizer, swap on the game's thread\n"
           "                        instead of drawing offscreen and showing frames from a thread\n"
           "  --render-scale S      draw the 3D scene at S (0.35 to 1) of the size and stretch it, or "
           "'auto'\n"
           "                        to follow the frame budget (default: the stored setting, automatic)\n"
           "  --timings             print the time to the first drawn frame and to the level's first frame,\n"
           "                        and at the end the frame rate and the render scale\n"
           "  --record FILE         also keep the run's replay in FILE (every run keeps one in the data\n"
           "                        folder's replays/, the last ten)\n"
           "  --replay FILE         play a kept run back exactly (in a window or with --headless)\n"
           "  --version             print the version\n"
           "  --help                show this text\n"
           "Controls: swipe or arrows/A-D change lanes, up or space fires nitro, down ends it, Escape "
           "pauses;\n"
           "a game controller's d-pad or left stick changes lanes, A or the right trigger fires nitro, B\n"
           "ends it, Start pauses.\n";
}

// Fields are not reset first, so the caller passes an Options holding its defaults, and a flag
// given twice keeps the later value. --help and --version do not end the parse: "--help --bogus"
// still fails on the second word.
bool ParseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as a
        // flag. The argument is taken whatever it looks like: in "--frames --headless" the second
        // word becomes the frame count and is refused as a number.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
            // Offscreen drawing has no window either, so it brings headless with it and the user
            // need not give both.
            o.headless = true;
        } else if (a == "--swap-on-main") {
            o.swapOnMain = true;
        } else if (a == "--timings") {
            o.timings = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (!value(v)) return false;
            // The comma sets the message and then makes false the returned value, which lets each
            // check stay a single statement. The flags below do the same.
            if (!ParseNumber(v, s)) return error = "--seed takes a whole number, not '" + v + "'", false;
            o.seed = s;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            // A stored -1 means no limit, so negative counts are refused rather than mistaken for
            // it. Zero is a real limit and is accepted.
            if (!ParseNumber(v, o.frames) || o.frames < 0 || o.frames > kMaxFrames)
                return error = "--frames takes a whole number from 0 to " + std::to_string(kMaxFrames) +
                               ", not '" + v + "'",
                       false;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!ParseDouble(v, o.seconds) || !(o.seconds >= 0 && o.seconds <= kMaxSeconds))
                return error = "--seconds takes a number of seconds from 0 to 10000000, not '" + v + "'",
                       false;
        } else if (a == "--fixed-dt") {
            // The range is tested on the double, before it is narrowed to float. In Options a step
            // of 0 means none was given, and the lower limit keeps a typed step from looking like
            // that.
            double d = 0;
            if (!value(v)) return false;
            if (!ParseDouble(v, d) || !(d >= kMinFixedDt && d <= 0.25))
                return error = "--fixed-dt takes a step in seconds from 0.0001 to 0.25, not '" + v + "'",
                       false;
            o.fixedDt = float(d);
        } else if (a == "--level") {
            if (!value(v)) return false;
            if (!kLevels.count(v))
                return error =
                           "--level must be one of endless:0|endless:1|endless:2|career:0|career:1|career:2, "
                           "not '" +
                           v + "'",
                       false;
            o.level = v;
        } else if (a == "--controls") {
            if (!value(v)) return false;
            if (v != "swipe" && v != "buttons")
                return error = "--controls must be swipe or buttons, not '" + v + "'", false;
            o.controls = v;
        } else if (a == "--data-dir") {
            // Read straight into the field. An empty argument is refused because an empty string
            // in Options already stands for "not given"; the file flags below follow the same
            // rule.
            if (!value(o.dataDir)) return false;
            if (o.dataDir.empty()) return error = "--data-dir needs a folder", false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
            if (o.screenshot.empty()) return error = "--screenshot needs a file name", false;
        } else if (a == "--at-frame") {
            if (!value(v)) return false;
            if (!ParseNumber(v, o.atFrame) || o.atFrame < 0 || o.atFrame > kMaxFrames)
                return error = "--at-frame takes a whole number from 0 to " + std::to_string(kMaxFrames) +
                               ", not '" + v + "'",
                       false;
        } else if (a == "--summary-json") {
            if (!value(o.summaryJson)) return false;
            if (o.summaryJson.empty()) return error = "--summary-json needs a file name", false;
        } else if (a == "--record") {
            if (!value(o.record)) return false;
            if (o.record.empty()) return error = "--record needs a file name", false;
        } else if (a == "--replay") {
            if (!value(o.replay)) return false;
            if (o.replay.empty()) return error = "--replay needs a file name", false;
        } else if (a == "--record-audio") {
            if (!value(o.recordAudio)) return false;
            if (o.recordAudio.empty()) return error = "--record-audio needs a file name", false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            // Splits at the first x: "1280x720" has it at index 4, which gives 1280 and 720.
            // "1280x720x2" fails because "720x2" is not wholly a number, and "x720" because its
            // first half is empty. Both halves are parsed into locals, so width and height change
            // only as a pair.
            size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192)
                return error = "--size takes WxH (64..8192), not '" + v + "'", false;
            o.width = w;
            o.height = h;
        } else if (a == "--render-scale") {
            if (!value(v)) return false;
            if (!kv::ParseRenderScale(v.c_str(), o.renderScale))
                return error = "--render-scale takes 'auto' or a scale from 0.35 to 1, not '" + v + "'",
                       false;
        } else {
            error = "unknown flag '" + a + "'";
            return false;
        }
    }
    // Tested after the loop so that --at-frame may come before --screenshot.
    if (o.atFrame >= 0 && o.screenshot.empty()) return error = "--at-frame needs --screenshot", false;
    // A replay brings its own seed, level, frame step and length, and nobody else drives.
    if (!o.replay.empty()) {
        // Each test asks whether the flag was given by comparing with its default. The seed is an
        // optional, so "--seed 0" counts as given, and so does "--frames 0", as the default is -1.
        // Only the first clash in this order is named: with both --seed and --frames present, the
        // message says --seed. A new flag that shapes the run needs a line here too.
        const char* clash = o.autoplay          ? "--autoplay"
                            : o.seed            ? "--seed"
                            : !o.level.empty()  ? "--level"
                            : o.fixedDt > 0     ? "--fixed-dt"
                            : o.frames >= 0     ? "--frames"
                            : o.seconds >= 0    ? "--seconds"
                            : !o.record.empty() ? "--record"
                                                : nullptr;
        if (clash) return error = std::string("--replay cannot be used with ") + clash, false;
    }
    return true;
}
