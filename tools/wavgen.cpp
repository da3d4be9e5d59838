// Writes the two sound cues of the program folder as 16-bit PCM mono wav files at 44100 Hz:
// "start.wav", a short bright tick for a correct key, and "notify.wav", a lower, longer buzz
// for a wrong one.
//   kf_wavgen <folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int SampleRate = 44100;

// Milliseconds to a whole number of samples.
int samplesFor(double ms)
{
    return static_cast<int>(std::lround(ms * SampleRate / 1000.0));
}

std::int16_t toPcm(double value)
{
    const double clamped = value > 1.0 ? 1.0 : (value < -1.0 ? -1.0 : value);
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0));
}

// A high sine with a near-instant attack and a fast exponential decay: heard as a click with pitch.
std::vector<std::int16_t> tick()
{
    const int n = samplesFor(40);
    const int attack = samplesFor(1);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double rise = i < attack ? static_cast<double>(i) / attack : 1.0;
        const double envelope = rise * std::exp(-t / 0.008);
        const double wave = std::sin(2 * std::numbers::pi * 2400 * t) + 0.3 * std::sin(2 * std::numbers::pi * 4800 * t);
        samples[static_cast<std::size_t>(i)] = toPcm(0.55 * envelope * wave);
    }
    return samples;
}

// A low tone rich in odd harmonics (a softened square wave), held and then faded out so that it
// ends without a click.
std::vector<std::int16_t> buzz()
{
    const int n = samplesFor(150);
    const int attack = samplesFor(5);
    const int release = samplesFor(30);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        double envelope = 1.0;
        if (i < attack)
            envelope = static_cast<double>(i) / attack;
        else if (i >= n - release)
            envelope = static_cast<double>(n - 1 - i) / release;
        double wave = 0;
        for (int h = 1; h <= 9; h += 2)
            wave += std::sin(2 * std::numbers::pi * 180 * h * t) / h;
        samples[static_cast<std::size_t>(i)] = toPcm(0.45 * envelope * wave);
    }
    return samples;
}

void put16(std::string& out, std::uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void put32(std::string& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

// The canonical 44-byte header, little-endian whatever the build machine is.
std::string wavFile(const std::vector<std::int16_t>& samples)
{
    constexpr std::uint16_t channels = 1;
    constexpr std::uint16_t bits = 16;
    constexpr std::uint16_t blockAlign = channels * bits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * blockAlign);
    std::string out;
    out += "RIFF";
    put32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, channels);
    put32(out, SampleRate);
    put32(out, SampleRate * blockAlign);
    put16(out, blockAlign);
    put16(out, bits);
    out += "data";
    put32(out, dataBytes);
    for (const std::int16_t s : samples)
        put16(out, static_cast<std::uint16_t>(s));
    return out;
}

bool write(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "kf_wavgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kf_wavgen <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!write(folder + "/start.wav", wavFile(tick())) || !write(folder + "/notify.wav", wavFile(buzz())))
        return 1;
    return 0;
}
