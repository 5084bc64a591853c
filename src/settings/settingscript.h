#pragma once
// The settings panel: shows the saved settings in its controls and saves every change at once.
// It applies nothing itself; the values take effect when the next scene starts.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace dustrun {

class Dropdown;
class Image;
class Slider;
class Toggle;

class settingscript : public Component {
  public:
    // ---- designer ----
    Ref<Toggle> bgm;
    Ref<Toggle> showbuildingswitch;
    Ref<Toggle> showpropsswitch;
    Ref<Toggle> steeringassistswitch;
    Ref<Toggle> reflectionsw;
    Ref<Toggle> reflectionterrain;
    Ref<Toggle> fogswitch;
    Ref<Toggle> ghostswitch;
    Ref<Slider> steeringsens;
    Ref<Slider> terdetail;
    Ref<Slider> treedist;
    Ref<Slider> fpsset;
    Ref<Slider> dpiset;
    Ref<Dropdown> input;
    std::vector<std::string> conicons;  // sprite names: 0 "Steering", 1 "Touch", 2 "Tilt"
    Ref<Image> conimage;

    void Start() override { conupdate(); }
    void conupdate();

    void bgmfun(bool tick);
    void showbuilding(bool tick);
    void showprops(bool tick);
    void steeringassist(bool tick);
    void reflectionfun(bool tick);
    void terreflectionfun(bool tick);
    void fognfun(bool tick);
    void ghostfun(bool tick);  // on: no ghost car drives in the races
    void steeringsensi(float val);
    void sobdetail(float val);
    void treedisval(float val);
    void setfps(float val);
    void setdpi(float val);
    void inputmeth(int val);

    void LowSettings();
    void MidSettings();
    void Highsetting();
    void Veryhigh();

  private:
    void ShowIcon(int index);
};

}  // namespace dustrun
