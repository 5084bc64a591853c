/*
 * Steers the playback of a recorded run and its orbit camera. Handle turns keys, pad, mouse and
 * touch into changes of pause, speed, position and view, while Advance turns window time into
 * whole recorded frames through a running credit and then places the camera. Jump and SetOrbit
 * share the camera reference, which has to be dropped before a seek replaces the scene. Work on
 * the run's scene is done inside the session's kept heap.
 */
#include "desktop/replay_view.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/kept_heap.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"

namespace dustrun {
namespace {

constexpr double kFrame = 1.0 / 60.0;   // s of the run in one of its frames
constexpr float kOrbitDepth = 1000.0f;  // above every camera of a level
constexpr float kDragDegreesPerPixel = 0.3f;
constexpr float kKeyDegreesPerSecond = 90.0f;
constexpr float kStickDegreesPerSecond = 140.0f;
constexpr float kMinPitch = 3.0f, kMaxPitch = 80.0f;        // degrees
constexpr float kMinDistance = 3.0f, kMaxDistance = 60.0f;  // m
constexpr float kAimHeight = 0.8f;                          // m above the car's origin
constexpr const char* kOrbitCameraName = "ReplayOrbitCamera";

}  // namespace

// The smaller of the two ratios wins: 1920 x 1080 gives 138 pixels, but 1920 x 720 stays at 92.
float ReplayStripHeight(float width, float height) {
    return 92.0f * std::min(width / 1280.0f, height / 720.0f);
}

bool ReplayView::Handle(const SDL_Event& e, Engine& engine) {
    if (e.type == SDL_KEYDOWN) {
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_SPACE || k == SDLK_k || k == SDLK_p) {
            // Key repeat is ignored, or holding the key would flip the pause back and forth. The
            // speed and jump keys do accept repeats.
            if (!e.key.repeat) paused_ = !paused_;
        } else if (k >= SDLK_1 && k <= SDLK_5) {
            // The digit keycodes are consecutive, so 1 gives index 0 (0.25x) and 3 gives index 2
            // (1x).
            speedIndex_ = static_cast<int>(k - SDLK_1);
        } else if (k == SDLK_MINUS || k == SDLK_KP_MINUS || k == SDLK_DOWN) {
            speedIndex_ = std::max(0, speedIndex_ - 1);
        } else if (k == SDLK_EQUALS || k == SDLK_PLUS || k == SDLK_KP_PLUS || k == SDLK_UP) {
            speedIndex_ = std::min(static_cast<int>(std::size(kReplaySpeeds)) - 1, speedIndex_ + 1);
        } else if (k == SDLK_LEFT) {
            Jump(engine, -kReplayJump);
        } else if (k == SDLK_RIGHT) {
            Jump(engine, kReplayJump);
        } else if (k == SDLK_HOME) {
            Jump(engine, -session_.Time());
        } else if (k == SDLK_c) {
            if (!e.key.repeat) {
                // The orbit camera has to go off first, since its greater depth would keep it in
                // front of the car's own camera.
                SetOrbit(engine, false);
                session_.NextCamera(engine);
            }
        } else if (k == SDLK_o) {
            if (!e.key.repeat) SetOrbit(engine, !orbit_);
        } else {
            return false;
        }
        return true;
    }
    if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        switch (e.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_A:
                paused_ = !paused_;
                return true;
            case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
                Jump(engine, -kReplayJump);
                return true;
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                Jump(engine, kReplayJump);
                return true;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                speedIndex_ = std::max(0, speedIndex_ - 1);
                return true;
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
                speedIndex_ =
                    std::min(static_cast<int>(std::size(kReplaySpeeds)) - 1, speedIndex_ + 1);
                return true;
            case SDL_CONTROLLER_BUTTON_X:
                SetOrbit(engine, false);
                session_.NextCamera(engine);
                return true;
            case SDL_CONTROLLER_BUTTON_Y:
                SetOrbit(engine, !orbit_);
                return true;
            default:
                return false;
        }
    }
    // A tap or click on the strip: its left third back, its right third forward, the middle
    // pauses; the same reach on a touch screen as the keys.
    if (e.type == SDL_FINGERUP ||
        (e.type == SDL_MOUSEBUTTONUP && e.button.which != SDL_TOUCH_MOUSEID && !dragged_)) {
        const float w = static_cast<float>(std::max(engine.screenWidth, 1));
        const float h = static_cast<float>(std::max(engine.screenHeight, 1));
        const float x = e.type == SDL_FINGERUP ? e.tfinger.x * w : static_cast<float>(e.button.x);
        const float y = e.type == SDL_FINGERUP ? e.tfinger.y * h : static_cast<float>(e.button.y);
        // In a 1280 x 720 window the strip starts at y = 628; x below about 427 jumps back and x
        // above about 853 jumps forward.
        if (y >= h - ReplayStripHeight(w, h)) {
            // This return skips the button release branch further down, so the drag has to end
            // here or later motion would go on turning the orbit.
            dragging_ = false;
            if (x < w / 3.0f)
                Jump(engine, -kReplayJump);
            else if (x > 2.0f * w / 3.0f)
                Jump(engine, kReplayJump);
            else
                paused_ = !paused_;
            return true;
        }
    }
    if (e.type == SDL_CONTROLLERAXISMOTION && (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX ||
                                               e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY)) {
        float v = static_cast<float>(e.caxis.value) / 32767.0f;
        // The dead zone keeps a stick that rests slightly off centre from turning the camera: a
        // raw 6000 is about 0.18 and counts as 0.
        if (std::fabs(v) < 0.2f) v = 0.0f;
        (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX ? padRightX_ : padRightY_) = v;
        // The stick position is kept even while the orbit is off, but the event is then left for
        // others to use.
        return orbit_;
    }
    // Everything below is an orbit gesture, so in the car's own views these events are not
    // claimed.
    if (!orbit_) return false;
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID) {
        dragging_ = true;
        dragged_ = false;
        return true;
    }
    if (e.type == SDL_MOUSEBUTTONUP) {
        dragging_ = false;
        return true;
    }
    if (e.type == SDL_MOUSEMOTION && dragging_) {
        dragged_ = true;
        yaw_ += static_cast<float>(e.motion.xrel) * kDragDegreesPerPixel;
        pitch_ = std::clamp(pitch_ + static_cast<float>(e.motion.yrel) * kDragDegreesPerPixel,
                            kMinPitch, kMaxPitch);
        return true;
    }
    if (e.type == SDL_MOUSEWHEEL) {
        // Scaling makes each notch the same proportion at any distance: from 9 m, one notch up
        // gives 7.92 m and one down about 10.23 m.
        distance_ = std::clamp(distance_ * std::pow(0.88f, static_cast<float>(e.wheel.y)),
                               kMinDistance, kMaxDistance);
        return true;
    }
    return false;
}

void ReplayView::Jump(Engine& engine, double by) {
    // At 4 s, a jump of -10 s lands on 0 rather than failing.
    const double target = std::clamp(session_.Time() + by, 0.0, session_.Duration());
    // A seek puts back an earlier scene (or starts the level again): the reference lets go of
    // the orbit camera first, and finds it again in the scene the seek left, if it is there.
    camera_ = nullptr;
    std::string error;
    if (!session_.Seek(engine, target, error))
        message_ = error;
    else
        message_.clear();
    // Time owed or played ahead belongs to the old position and must not carry over to the new
    // one.
    credit_ = 0.0;
    if (Scene* scene = engine.scenes().current()) {
        KeptHeap::Inside in(session_.Heap());
        camera_ = scene->Find(kOrbitCameraName);
        // Switched off whatever state the seek left it in; SetOrbit below turns it on again if the
        // orbit view is chosen.
        if (camera_) camera_->SetActive(false);
    }
    if (orbit_) SetOrbit(engine, true);
}

void ReplayView::Advance(Engine& engine, double realSeconds) {
    if (!paused_) {
        // A frame plays whenever the credit is above zero, so the credit may drop below it and
        // later calls pay it back. With 1/60 s frames shown and recorded, 2x plays two per call,
        // while 0.25x plays one, falls to -0.0125 s and waits about three calls.
        credit_ += std::max(0.0, realSeconds) * static_cast<double>(speed());
        for (int i = 0; credit_ > 0.0; ++i) {
            // Checked before playing, so exactly kReplayMaxFramesPerShown frames can run in one
            // call.
            if (i == kReplayMaxFramesPerShown) {
                credit_ = 0.0;  // a stalled window does not race to catch up
                break;
            }
            if (session_.Time() >= session_.Duration()) {
                paused_ = true;  // the end: it stays on the last frame until a key
                credit_ = 0.0;
                break;
            }
            // A frame of no time still plays (a paused game's frame), but counts a little.
            credit_ -= std::max(session_.Frame(engine), 1e-4);
        }
    }
    PlaceOrbit(engine);
}

void ReplayView::SetOrbit(Engine& engine, bool on) {
    orbit_ = on;
    KeptHeap::Inside in(session_.Heap());
    Scene* scene = engine.scenes().current();
    // Created only when the orbit is first wanted, or when a seek left a scene without it. Later
    // switches reuse the object, so the chosen angles survive going to another camera and back.
    if (!camera_ && on && scene) {
        SceneObject* o = scene->CreateObject(kOrbitCameraName);
        Camera* c = o->Add<Camera>();
        c->depth = kOrbitDepth;
        c->farClip = 1500.0f;
        camera_ = o;
        // Start from behind the car.
        if (SceneObject* car = session_.Focus(engine)) {
            const Vec3 f = car->transform().forward();
            // The yaw is the direction from the car to the eye, hence the negated forward: a car
            // facing +x gives -90 degrees, which puts the eye on its -x side.
            yaw_ = glm::degrees(std::atan2(-f.x, -f.z));
        }
    }
    if (camera_) camera_->SetActive(on);
    PlaceOrbit(engine);
}

void ReplayView::PlaceOrbit(Engine& engine) {
    if (!orbit_ || !camera_) return;
    KeptHeap::Inside in(session_.Heap());
    // Held keys turn the orbit too, for those without a mouse; the right stick for a pad.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // Each call turns by one fixed step: a held key adds 1.5 degrees, a full stick about 2.3.
    const float dt = static_cast<float>(kFrame);
    if (keys) {
        yaw_ += ((keys[SDL_SCANCODE_D] ? 1.0f : 0.0f) - (keys[SDL_SCANCODE_A] ? 1.0f : 0.0f)) *
                kKeyDegreesPerSecond * dt;
        pitch_ += ((keys[SDL_SCANCODE_W] ? 1.0f : 0.0f) - (keys[SDL_SCANCODE_S] ? 1.0f : 0.0f)) *
                  kKeyDegreesPerSecond * dt;
        distance_ *= std::pow(
            1.02f, (keys[SDL_SCANCODE_E] ? 1.0f : 0.0f) - (keys[SDL_SCANCODE_Q] ? 1.0f : 0.0f));
    }
    yaw_ += padRightX_ * kStickDegreesPerSecond * dt;
    pitch_ += padRightY_ * kStickDegreesPerSecond * dt;
    // Mouse drags clamp for themselves, but keys and stick add freely above. The upper limit also
    // keeps the view direction from lining up with the up vector, where the look rotation below
    // would be undefined.
    pitch_ = std::clamp(pitch_, kMinPitch, kMaxPitch);
    distance_ = std::clamp(distance_, kMinDistance, kMaxDistance);
    SceneObject* car = session_.Focus(engine);
    // Without a car the camera keeps its last pose, though the angles have already taken this
    // call's input.
    if (!car) return;
    const Vec3 aim = car->transform().position() + Vec3(0.0f, kAimHeight, 0.0f);
    const float y = glm::radians(yaw_), p = glm::radians(pitch_);
    // A unit vector, so distance_ is the true range to the aim point: at 18 degrees and 9 m the
    // eye sits about 2.8 m above it and 8.6 m away along the ground.
    const Vec3 offset(std::cos(p) * std::sin(y), std::sin(p), std::cos(p) * std::cos(y));
    const Vec3 eye = aim + offset * distance_;
    // The minimum distance keeps eye and aim apart, so normalize never gets a zero vector.
    camera_->transform().SetPositionAndRotation(
        eye, glm::quatLookAtLH(glm::normalize(aim - eye), Vec3(0.0f, 1.0f, 0.0f)));
}

// Everything is copied, so the strip stays valid while the run moves on.
ReplayStrip ReplayView::Strip() const {
    ReplayStrip s;
    s.time = session_.Time();
    s.duration = session_.Duration();
    s.speed = speed();
    s.paused = paused_;
    s.orbit = orbit_;
    s.title = session_.Title();
    s.note = session_.Note();
    s.message = message_;
    return s;
}

}  // namespace dustrun
