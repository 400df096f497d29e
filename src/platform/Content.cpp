#include "platform/Content.h"

#include <cstdlib>
#include <fstream>

namespace platform {

std::filesystem::path ContentFile::AssetDir() {
    if (const char* env = std::getenv("MAZERACE_ASSETS"); env && *env) return env;
    return MAZERACE_ASSET_DIR;
}

ContentFile ContentFile::Load(const std::string& name) {
    auto path = AssetDir() / "content" / (name + ".json");
    std::ifstream in(path);
    if (!in) throw ContentError(path.string() + ": cannot open the content file");
    try {
        return FromJson(path.filename().string(), nlohmann::json::parse(in));
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(path.string() + ": not valid JSON: " + e.what());
    }
}

ContentFile ContentFile::FromJson(std::string name, nlohmann::json json) {
    ContentFile f;
    f.name_ = std::move(name);
    f.json_ = std::move(json);
    return f;
}

bool ContentFile::Has(const std::string& path) const {
    const nlohmann::json* node = &json_;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string key = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!node->is_object() || !node->contains(key)) return false;
        node = &(*node)[key];
        if (end == std::string::npos) return true;
        start = end + 1;
    }
    return true;
}

const nlohmann::json& ContentFile::At(const std::string& path) const {
    const nlohmann::json* node = &json_;
    size_t start = 0;
    std::string walked;
    while (true) {
        size_t end = path.find('/', start);
        std::string key = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        walked += walked.empty() ? key : "/" + key;
        if (!node->is_object() || !node->contains(key))
            throw ContentError(name_ + ": missing key '" + walked + "'");
        node = &(*node)[key];
        if (end == std::string::npos) return *node;
        start = end + 1;
    }
}

}  // namespace platform
