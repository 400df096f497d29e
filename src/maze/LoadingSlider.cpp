#include "maze/LoadingSlider.h"

#include "maze/MazeGenerator.h"
#include "platform/Time.h"

namespace game {

void LoadingSlider::OnCreate() {
    slider = GetComponent<platform::Slider>();
}

void LoadingSlider::Update() {
    if (!mazeGenerator || !slider) return;
    const float v = static_cast<float>(mazeGenerator->ActivatedCells);
    // Strictly greater: a bar whose maximum equals the cell count never reports loaded.
    if (slider->maxValue < v) {
        if (loadedFrame < 0) loadedFrame = platform::Time::frameCount();
        OnLoaded.Invoke();
    } else {
        slider->SetValue(v);
    }
}

}  // namespace game
