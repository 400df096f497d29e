#pragma once
// Where a frame's time goes, for the benchmarks and the performance report: while switched on,
// the engine times every frame hook call by component type, and a few costly passes (the
// physics world, drawing, path searches) by name. Off, each timing point is one test of a flag.
#include <chrono>
#include <map>
#include <string>
#include <typeinfo>

namespace platform {

class FrameProfile {
public:
    static void SetEnabled(bool on) { enabled_ = on; }
    static bool enabled() { return enabled_; }
    /// Adds `seconds` to the named bucket.
    static void Add(const std::string& bucket, double seconds);
    /// Seconds per bucket since the last Reset; buckets may nest (a search inside a bot's
    /// update counts in both).
    static const std::map<std::string, double>& Totals();
    static void Reset();
    /// The readable name of a type ("game::Enemy"), worked out once per type.
    static const std::string& TypeName(const std::type_info& type);

private:
    static inline bool enabled_ = false;
};

/// Times the enclosing block into `bucket` while the profile is on.
class ProfileScope {
public:
    explicit ProfileScope(const char* bucket)
        : bucket_(FrameProfile::enabled() ? bucket : nullptr) {
        if (bucket_) start_ = std::chrono::steady_clock::now();
    }
    ~ProfileScope() {
        if (bucket_)
            FrameProfile::Add(
                bucket_,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    const char* bucket_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace platform
