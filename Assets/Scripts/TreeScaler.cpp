#include "Assets/Scripts/TreeScaler.h"

#include <cmath>

#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

void TreeScaler::Bind(FieldBinder& b) {
    b("scaleAmountPercentage", scaleAmountPercentage);
    b("speed", speed);
}

void TreeScaler::Start() { initialScale = gameObject().localScale; }

void TreeScaler::Update() {
    float factor = 1 + scaleAmountPercentage * std::sin(static_cast<float>(Time::time) * speed);
    gameObject().localScale = initialScale * factor;
}
