#include "menu/menu_back.h"

#include "platform/ads/ad_services.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/focus_marks.h"
#include "platform/ui/loading_panel.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_layout.h"

namespace dustrun {

void MenuBack::Update() {
    InputState& in = engine().input();
    in.escapeClaimed = true;
    // An open full-screen ad takes the keys itself.
    if (engine().ads().house().overlay()) return;
    if (in.GetKeyDown("escape") || in.GetKeyDown("padback")) back();
}

void MenuBack::back() {
    const std::vector<UiElement> layout =
        LayoutUi(scene(), engine().screenWidth, engine().screenHeight);
    for (const UiElement& e : layout) {
        if (e.loading) return;  // the next scene is on its way
        if (e.dropdown && e.ownControl && e.dropdown->expanded()) {
            e.dropdown->Hide();
            return;
        }
    }
    // The topmost view's back button: the last one over the topmost pop-up's backdrop.
    const std::vector<const UiElement*> controls = FocusCandidates(layout);
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if ((*it)->button && (*it)->object->Find<BackButton>()) {
            (*it)->button->Click();
            return;
        }
    quitquestion->SetActive(true);
}

void MenuBack::quit() {
    DebugLog::Write("quit from the menu");
    engine().Quit();
}

}  // namespace dustrun
