// What the kitchen's figures cost: a frame of many walking chefs when nothing is drawn
// (headless), and the placed parts of one chef when it is drawn.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Time.h"

namespace {

struct Crowd {
    Scene scene{"Crowd"};
    std::vector<SkeletonAnimation*> figures;
    explicit Crowd(int count) {
        SkeletonData::SetFolder(CHEF_DATA_DIR);
        for (int i = 0; i < count; ++i) {
            auto* figure = scene.CreateObject("Chef")->AddComponent<SkeletonAnimation>();
            figure->skeleton = "chef";
            figure->SetAnimation(0, i % 2 ? "Run_01" : "Run_02", true);
            figures.push_back(figure);
        }
        Time::deltaTime = 1.0f / 60;
    }
};

void FrameOfWalkingChefs(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (auto* figure : crowd.figures) figure->Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameOfWalkingChefs)->Arg(500);

void PartsOfOneDrawnChef(benchmark::State& state) {
    Crowd crowd(1);
    std::vector<SpriteDraw> parts;
    for (auto _ : state) {
        crowd.figures[0]->Update();
        parts.clear();
        crowd.figures[0]->AppendDraws(parts);
        benchmark::DoNotOptimize(parts.data());
    }
}
BENCHMARK(PartsOfOneDrawnChef);

}  // namespace
