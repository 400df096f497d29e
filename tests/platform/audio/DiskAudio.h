#pragma once
// The audio device as SDL's disk driver: every sample the mixer hands the device is written to a
// file, which tests read back. Opens the game's audio for its lifetime.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/audio/Audio.h"

namespace testing_support {

class DiskAudio {
public:
    /// `delayMs` between buffers: 1 runs the file far ahead of real time, so tests wait little;
    /// the buffer's own length (23) keeps the pace of a real device.
    explicit DiskAudio(int delayMs = 1)
        : file_(std::filesystem::temp_directory_path() /
                ("mazerace-audio-" + std::to_string(::getpid()) + ".raw")) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", std::to_string(delayMs).c_str(), 1);
        open_ = platform::Audio::Open();
    }
    ~DiskAudio() {
        platform::Audio::Close();
        std::error_code ec;
        std::filesystem::remove(file_, ec);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    bool open() const { return open_; }

    /// Samples the device has written so far.
    size_t Written() const {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(file_, ec);
        return ec ? 0 : static_cast<size_t>(bytes / sizeof(float));
    }
    /// Waits (up to a few seconds of real time) until `count` samples have been written.
    bool WaitFor(size_t count) const {
        for (int i = 0; i < 500 && Written() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Written() >= count;
    }
    /// `count` samples from `from` on (fewer when the file is shorter).
    std::vector<float> Read(size_t from, size_t count) const {
        const size_t end = std::min(Written(), from + count);
        std::vector<float> samples(end > from ? end - from : 0);
        std::ifstream in(file_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from * sizeof(float)));
        in.read(reinterpret_cast<char*>(samples.data()),
                static_cast<std::streamsize>(samples.size() * sizeof(float)));
        return samples;
    }
    /// Everything written so far.
    std::vector<float> ReadAll() const { return Read(0, Written()); }

    static float Peak(const std::vector<float>& samples) {
        float p = 0;
        for (float s : samples) p = std::max(p, std::fabs(s));
        return p;
    }

    /// How much of `sound` starts somewhere in the first `lags` samples of `written`: about 1
    /// where it plays there (whatever else plays with it), about 0 where it does not. Its
    /// strength at the best start, measured against the sound itself.
    static float Presence(const std::vector<float>& written, const std::vector<float>& sound,
                          size_t lags) {
        double energy = 0;
        for (float v : sound) energy += double(v) * v;
        if (energy == 0) return 0;
        double best = 0;
        for (size_t lag = 0; lag < lags && lag + sound.size() <= written.size(); ++lag) {
            double dot = 0;
            for (size_t i = 0; i < sound.size(); ++i) dot += double(written[lag + i]) * sound[i];
            best = std::max(best, dot / energy);
        }
        return static_cast<float>(best);
    }

private:
    std::filesystem::path file_;
    bool open_ = false;
};

}  // namespace testing_support
