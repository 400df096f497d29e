/*
 * Draws the game scene off screen at intervals while a round runs, keeps just the newest picture
 * in memory, and saves it as a PNG after the loop's last frame. The recorder hangs on two loop
 * hooks that share it, and its failures reach the caller through a shared flag. A separate guard
 * object points saved data at a fresh temporary folder and deletes that folder when it goes.
 */
#include "app/DemoRound.h"

#include <stdlib.h>

#include <cstdio>
#include <optional>
#include <system_error>

#include "content/Scenes.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/app/FrameLoop.h"
#include "platform/render/Pixels.h"
#include "platform/render/SdlRenderer.h"
#include "platform/storage/DataFolder.h"

namespace app {
namespace {

// Every five seconds of play: drawing a picture off screen costs far more than a frame.
constexpr int kFramesBetweenPictures = 150;

struct LastRoundPicture {
    std::string path;
    std::shared_ptr<bool> ok;
    std::optional<platform::Pixels> picture;
    int framesInRound = 0;

    void BeforeFrame() {
        if (platform::SceneManager::GetActiveScene().buildIndex() != game::kGameScene) {
            framesInRound = 0;
            return;
        }
        // The count is tested before it grows, so pictures fall on frames 0, 150, 300 of a round,
        // and even a very short round leaves one.
        if (framesInRound++ % kFramesBetweenPictures != 0) return;
        auto& renderer = platform::Engine::Current().GetOrAddSubsystem<platform::SdlRenderer>();
        if (!renderer.isOpen() &&
            !renderer.OpenHeadless(platform::Screen::width(), platform::Screen::height())) {
            std::fprintf(stderr, "mazerace: cannot draw the picture of the round\n");
            *ok = false;
            return;
        }
        picture = renderer.RenderNow();
    }

    void Write() {
        if (!picture) {
            std::fprintf(stderr, "mazerace: no round was played: %s not written\n", path.c_str());
            *ok = false;
            return;
        }
        std::string error;
        if (!picture->SavePng(path, &error)) {
            std::fprintf(stderr, "mazerace: cannot write %s: %s\n", path.c_str(), error.c_str());
            *ok = false;
        }
    }
};

}  // namespace

void InstallLastRoundPicture(platform::LoopSettings& loop, const std::string& path,
                             std::shared_ptr<bool> ok) {
    auto keeper = std::make_shared<LastRoundPicture>();
    keeper->path = path;
    keeper->ok = std::move(ok);
    platform::AddBeforeFrame(loop, [keeper](int) { keeper->BeforeFrame(); });
    // The hook already there is copied first, since the assignment below replaces it; it still
    // runs, ahead of the write.
    auto after = loop.afterLastFrame;
    loop.afterLastFrame = [keeper, after] {
        if (after) after();
        keeper->Write();
    };
}

DemoDataFolder::DemoDataFolder() {
    std::error_code ec;
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "mazerace-demo-XXXXXX").string();
    // mkdtemp fills in the X's inside `pattern` itself. On failure `path_` stays empty, which
    // makes ok() false and keeps the destructor from removing anything.
    if (ec || !mkdtemp(pattern.data())) return;
    path_ = pattern;
    platform::DataFolder::SetOverride(path_);
}

DemoDataFolder::~DemoDataFolder() {
    std::error_code ec;
    if (ok()) std::filesystem::remove_all(path_, ec);
}

}  // namespace app
