/*
 * Writes a run to text and reads it back, and moves the profile into and out of it. Text builds
 * the lines and seals them with a checksum, and Write puts them on disk; Read loads a file and
 * hands it to Parse. Parse checks the version and the seal before it trusts any content, then
 * takes the settings and the events in order. `out` is reset at the start and filled along the
 * way, so it is usable only when the result is true.
 */
#include "app/Replay.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/prefs/PrefsStore.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kMagic = "korvane-replay";
constexpr size_t kMaxFileBytes = size_t(256) << 20;

uint64_t Fnv1a(std::string_view s) {
    uint64_t h = 1469598103934665603ULL;
    // The bytes are taken as unsigned so that those above 127 are not sign-extended, which would
    // change the sum between platforms. Overflow wraps, as it does for any unsigned type.
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return h;
}

template <class T>
bool Number(std::string_view s, T& out, int base = 10) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The views point into the caller's text, which must outlive them. Two spaces in a row give an
// empty word, so a badly spaced line fails the word count or Number.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> w;
    size_t i = 0;
    while (i < line.size()) {
        size_t j = line.find(' ', i);
        if (j == std::string_view::npos) j = line.size();
        w.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    return w;
}
}  // namespace

std::string Replay::Text() const {
    nlohmann::json h;
    h["game_version"] = gameVersion;
    h["seed"] = seed;
    h["level"] = level;
    // The bits are what Parse reads back; the decimal value beside them is there for people. A
    // step rounded in print could make the replay drift.
    h["frame_step_bits"] = std::bit_cast<uint32_t>(frameStep);
    h["frame_step"] = frameStep;
    h["fixed_step"] = fixedStep;
    h["frames"] = frames;
    h["wall_clock_utc"] = wallClockUtc;
    h["wall_clock_offset"] = wallClockOffset;
    h["profile"] = profile;
    // dump() without an indent gives one line and escapes newlines inside strings, so the settings
    // cannot spill into the event lines.
    std::string s = std::string(kMagic) + " " + std::to_string(kVersion) + "\n" + h.dump() + "\n";
    char buf[160];
    for (const Event& ev : events) {
        // Coordinates go out as the hex of their float bits: 1.0 is written as 3f800000.
        std::snprintf(buf, sizeof buf, "e %lld %d %lld %08x %08x %d\n", ev.frame, ev.e.type,
                      (long long)ev.e.key, std::bit_cast<uint32_t>(ev.e.x), std::bit_cast<uint32_t>(ev.e.y),
                      ev.e.wantedId);
        s += buf;
    }
    std::snprintf(buf, sizeof buf, "end %zu %016llx\n", events.size(), (unsigned long long)Fnv1a(s));
    return s + buf;
}

bool Replay::Parse(const std::string& text, Replay& out, std::string& error) {
    out = Replay{};
    if (text.empty()) return error = "the file is empty", false;
    size_t nl = text.find('\n');
    if (text.rfind(std::string(kMagic) + " ", 0) != 0 || nl == std::string::npos)
        return error = "not a korvane replay", false;
    int version = 0;
    // The prefix was just matched and has no newline in it, so nl lies beyond it and the length
    // cannot go below zero.
    std::string_view first(text.data() + std::strlen(kMagic) + 1, nl - std::strlen(kMagic) - 1);
    if (!Number(first, version)) return error = "not a korvane replay", false;
    if (version != kVersion)
        return error = "a replay of format version " + std::string(first) + ", this game reads version " +
                       std::to_string(kVersion),
               false;
    // The last line seals everything before it.
    if (text.back() != '\n') return error = "the file is cut short (no end line)", false;
    // Starts the search before the final newline, to find where the last line begins. The checksum
    // covers everything up to that point, just as Text computes it before adding the end line.
    size_t lastStart = text.rfind('\n', text.size() - 2);
    lastStart = lastStart == std::string::npos ? 0 : lastStart + 1;
    std::vector<std::string_view> end =
        Words(std::string_view(text).substr(lastStart, text.size() - 1 - lastStart));
    size_t count = 0;
    uint64_t sum = 0;
    if (end.size() != 3 || end[0] != "end" || !Number(end[1], count) || !Number(end[2], sum, 16))
        return error = "the file is cut short (no end line)", false;
    if (Fnv1a(std::string_view(text).substr(0, lastStart)) != sum)
        return error = "the file is damaged (its checksum does not match)", false;

    size_t hEnd = text.find('\n', nl + 1);
    // If the end line follows the first line directly, the newline found here is the end line's
    // own, past lastStart.
    if (hEnd == std::string::npos || hEnd >= lastStart) return error = "the file has no settings line", false;
    // With exceptions off, bad JSON comes back as a discarded value, which is not an object and so
    // takes the same error path below.
    nlohmann::json h = nlohmann::json::parse(text.substr(nl + 1, hEnd - nl - 1), nullptr, false);
    try {
        if (!h.is_object()) throw std::runtime_error("not an object");
        out.gameVersion = h.at("game_version").get<std::string>();
        out.seed = h.at("seed").get<uint64_t>();
        out.level = h.at("level").get<std::string>();
        out.frameStep = std::bit_cast<float>(h.at("frame_step_bits").get<uint32_t>());
        out.fixedStep = h.at("fixed_step").get<bool>();
        out.frames = h.at("frames").get<long long>();
        out.wallClockUtc = h.at("wall_clock_utc").get<int64_t>();
        out.wallClockOffset = h.at("wall_clock_offset").get<int64_t>();
        out.profile = h.at("profile");
        if (!out.profile.is_object()) throw std::runtime_error("profile is not an object");
    } catch (const std::exception& e) {
        return error = std::string("the settings line is not valid (") + e.what() + ")", false;
    }
    // The step comes from raw bits and may be NaN; written as a negated range, the test refuses
    // that too.
    if (!(out.frameStep >= 0.0001f && out.frameStep <= 0.25f) || out.frames < 0)
        return error = "the settings line is not valid (frame step or frames out of range)", false;

    size_t at = hEnd + 1;
    long long lastFrame = -1;
    while (at < lastStart) {
        // A newline is always found, because the character just before lastStart is one.
        size_t e = text.find('\n', at);
        std::vector<std::string_view> w = Words(std::string_view(text).substr(at, e - at));
        Event ev;
        uint32_t xb = 0, yb = 0;
        long long key = 0;
        if (w.size() != 7 || w[0] != "e" || !Number(w[1], ev.frame) || !Number(w[2], ev.e.type) ||
            !Number(w[3], key) || !Number(w[4], xb, 16) || !Number(w[5], yb, 16) ||
            !Number(w[6], ev.e.wantedId) || ev.frame < lastFrame || ev.frame >= out.frames)
            return error = "the event on line " + std::to_string(3 + out.events.size()) + " is not valid",
                   false;
        ev.e.key = key;
        ev.e.x = std::bit_cast<float>(xb);
        ev.e.y = std::bit_cast<float>(yb);
        lastFrame = ev.frame;
        out.events.push_back(ev);
        at = e + 1;
    }
    if (out.events.size() != count) return error = "the file is damaged (events missing)", false;
    return true;
}

bool Replay::Read(const fs::path& file, Replay& out, std::string& error) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec) return error = "cannot read " + file.string() + ": " + ec.message(), false;
    // The size is checked first because the whole file is then read into memory.
    if (size > kMaxFileBytes) return error = file.string() + " is too large for a replay", false;
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in && !in.eof()) return error = "cannot read " + file.string(), false;
    if (!Parse(ss.str(), out, error)) return error = file.string() + ": " + error, false;
    return true;
}

bool Replay::Write(const fs::path& file, std::string& error) const {
    std::error_code ec;
    // A failure here is not reported by itself; opening the temporary file then fails and gives
    // the message.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // Written beside and renamed, so a replay on disk is always whole.
    fs::path tmp = file;
    tmp += ".part";
    {
        // The inner block closes the stream before the rename, since some systems will not rename
        // an open file.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << Text();
        f.flush();
        if (!f) return error = "cannot write " + tmp.string(), false;
    }
    fs::rename(tmp, file, ec);
    if (ec) return error = "cannot write " + file.string() + ": " + ec.message(), false;
    return true;
}

nlohmann::json Replay::SnapshotProfile() {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : kv::PrefsStore::Instance().Entries()) {
        // Each value is stored with its kind, so an integer 5 becomes ["i", 5] and RestoreProfile
        // can put it back as the same type.
        if (auto* i = std::get_if<int64_t>(&v))
            j[k] = {"i", *i};
        else if (auto* d = std::get_if<double>(&v))
            j[k] = {"f", *d};
        else
            j[k] = {"s", std::get<std::string>(v)};
    }
    return j;
}

void Replay::RestoreProfile() const {
    kv::PrefsStore& store = kv::PrefsStore::Instance();
    // Everything in the store is dropped first, so keys the recorded run did not have cannot
    // influence the playback. The current profile is lost unless the caller has kept a copy.
    store.DeleteAll();
    for (auto& [k, v] : profile.items()) {
        // An entry of the wrong shape, or whose value does not fit its kind, is passed over and
        // the rest are still restored.
        if (!v.is_array() || v.size() != 2 || !v[0].is_string()) continue;
        const std::string kind = v[0];
        if (kind == "i" && v[1].is_number_integer())
            store.SetValue(k, v[1].get<int64_t>());
        else if (kind == "f" && v[1].is_number())
            store.SetValue(k, v[1].get<double>());
        else if (kind == "s" && v[1].is_string())
            store.SetValue(k, v[1].get<std::string>());
    }
}

void KeepNewestReplays(const fs::path& dir, int keep) {
    std::error_code ec;
    std::vector<fs::path> files;
    // A folder that cannot be opened sets ec and leaves the list empty, so nothing is removed.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".kvreplay") files.push_back(it->path());
    // The names carry the start time, so name order is age order.
    std::sort(files.begin(), files.end());
    // With 12 files and keep at 10, indexes 0 and 1 go. Adding keep to i, rather than subtracting
    // it from the size, avoids wrapping below zero when there are fewer files than that.
    for (size_t i = 0; i + size_t(keep) < files.size(); ++i) fs::remove(files[i], ec);
}
