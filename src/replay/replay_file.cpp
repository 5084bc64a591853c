/*
 * Turns a ReplayRun into a checksummed block of bytes and back, and moves that block to and from
 * disk. Writer and Reader mirror each other: EncodeReplay and DecodeReplay must visit the same
 * fields in the same order with the same text caps, since the format holds no field names.
 * Encoding builds the payload first and then puts magic, version, size and checksum in front.
 * Decoding checks these before it reads the payload, keeps the first problem in the Reader, and
 * returns a run only when nothing failed and no byte was left over.
 */
#include "replay/replay_file.h"

#include <zlib.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/save/atomic_file.h"
#include "profile/save_keys.h"

#ifndef DUSTRUN_BUILD_ID
// Used when the build defines none; ReplayBuild then ends in "+unknown".
#define DUSTRUN_BUILD_ID "unknown"
#endif

namespace dustrun {
namespace {

// Numbers are split and joined by shifts, so little-endian and big-endian machines produce the
// same file; a mixed-endian one does not compile.
static_assert(std::endian::native == std::endian::little ||
              std::endian::native == std::endian::big);

constexpr char kMagic[8] = {'D', 'U', 'S', 'T', 'R', 'P', 'L', 'Y'};
// 8 + 4 + 4 + 4 bytes; the payload starts right after them.
constexpr std::size_t kPreamble = 20;  // magic, version, size, checksum

// Bounds a file's values must keep; anything beyond is a damaged or hostile file.
constexpr std::size_t kMaxText = 4096;       // bytes of one text but a save value
// One more than a 16-bit length can hold, which makes Text write a four-byte length for these
// values.
constexpr std::size_t kMaxKeyValue = 65536;  // bytes of one save key's text
// Bounds the list of field settings as well.
constexpr std::uint32_t kMaxKeys = 64;
constexpr std::uint32_t kMaxSteps = 1u << 24;  // about 93 hours of game time
constexpr std::uint32_t kMaxFrames = 1u << 25;
constexpr float kMaxFrameSeconds = 10.0f;  // real seconds of one frame
constexpr float kMaxTimeScale = 100.0f;
constexpr float kMaxInput = 1000.0f;      // |any DriveInput value|
constexpr float kMaxCoordinate = 1.0e6f;  // m, |position|
constexpr float kMaxSpeed = 1.0e4f;       // m/s, |velocity component|
constexpr int kMaxStepsPerFrame = 64;

// Every key the game keeps: a file may only name these (so no key can name another path).
constexpr std::string_view kKnownKeys[] = {
    savekey::kGameCode,
    savekey::kCarsData,
    savekey::kCurrentCar,
    savekey::kCurrentCarLevel,
    savekey::kMoney,
    savekey::kRaceWins,
    savekey::kWinAmount,
    savekey::kRallyTime,
    savekey::kBonus,
    savekey::kMode,
    savekey::kCurrentLevel,
    savekey::kLastReward,
    savekey::kStreak,
    savekey::kConMode,
    savekey::kSteeringAssist,
    savekey::kSteeringSens,
    savekey::kBgm,
    savekey::kFps,
    savekey::kDpi,
    savekey::kScreenW,
    savekey::kScreenH,
    savekey::kHideBuilding,
    savekey::kHideProps,
    savekey::kReflection,
    savekey::kTerRef,
    savekey::kFog,
    savekey::kTreeDis,
    savekey::kObDen,
};

bool KnownKey(std::string_view key) {
    for (std::string_view k : kKnownKeys)
        if (k == key) return true;
    return false;
}

// Appends values to `bytes`, lowest byte first. It cannot fail and checks no ranges; whatever the
// Reader would refuse is written all the same.
class Writer {
  public:
    std::string bytes;
    void U8(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void U16(std::uint16_t v) { Unsigned(v, 2); }
    void U32(std::uint32_t v) { Unsigned(v, 4); }
    void U64(std::uint64_t v) { Unsigned(v, 8); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
    // Text longer than the cap is cut without notice. The width of the length prefix depends on
    // the cap and not on the text, so the Reader must pass the same cap.
    void Text(std::string_view s, std::size_t cap) {
        s = s.substr(0, cap);
        // "rally" under a cap of 4096 is stored as 05 00 and five letters; under 65536 the prefix
        // is 05 00 00 00.
        if (cap > 0xffff) {
            U32(static_cast<std::uint32_t>(s.size()));
        } else {
            U16(static_cast<std::uint16_t>(s.size()));
        }
        bytes.append(s);
    }
    void V3(const Vec3& v) { F32(v.x), F32(v.y), F32(v.z); }
    void Q(const Quat& q) { F32(q.w), F32(q.x), F32(q.y), F32(q.z); }

  private:
    // 0x0102 with n = 2 becomes the bytes 02 01.
    void Unsigned(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
};

// Reads the payload; the first problem is kept and every later read gives zeros.
class Reader {
  public:
    // Holds a view only, so the bytes must outlive the reader.
    explicit Reader(std::string_view b) : b_(b) {}
    // Doubles as the error state: empty means no problem so far, so a reason given to Fail must
    // not be empty.
    std::string why;
    bool ok() const { return why.empty(); }
    std::size_t left() const { return b_.size() - at_; }
    void Fail(std::string reason) {
        if (why.empty()) why = std::move(reason);
    }

    std::uint8_t U8() { return static_cast<std::uint8_t>(Unsigned(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Unsigned(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
    std::uint64_t U64() { return Unsigned(8); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
    double F64(const char* what, double lo, double hi) {
        return Check(std::bit_cast<double>(U64()), what, lo, hi);
    }
    // Widening to double and back is exact for a float in range, so one Check serves both types
    // bit for bit.
    float F32(const char* what, float lo, float hi) {
        return static_cast<float>(Check(std::bit_cast<float>(U32()), what, lo, hi));
    }
    std::string Text(const char* what, std::size_t cap) {
        // After an earlier failure the length reads as 0, and the ok() test below returns an empty
        // text.
        const std::size_t n = cap > 0xffff ? U32() : U16();
        if (n > cap)
            Fail(std::string(what) + " is " + std::to_string(n) + " bytes long (at most " +
                 std::to_string(cap) + ")");
        if (!ok() || !Need(n, what)) return {};
        std::string s(b_.substr(at_, n));
        at_ += n;
        return s;
    }
    // A count of records of `size` bytes each: more than the file can hold is refused before
    // anything is allocated.
    std::uint32_t Count(const char* what, std::uint32_t max, std::size_t size) {
        const std::uint32_t n = U32();
        if (!ok()) return 0;
        if (n > max) {
            Fail(std::string("impossible ") + what + " count " + std::to_string(n) + " (at most " +
                 std::to_string(max) + ")");
            return 0;
        }
        // Multiplied in 64 bits so that the product cannot wrap where size_t is narrower. For
        // records of varying length `size` is the smallest possible one, so this is a lower bound.
        if (static_cast<std::uint64_t>(n) * size > left()) {
            Fail("truncated: " + std::to_string(n) + " " + what + " need " +
                 std::to_string(static_cast<std::uint64_t>(n) * size) + " bytes, " +
                 std::to_string(left()) + " are left");
            return 0;
        }
        return n;
    }
    Vec3 V3(const char* what, float limit) {
        // Separate declarators are initialised from left to right, which keeps the byte order x,
        // y, z. Reads placed directly in a constructor call's parentheses would have no fixed
        // order.
        const float x = F32(what, -limit, limit), y = F32(what, -limit, limit),
                    z = F32(what, -limit, limit);
        return {x, y, z};
    }
    Quat Q(const char* what) {
        // The parts of a unit quaternion lie within -1..1; the extra 0.01 leaves room for
        // rounding.
        const float w = F32(what, -1.01f, 1.01f), x = F32(what, -1.01f, 1.01f),
                    y = F32(what, -1.01f, 1.01f), z = F32(what, -1.01f, 1.01f);
        return Quat(w, x, y, z);
    }

  private:
    // at_ moves only after this has agreed, so it never passes the end and the unsigned
    // subtraction in left() cannot wrap.
    bool Need(std::size_t n, const char* what) {
        if (left() >= n) return true;
        Fail(std::string("truncated in the ") + what);
        return false;
    }
    std::uint64_t Unsigned(int n) {
        if (!ok() || !Need(static_cast<std::size_t>(n), "payload")) return 0;
        std::uint64_t v = 0;
        // The step through unsigned char matters where char is signed: a byte of 0x80 would
        // otherwise extend its sign and set all the higher bits.
        for (int i = 0; i < n; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(b_[at_ + i])) << (8 * i);
        at_ += static_cast<std::size_t>(n);
        return v;
    }
    double Check(double v, const char* what, double lo, double hi) {
        if (!ok()) return 0.0;
        // Must come before the range test: a NaN compares false with both bounds and would pass
        // it.
        if (!std::isfinite(v)) {
            Fail(std::string(what) + " is not a number");
            return 0.0;
        }
        if (v < lo || v > hi) {
            Fail(std::string(what) + " " + std::to_string(v) + " is out of range");
            return 0.0;
        }
        return v;
    }

    std::string_view b_;
    std::size_t at_ = 0;
};

std::uint32_t Crc(std::string_view bytes) {
    // With a null buffer zlib returns the checksum's starting value.
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GiB at a time; payloads stay far below it.
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    return static_cast<std::uint32_t>(crc);
}

// Bytes per record exactly as EncodeReplay writes them: 17 for a step, 10 for a frame, 40 for a
// pose (position 3, rotation 4, velocity 3 floats), 32 for a track point. Count relies on them, so
// a changed record needs its size changed here too.
constexpr std::size_t kStepBytes = 4 * 4 + 1;
constexpr std::size_t kFrameBytes = 4 + 4 + 1 + 1;
constexpr std::size_t kPoseBytes = 10 * 4;
constexpr std::size_t kTrackBytes = 4 + 7 * 4;

}  // namespace

// The literals are joined at compile time, so the view points to static storage and stays valid.
std::string_view ReplayBuild() { return DUSTRUN_VERSION "+" DUSTRUN_BUILD_ID; }

// Expects header.cars poses for every entry of keyframeSteps; the number of poses is not written
// separately, because the car count already gives it.
std::string EncodeReplay(const ReplayRun& run) {
    Writer w;
    const ReplayHeader& h = run.header;
    w.Text(h.build, kMaxText);
    w.U64(h.seed);
    // No count goes in front of these, so their number is part of the format.
    for (std::uint64_t s : h.random) w.U64(s);
    w.I32(h.scene);
    w.Text(h.mode, kMaxText);
    w.F64(h.realtimeAtStart);
    w.I64(h.frameCountAtStart);
    w.I64(h.fixedStepCountAtStart);
    w.F32(h.userV), w.F32(h.userB), w.F32(h.userH);
    w.U32(static_cast<std::uint32_t>(h.keys.size()));
    for (const auto& [key, text] : h.keys) {
        w.Text(key, kMaxText);
        w.Text(text, kMaxKeyValue);
    }
    w.U32(static_cast<std::uint32_t>(h.sets.size()));
    for (const std::string& set : h.sets) w.Text(set, kMaxText);
    w.Text(h.driver, kMaxText);
    w.U32(static_cast<std::uint32_t>(h.cars));

    w.U32(static_cast<std::uint32_t>(run.frames.size()));
    for (const ReplayFrame& f : run.frames) {
        w.F32(f.realDt), w.F32(f.timeScale), w.U8(f.steps), w.U8(f.flags);
    }
    w.U32(static_cast<std::uint32_t>(run.steps.size()));
    for (const ReplayStep& s : run.steps) {
        w.F32(s.input.steering), w.F32(s.input.accel), w.F32(s.input.footbrake),
            w.F32(s.input.handbrake), w.U8(s.flags);
    }
    w.U32(static_cast<std::uint32_t>(run.keyframeSteps.size()));
    // Each keyframe is its step number followed by all its cars, which is the record size
    // DecodeReplay computes from the car count.
    for (std::size_t k = 0; k < run.keyframeSteps.size(); ++k) {
        w.U32(run.keyframeSteps[k]);
        for (int c = 0; c < h.cars; ++c) {
            const CarPose& p = run.pose(k, c);
            w.V3(p.position), w.Q(p.rotation), w.V3(p.velocity);
        }
    }
    w.U32(static_cast<std::uint32_t>(run.track.size()));
    for (const TrackPoint& t : run.track) w.U32(t.step), w.V3(t.position), w.Q(t.rotation);

    const ReplayResult& r = run.result;
    w.U8(r.ended), w.U8(r.finished);
    w.F32(r.goTime), w.F32(r.finishTime);
    w.I32(r.place);
    w.F32(r.rallyMinutes);
    w.Text(r.prize, kMaxText);
    w.Text(r.message, kMaxText);
    w.F64(r.endTime);

    // A second writer, because the size and checksum in front are known only once the payload is
    // complete.
    Writer out;
    out.bytes.append(kMagic, sizeof kMagic);
    out.U32(kReplayFormatVersion);
    out.U32(static_cast<std::uint32_t>(w.bytes.size()));
    out.U32(Crc(w.bytes));
    out.bytes += w.bytes;
    // A member of a local object is not moved implicitly; without the move the whole payload would
    // be copied.
    return std::move(out.bytes);
}

// On failure returns nothing and leaves the reason in `why`. The header is judged first and can
// end the call at once; payload problems gather in the Reader and are reported at the end.
std::optional<ReplayRun> DecodeReplay(std::string_view bytes, std::string& why) {
    if (bytes.size() < kPreamble) {
        // With 8 bytes or more the magic can already be compared, so a short foreign file is named
        // as such. Five bytes of anything count as truncated.
        why = bytes.size() >= sizeof kMagic && std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0
                  ? "not a Dustrun replay (no DUSTRPLY header)"
                  : "truncated: " + std::to_string(bytes.size()) +
                        " bytes, shorter than the 20-byte header";
        return std::nullopt;
    }
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = "not a Dustrun replay (no DUSTRPLY header)";
        return std::nullopt;
    }
    // The 12 bytes are version, size and checksum; the length test above ensures they are there,
    // so these reads cannot fail.
    Reader pre(bytes.substr(sizeof kMagic, 12));
    const std::uint32_t version = pre.U32(), size = pre.U32(), crc = pre.U32();
    // Tested before size and checksum, so that a file of another version is reported as that and
    // not as damaged.
    if (version != kReplayFormatVersion) {
        why = "replay format version " + std::to_string(version) + "; this game reads version " +
              std::to_string(kReplayFormatVersion);
        return std::nullopt;
    }
    const std::string_view payload = bytes.substr(kPreamble);
    // The length must match exactly, and it is compared before the checksum so that a file cut
    // short gets the more telling message.
    if (payload.size() < size) {
        why = "truncated: the payload has " + std::to_string(payload.size()) + " of " +
              std::to_string(size) + " bytes";
        return std::nullopt;
    }
    if (payload.size() > size) {
        why = std::to_string(payload.size() - size) + " stray bytes after the payload";
        return std::nullopt;
    }
    // A match says nothing about whether the values make sense, which is why the reads below still
    // check ranges.
    if (Crc(payload) != crc) {
        why = "checksum mismatch: the file is damaged";
        return std::nullopt;
    }

    Reader r(payload);
    ReplayRun run;
    ReplayHeader& h = run.header;
    h.build = r.Text("build", kMaxText);
    h.seed = r.U64();
    for (std::uint64_t& s : h.random) s = r.U64();
    h.scene = r.I32();
    // Checks made outside the Reader ask ok() first: after a failure every read gives zero, which
    // is not a value from the file.
    if (r.ok() && (h.scene < 0 || h.scene > 1000))
        r.Fail("scene " + std::to_string(h.scene) + " is out of range");
    h.mode = r.Text("mode", kMaxText);
    h.realtimeAtStart = r.F64("real clock", 0.0, 1.0e9);
    h.frameCountAtStart = r.I64();
    h.fixedStepCountAtStart = r.I64();
    if (r.ok() && (h.frameCountAtStart < 0 || h.fixedStepCountAtStart < 0))
        r.Fail("negative frame or step count at the start");
    h.userV = r.F32("throttle", -kMaxInput, kMaxInput);
    h.userB = r.F32("foot brake", -kMaxInput, kMaxInput);
    h.userH = r.F32("handbrake", -kMaxInput, kMaxInput);
    // The smallest entry is two empty texts: a two-byte length for the name and a four-byte one
    // for the value.
    const std::uint32_t keys = r.Count("save key", kMaxKeys, 2 + 4);
    // The entry in which a read fails may still be appended; that does no harm, as the whole run
    // is dropped at the end.
    for (std::uint32_t i = 0; i < keys && r.ok(); ++i) {
        std::string key = r.Text("save key name", kMaxText);
        std::string text = r.Text("save key text", kMaxKeyValue);
        if (r.ok() && !KnownKey(key)) r.Fail("unknown save key \"" + key.substr(0, 40) + "\"");
        h.keys.emplace_back(std::move(key), std::move(text));
    }
    const std::uint32_t sets = r.Count("field setting", kMaxKeys, 2);
    for (std::uint32_t i = 0; i < sets && r.ok(); ++i)
        h.sets.push_back(r.Text("field setting", kMaxText));
    h.driver = r.Text("driver", kMaxText);
    if (r.ok() && !h.driver.empty() && h.driver != "autopilot")
        r.Fail("unknown driver \"" + h.driver.substr(0, 40) + "\"");
    const std::uint32_t cars = r.U32();
    if (r.ok() && (cars < 1 || cars > static_cast<std::uint32_t>(kReplayMaxCars)))
        r.Fail("impossible car count " + std::to_string(cars));
    // Stored even when just refused. Count gives 0 after a failure, so no loop below runs with the
    // bad number.
    h.cars = static_cast<int>(cars);

    const std::uint32_t frames = r.Count("frames", kMaxFrames, kFrameBytes);
    // Count has compared the number with the bytes left, so this allocation is bounded by the size
    // of the payload.
    run.frames.resize(frames);
    std::uint64_t framedSteps = 0;
    for (ReplayFrame& f : run.frames) {
        f.realDt = r.F32("frame time", 0.0f, kMaxFrameSeconds);
        f.timeScale = r.F32("time scale", 0.0f, kMaxTimeScale);
        f.steps = r.U8();
        f.flags = r.U8();
        if (r.ok() && f.steps > kMaxStepsPerFrame)
            r.Fail("a frame of " + std::to_string(f.steps) + " steps");
        framedSteps += f.steps;
        if (!r.ok()) break;
    }
    // Frames say how many steps each one ran and the step list holds their input, so the totals
    // must agree: frames of 1, 0 and 2 steps need 3 records.
    const std::uint32_t steps = r.Count("steps", kMaxSteps, kStepBytes);
    if (r.ok() && steps != framedSteps)
        r.Fail("the frames hold " + std::to_string(framedSteps) + " steps, the file " +
               std::to_string(steps));
    run.steps.resize(steps);
    for (ReplayStep& s : run.steps) {
        s.input.steering = r.F32("steering", -kMaxInput, kMaxInput);
        s.input.accel = r.F32("throttle", -kMaxInput, kMaxInput);
        s.input.footbrake = r.F32("foot brake", -kMaxInput, kMaxInput);
        s.input.handbrake = r.F32("handbrake", -kMaxInput, kMaxInput);
        s.flags = r.U8();
        if (!r.ok()) break;
    }
    // The record grows with the cars: 44 bytes for one car, 164 for four.
    const std::uint32_t keyframes =
        r.Count("keyframes", kMaxSteps, 4 + kPoseBytes * static_cast<std::size_t>(h.cars));
    run.keyframeSteps.reserve(keyframes);
    run.keyframePoses.reserve(static_cast<std::size_t>(keyframes) * cars);
    for (std::uint32_t k = 0; k < keyframes && r.ok(); ++k) {
        const std::uint32_t step = r.U32();
        // Keyframes must name existing steps in strictly rising order. With 100 steps, 49 then 99
        // passes, while a repeated 99 or a step 100 is refused.
        if (r.ok() &&
            (step >= steps || (!run.keyframeSteps.empty() && step <= run.keyframeSteps.back())))
            r.Fail("keyframe " + std::to_string(k) + " is out of order");
        run.keyframeSteps.push_back(step);
        for (std::uint32_t c = 0; c < cars; ++c) {
            CarPose p;
            p.position = r.V3("car position", kMaxCoordinate);
            p.rotation = r.Q("car rotation");
            p.velocity = r.V3("car velocity", kMaxSpeed);
            run.keyframePoses.push_back(p);
        }
    }
    const std::uint32_t track = r.Count("track points", kMaxSteps, kTrackBytes);
    run.track.reserve(track);
    for (std::uint32_t i = 0; i < track && r.ok(); ++i) {
        TrackPoint t;
        t.step = r.U32();
        // The same order rule as for the keyframes.
        if (r.ok() && (t.step >= steps || (!run.track.empty() && t.step <= run.track.back().step)))
            r.Fail("track point " + std::to_string(i) + " is out of order");
        t.position = r.V3("track position", kMaxCoordinate);
        t.rotation = r.Q("track rotation");
        run.track.push_back(t);
    }
    ReplayResult& res = run.result;
    res.ended = r.U8() != 0;
    res.finished = r.U8() != 0;
    // Negative values are allowed because ReplayCapture reads them as "Go!" not seen.
    res.goTime = r.F32("go time", -1.0f, 1.0e8f);
    res.finishTime = r.F32("finish time", 0.0f, 1.0e8f);
    res.place = r.I32();
    if (r.ok() && (res.place < 0 || res.place > kReplayMaxCars)) r.Fail("impossible place");
    res.rallyMinutes = r.F32("rally minutes", -1.0e6f, 1.0e6f);
    res.prize = r.Text("prize", kMaxText);
    res.message = r.Text("message", kMaxText);
    res.endTime = r.F64("end time", 0.0, 1.0e9);
    // Bytes left over mean that the counts and the layout do not account for the payload, even
    // though its size and checksum were right.
    if (r.ok() && r.left() != 0) r.Fail(std::to_string(r.left()) + " stray bytes in the payload");
    if (!r.ok()) {
        why = r.why;
        return std::nullopt;
    }
    return run;
}

bool WriteReplayFile(const std::filesystem::path& file, const ReplayRun& run, std::string& error) {
    // The run is encoded completely in memory before the file is touched.
    return WriteFileAtomically(file, EncodeReplay(run), error);
}

std::optional<ReplayRun> ReadReplayFile(const std::filesystem::path& file, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (ec || !fs::exists(status)) {
        error = file.string() + ": no such file";
        return std::nullopt;
    }
    // A directory or a pipe has no size to check, and opening a pipe could block.
    if (!fs::is_regular_file(status)) {
        error = file.string() + ": not a regular file";
        return std::nullopt;
    }
    const auto size = fs::file_size(file, ec);
    // Asked before reading, because the whole file goes into one string.
    if (ec || size > kReplayMaxFileBytes) {
        error = file.string() + ": " + (ec ? ec.message() : "larger than a replay can be");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has failed without reaching its end, and is caught here too.
    if (!in.good() && !in.eof()) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::string why;
    auto run = DecodeReplay(bytes, why);
    if (!run) error = file.string() + ": " + why;
    return run;
}

}  // namespace dustrun
