/*
 * Makes the whole clip library, prints a line of length, peak and RMS level per clip and, given a
 * folder, writes a WAV file right after that line. Numbers go out byte by byte, so the file does
 * not depend on the machine's byte order. The first failure ends the run with 1, and files already
 * written stay.
 */
#include "app/clips_command.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <string>

#include "platform/audio/clip_library.h"

namespace dustrun {
namespace {

void Put16(std::ofstream& f, std::uint16_t v) {
    char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
// Low byte first, as WAV wants it: 44100, which is 0xAC44, gives 44 AC 00 00.
void Put32(std::ofstream& f, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

bool WriteWav(const std::filesystem::path& path, const AudioClip& clip) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const auto bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out the file's first 8 bytes: 3 samples make 6 data bytes, so 42 here
    // in a file of 50.
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, static_cast<std::uint32_t>(clip.sampleRate));
    Put32(f, static_cast<std::uint32_t>(clip.sampleRate * 2));
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, bytes);
    // Clamped first, as a louder sample would not fit in 16 bits: 1.5 becomes 32767, and 0.5
    // becomes 16384.
    for (float v : clip.samples)
        Put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(
                     std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    return static_cast<bool>(f);
}

}  // namespace

int RunClipsCommand(const std::filesystem::path& outDir, std::ostream& out, std::ostream& err) {
    double seconds = ClipLibrary::SynthesizeAll();
    out << "made " << ClipLibrary::Names().size() << " clips in " << std::fixed
        << std::setprecision(1) << seconds * 1000.0 << " ms\n";
    if (!outDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(outDir, ec);
        if (ec) {
            err << "dustrun: cannot make " << outDir.string() << ": " << ec.message() << "\n";
            return 1;
        }
    }
    for (std::string_view name : ClipLibrary::Names()) {
        const AudioClip& clip = *ClipLibrary::Get(name);
        float peak = 0.0f;
        double energy = 0.0;
        for (float v : clip.samples) {
            peak = std::max(peak, std::fabs(v));
            energy += static_cast<double>(v) * v;
        }
        // Samples 0.5 and -0.5 have energy 0.5, mean 0.25 and so RMS 0.5. An empty clip gives 0
        // instead of dividing by zero.
        double rms = clip.samples.empty() ? 0.0 : std::sqrt(energy / clip.samples.size());
        out << std::left << std::setw(18) << name << std::right << std::setprecision(3)
            << std::setw(8) << clip.length() << " s  peak " << peak << "  rms " << rms << "\n";
        if (outDir.empty()) continue;
        std::filesystem::path file = outDir / (std::string(name) + ".wav");
        if (!WriteWav(file, clip)) {
            err << "dustrun: cannot write " << file.string() << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace dustrun
