#include "platform/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/Application.h"
#include "platform/BackHandler.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ScrollView.h"

namespace {

Vec2 Middle(const GameObject& o) {
    CanvasRect r = o.WorldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace

std::vector<Button*> KeyboardFocus::Reachable(Application& app) {
    std::vector<Button*> found;
    Scene* scene = app.scene();
    if (!scene) return found;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (!o.activeSelf() || o.destroyed()) return;
        if (auto* button = o.GetComponent<Button>(); button && button->enabled && button->interactable && o.hasRect)
            if (app.HitTest(Middle(o)) == &o) found.push_back(button);
        for (auto& child : o.Children()) visit(*child);
    };
    for (auto& root : scene->Roots()) visit(*root);
    // Rows of 40 canvas units read top to bottom (the canvas's y grows upwards), each left to right.
    auto row = [](const Button* b) { return std::floor(-Middle(b->gameObject()).y / 40.0f); };
    std::stable_sort(found.begin(), found.end(), [&](const Button* a, const Button* b) {
        float ra = row(a), rb = row(b);
        if (ra != rb) return ra < rb;
        return Middle(a->gameObject()).x < Middle(b->gameObject()).x;
    });
    return found;
}

GameObject* KeyboardFocus::Focused(Application& app) const {
    if (path.empty() || !app.scene()) return nullptr;
    GameObject* o = app.scene()->Find(path);
    if (!o || !o->activeInHierarchy() || app.HitTest(Middle(*o)) != o) return nullptr;
    return o;
}

void KeyboardFocus::Step(Application& app, int by) {
    std::vector<Button*> controls = Reachable(app);
    if (controls.empty()) return Clear();
    int count = static_cast<int>(controls.size());
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (controls[i]->gameObject().Path() == path) at = i;
    int next = at < 0 ? (by > 0 ? 0 : count - 1) : ((at + by) % count + count) % count;
    path = controls[next]->gameObject().Path();
}

void KeyboardFocus::Move(Application& app, Vec2 direction) {
    GameObject* from = Focused(app);
    if (!from) return Step(app, 1);
    Vec2 start = Middle(*from);
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : Reachable(app)) {
        if (&b->gameObject() == from) continue;
        Vec2 d = Middle(b->gameObject()) - start;
        float along = d.x * direction.x + d.y * direction.y;
        float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // Only what lies that way: a control a little higher but far to the side is not "up".
        if (along <= 1 || across > 2 * along) continue;
        // The nearest control that way, one straight ahead before one off to the side.
        float score = along + 2 * across;
        if (!best || score < bestScore) best = b, bestScore = score;
    }
    if (best) path = best->gameObject().Path();
}

void KeyboardFocus::Reveal(Application& app) {
    GameObject* focused = Focused(app);
    if (!focused) return;
    ScrollView* list = nullptr;
    for (GameObject* o = focused->parent(); o && !list; o = o->parent()) list = o->GetComponent<ScrollView>();
    if (!list) return;
    // Seen whole: a tap near each corner lands on the control, not on what covers it (the
    // bottom bar over the kitchens) or on what lies beyond the list's edge.
    auto seen = [&] {
        CanvasRect r = focused->WorldRect();
        float ix = std::min(6.0f, r.width / 4), iy = std::min(6.0f, r.height / 4);
        for (Vec2 p : {Vec2{r.x + ix, r.y + iy}, Vec2{r.x + r.width - ix, r.y + iy}, Vec2{r.x + ix, r.y + r.height - iy},
                       Vec2{r.x + r.width - ix, r.y + r.height - iy}}) {
            GameObject* hit = app.HitTest(p);
            while (hit && hit != focused) hit = hit->parent();
            if (!hit) return false;
        }
        return true;
    };
    CanvasRect view = list->gameObject().WorldRect();
    float viewMiddle = view.y + view.height / 2;
    for (int step = 0; step < 200 && !seen(); ++step) {
        // Below the list's middle: the content comes up (a larger offset), else down.
        float before = list->offset();
        bool below = Middle(*focused).y < viewMiddle;
        list->ScrollTo(before + (below ? 10.0f : -10.0f));
        if (list->offset() == before) break;
    }
}

void KeyboardFocus::HandleKeys(Application& app) {
    std::string before = path;
    if (Input::GetKeyDown(Key::Tab)) Step(app, 1);
    if (Input::GetKeyDown(Key::BackTab)) Step(app, -1);
    if (Input::GetKeyDown(Key::Up)) Move(app, {0, 1});
    if (Input::GetKeyDown(Key::Down)) Move(app, {0, -1});
    if (Input::GetKeyDown(Key::Left)) Move(app, {-1, 0});
    if (Input::GetKeyDown(Key::Right)) Move(app, {1, 0});
    if (path != before) Reveal(app);
    if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space)) {
        if (GameObject* focused = Focused(app))
            if (auto* button = focused->GetComponent<Button>()) button->Press();
    }
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Back)) {
        // The panel on top is the one whose controls are in reach; the last close control in
        // the tree is drawn over any other. A question without one (Yes/No) is answered "No".
        Button* close = nullptr;
        Button* no = nullptr;
        for (Button* b : Reachable(app)) {
            if (b->gameObject().name == "Close") close = b;
            if (b->gameObject().name == "Cancel") no = b;
        }
        if (!close) close = no;
        if (!close) return;
        // What holds the control may answer the key itself (a video asks before it stops).
        for (GameObject* o = &close->gameObject(); o; o = o->parent())
            if (auto* handler = o->GetComponent<BackHandler>(); handler && handler->OnBack()) return;
        close->Press();
    }
}
