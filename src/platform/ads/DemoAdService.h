#pragma once
#include <string>

#include "platform/Ref.h"
#include "platform/ads/AdService.h"

namespace platform {

class SceneObject;

/// The stand-in advert of the desktop build: a full-screen panel over everything, with a
/// countdown, that closes itself after a few real seconds (5 by default, from
/// assets/content/platform.json) or when the player presses its close control. Always ready
/// while no advert is showing. It keeps running while the game's time is stopped.
class DemoAdService : public AdService {
public:
    bool IsReady(std::string_view placement) override;
    void Show(std::string_view placement) override;
    bool IsShowing() override;

    /// The overlay's root object while an advert shows.
    SceneObject* overlay() const { return overlay_.get(); }

private:
    Ref<SceneObject> overlay_;
};

}  // namespace platform
