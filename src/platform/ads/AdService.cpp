#include "platform/ads/AdService.h"

#include "platform/Engine.h"
#include "platform/ads/DemoAdService.h"

namespace platform {
namespace {
struct AdServiceHolder : Subsystem {
    std::unique_ptr<AdService> service;
};
}  // namespace

AdService& AdService::Current() {
    auto& holder = Engine::Current().GetOrAddSubsystem<AdServiceHolder>();
    if (!holder.service) holder.service = std::make_unique<DemoAdService>();
    return *holder.service;
}

AdService& AdService::Install(std::unique_ptr<AdService> service) {
    auto& holder = Engine::Current().GetOrAddSubsystem<AdServiceHolder>();
    holder.service = std::move(service);
    return *holder.service;
}

}  // namespace platform
