#include "profile/savenotice.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/ui/text.h"

namespace dustrun {

std::string savenotice::FailureText(const std::string& reason) {
    return "Your progress could not be saved: " + reason + ".";
}

void savenotice::Update() {
    SaveStore& save = engine().save();
    if (save.FailureCount() != save.ToldFailures()) {
        save.MarkFailuresTold();
        // A notice given by the game itself stays up: what fails after it has the same cause.
        const bool told = told_ && window->active();
        if (save.LastFailure() && !told) {
            show(FailureText(SaveFailureReason(*save.LastFailure())));
            told_ = false;
        }
    }
    if (hideat > 0.0 && scene().time().realtimeSinceStartup >= hideat) close();
}

void savenotice::show(std::string text) {
    // What has failed so far is in this text or superseded by it.
    engine().save().MarkFailuresTold();
    message->text = std::move(text);
    window->SetActive(true);
    hideat = seconds > 0.0f ? scene().time().realtimeSinceStartup + seconds : 0.0;
    told_ = true;
}

void savenotice::close() {
    window->SetActive(false);
    hideat = 0.0;
    told_ = false;
}

}  // namespace dustrun
