#pragma once
// A choice of one entry from a list. The closed box shows the chosen entry; a click opens the
// list over everything else, a click on an entry chooses it and closes the list. Choosing a new
// index calls onValueChanged with it.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/value_call.h"

namespace dustrun {

class Dropdown : public Component {
  public:
    std::vector<std::string> options;
    int value = 0;
    bool interactable = true;
    float fontSize = 26.0f;    // reference pixels
    float itemHeight = 56.0f;  // reference pixels of one entry of the open list
    ValueCallList onValueChanged;

    void SetValue(int index);  // clamped into the list
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& names);
    void ClearOptions();
    const std::string& caption() const;

    bool expanded() const { return expanded_; }
    void Show();
    void Hide() { expanded_ = false; }
    void Click();  // opens a closed list, closes an open one
    bool CanInteract() const { return interactable && running(); }

    void OnStopRunning() override { expanded_ = false; }

  private:
    int Clamp(int index) const;
    bool expanded_ = false;
};

}  // namespace dustrun
