#pragma once
// Designer-tuned values from assets/content/*.json, read once at start-up. Every failure names
// the file, the key and what was expected.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One parsed content file.
class ContentFile {
public:
    /// Loads assets/content/<name>.json (the asset folder can be moved with MAZERACE_ASSETS).
    static ContentFile Load(const std::string& name);
    static ContentFile FromJson(std::string name, nlohmann::json json);

    /// The folder holding content/ and fonts/.
    static std::filesystem::path AssetDir();

    /// The value at a '/'-separated key path ("player/speed"), converted to T.
    template <class T>
    T Get(const std::string& path) const {
        const nlohmann::json& node = At(path);
        try {
            return node.get<T>();
        } catch (const nlohmann::json::exception&) {
            throw ContentError(name_ + ": key '" + path + "' is " + node.type_name() +
                               ", expected " + Expected<T>());
        }
    }
    /// As Get, with a fallback when the key is absent (a present key of the wrong type throws).
    template <class T>
    T Get(const std::string& path, const T& fallback) const {
        return Has(path) ? Get<T>(path) : fallback;
    }
    bool Has(const std::string& path) const;
    /// The raw node, for lists of records.
    const nlohmann::json& At(const std::string& path) const;
    const std::string& name() const { return name_; }

private:
    template <class T>
    static const char* Expected() {
        if constexpr (std::is_same_v<T, bool>) return "a boolean";
        else if constexpr (std::is_integral_v<T>) return "a whole number";
        else if constexpr (std::is_floating_point_v<T>) return "a number";
        else if constexpr (std::is_same_v<T, std::string>) return "a string";
        else return "a value of another shape";
    }

    std::string name_;
    nlohmann::json json_;
};

}  // namespace platform
