#include "platform/tools/FrameProfile.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeindex>
#include <unordered_map>

namespace platform {
namespace {

std::map<std::string, double>& TheTotals() {
    static std::map<std::string, double> totals;
    return totals;
}

}  // namespace

void FrameProfile::Add(const std::string& bucket, double seconds) {
    TheTotals()[bucket] += seconds;
}

const std::map<std::string, double>& FrameProfile::Totals() {
    return TheTotals();
}

void FrameProfile::Reset() {
    TheTotals().clear();
}

const std::string& FrameProfile::TypeName(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::string> names;
    auto [it, added] = names.try_emplace(std::type_index(type));
    if (added) {
        int status = 0;
        char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        it->second = status == 0 && readable ? readable : type.name();
        std::free(readable);
    }
    return it->second;
}

}  // namespace platform
