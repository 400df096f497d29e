#include "platform/ads/DemoAdService.h"

#include <cmath>

#include "platform/Content.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

constexpr int kOverlayOrder = 30000;  // over every canvas of the game

/// Counts the advert down in real time and closes it.
class DemoAdvert : public Component {
public:
    double seconds = 5;
    double startedAt = 0;
    std::string countdownFormat;
    Ref<Text> countdown;

    void Update() override {
        double left = seconds - (Time::realtimeSinceStartup() - startedAt);
        if (left <= 1e-6) {
            Destroy(sceneObject());
            return;
        }
        if (countdown) countdown->text = Format(static_cast<int>(std::ceil(left - 1e-6)));
    }
    std::string Format(int n) const {
        std::string s = countdownFormat;
        if (auto at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, std::to_string(n));
        return s;
    }
};

Color ColorAt(const ContentFile& f, const std::string& key) {
    auto c = Color::FromHexString(f.Get<std::string>(key));
    if (!c) throw ContentError(f.name() + ": key '" + key + "' is not a #RRGGBB[AA] colour");
    return *c;
}

Text& AddLabel(SceneObject& parent, const char* name, std::string text, Vec2 at, Vec2 pos,
               Vec2 size, float fontSize) {
    SceneObject& o = SceneObject::Create(name, &parent);
    o.AddComponent<RectTransform>().Set(at, pos, size);
    Text& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    return t;
}

}  // namespace

bool DemoAdService::IsReady(std::string_view placement) {
    return !placement.empty() && !IsShowing();
}

bool DemoAdService::IsShowing() {
    return overlay_.alive();
}

void DemoAdService::Show(std::string_view placement) {
    if (!IsReady(placement)) {
        Log::Warn("advert '" + std::string(placement) + "' is not ready");
        return;
    }
    ContentFile content = ContentFile::Load("platform");
    const std::string k = "demoAdvert/";

    SceneObject& root = SceneObject::Create("Advert");
    SurviveSceneLoads(root);
    root.AddComponent<Canvas>().sortingOrder = kOverlayOrder;

    SceneObject& backdrop = SceneObject::Create("Backdrop", &root);
    backdrop.AddComponent<RectTransform>().Stretch();
    Image& bg = backdrop.AddComponent<Image>();
    bg.color = ColorAt(content, k + "backgroundColor");
    bg.raycastTarget = true;  // the game underneath gets no presses while the advert shows

    Color accent = ColorAt(content, k + "accentColor");
    AddLabel(root, "Title", content.Get<std::string>(k + "title"), anchor::kCenter, {0, 300},
             {900, 200}, 140)
        .color = accent;
    AddLabel(root, "Body", content.Get<std::string>(k + "body"), anchor::kCenter, {0, 0},
             {900, 300}, 60);
    Text& count = AddLabel(root, "Countdown", "", anchor::kCenter, {0, -300}, {900, 120}, 70);

    SceneObject& close = SceneObject::Create("Close", &root);
    close.AddComponent<RectTransform>().Set(anchor::kTopRight, {-110, -110}, {150, 150});
    Button& button = close.AddComponent<Button>();
    button.color = Color{1, 1, 1, 0.15f};
    AddLabel(close, "Label", content.Get<std::string>(k + "close"), anchor::kCenter, {0, 0},
             {150, 150}, 80);

    auto& advert = root.AddComponent<DemoAdvert>();
    advert.seconds = content.Get<double>(k + "seconds");
    advert.startedAt = Time::realtimeSinceStartup();
    advert.countdownFormat = content.Get<std::string>(k + "countdown");
    advert.countdown = &count;
    count.text = advert.Format(static_cast<int>(std::ceil(advert.seconds)));

    Ref<SceneObject> rootRef = &root;
    button.onClick.AddListener(advert, [rootRef] {
        if (rootRef.alive()) Destroy(*rootRef);
    });
    overlay_ = &root;
}

}  // namespace platform
