#include "platform/render/SdlRenderer.h"

#include "platform/Log.h"
#include "platform/input/Input.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/sdl/Backend.h"
#include "platform/ui/UiSystem.h"

namespace platform {

SdlRenderer::SdlRenderer() : backend_(std::make_unique<sdl::Backend>()) {
    // Present from the first frame on, so their hooks are in place before drawing starts.
    TheRenderWorld();
    TheUiSystem();
}

SdlRenderer::~SdlRenderer() = default;

bool SdlRenderer::OpenWindow(const WindowSettings& s) {
    backend_ = std::make_unique<sdl::Backend>();
    return backend_->OpenWindow(s.title, s.width, s.height, s.resizable, s.vsync);
}

bool SdlRenderer::OpenHeadless(int width, int height) {
    backend_ = std::make_unique<sdl::Backend>();
    return backend_->OpenHeadless(width, height);
}

bool SdlRenderer::isOpen() const {
    return backend_->open();
}
bool SdlRenderer::hasWindow() const {
    return backend_->window != nullptr;
}

void SdlRenderer::RequestScreenshot(std::string path) {
    screenshotPath_ = std::move(path);
    screenshotError_.clear();
}

void SdlRenderer::Render() {
    if (!backend_->open()) return;
    if (!hasWindow() && !screenshotPending()) return;
    backend_->DrawFrame(TheRenderWorld(), TheUiSystem());
    if (screenshotPending()) Capture();  // read back before the picture is presented
    if (hasWindow()) backend_->Present();
}

void SdlRenderer::Capture() {
    std::string path = std::move(screenshotPath_);
    screenshotPath_.clear();
    Pixels shot = backend_->ReadPixels();
    if (shot.empty()) {
        screenshotError_ = "the picture could not be read back";
    } else if (!shot.SavePng(path, &screenshotError_)) {
        screenshotError_ = path + ": " + screenshotError_;
    } else {
        Log::Info("screenshot written to " + path);
    }
}

Pixels SdlRenderer::RenderNow() {
    if (!backend_->open()) return {};
    backend_->DrawFrame(TheRenderWorld(), TheUiSystem());
    return backend_->ReadPixels();
}

}  // namespace platform
