#pragma once
// Watching a recorded run in the window: real speed or slower or faster, paused, jumped back and
// forward, through the car's own cameras or a free orbit camera around the player's car, with a
// strip along the bottom that shows the time and the keys.
//
// The run itself is played by a ReplaySession (the app's, over the replay player). The view only
// decides how many of the run's recorded frames each shown frame plays, so the run plays exactly
// as it does headless, whatever the window's frame rate.
#include <string>

#include "platform/core/math.h"
#include "platform/core/ref.h"

typedef union SDL_Event SDL_Event;

namespace dustrun {

class Engine;
class KeptHeap;
class SceneObject;

class ReplaySession {
  public:
    virtual ~ReplaySession() = default;
    virtual double Time() const = 0;      // s of the run shown, from the level's start
    virtual double Duration() const = 0;  // s the run lasts
    // Plays the run's next frame as it was recorded; returns its real seconds.
    virtual double Frame(Engine& engine) = 0;
    // Plays the run again up to `time` s (clamped to the run); false with the reason.
    virtual bool Seek(Engine& engine, double time, std::string& error) = 0;
    virtual SceneObject* Focus(Engine& engine) = 0;  // the player's car, or null
    virtual void NextCamera(Engine& engine) = 0;     // the car's next own camera
    virtual std::string Title() const = 0;           // "Rally, car 9", shown on the strip
    // What the strip says beside the title ("verified", "keyframes only", ...); may be empty.
    virtual std::string Note() const { return {}; }
    // The engine the run plays on when it is not the window's own (a replay the game asked
    // for runs on its own engine and profile); null: the window's.
    virtual Engine* OwnEngine() { return nullptr; }
    // The kept heap the run's engine lives in, if any: whatever the view does to the run's scene
    // (its orbit camera) is done inside it.
    virtual KeptHeap* Heap() { return nullptr; }
};

// The speeds the keys 1 to 5 choose.
inline constexpr float kReplaySpeeds[] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
inline constexpr int kReplayRealSpeed = 2;          // index of 1x
inline constexpr double kReplayJump = 10.0;         // s, Left and Right
inline constexpr int kReplayMaxFramesPerShown = 8;  // a stalled window catches up no faster

// Window pixels of the strip along the bottom, for a window of that size.
float ReplayStripHeight(float width, float height);

// What the strip shows.
struct ReplayStrip {
    double time = 0.0, duration = 0.0;  // s
    float speed = 1.0f;
    bool paused = false;
    bool orbit = false;
    std::string title, note, message;
};

class ReplayView {
  public:
    explicit ReplayView(ReplaySession& session) : session_(session) {}

    // A key or pointer event of the window; true when the replay used it.
    bool Handle(const SDL_Event& e, Engine& engine);
    // Advances the run by `realSeconds` of the window's time at the chosen speed, then places
    // the orbit camera (which also moves while paused).
    void Advance(Engine& engine, double realSeconds);
    ReplayStrip Strip() const;
    void SetOrbit(Engine& engine, bool on);

    bool paused() const { return paused_; }
    float speed() const { return kReplaySpeeds[speedIndex_]; }
    bool orbit() const { return orbit_; }

  private:
    void Jump(Engine& engine, double by);
    void PlaceOrbit(Engine& engine);

    ReplaySession& session_;
    int speedIndex_ = kReplayRealSpeed;
    bool paused_ = false;
    bool orbit_ = false;
    double credit_ = 0.0;  // real s of the run owed to the next frames (< 0: played ahead)
    // The orbit: around the car's position, degrees and metres.
    float yaw_ = 30.0f;      // degrees about +y from behind the car, + to its right
    float pitch_ = 18.0f;    // degrees above the horizon
    float distance_ = 9.0f;  // m
    bool dragging_ = false;
    bool dragged_ = false;  // the held button moved the orbit: its release is no tap
    float padRightX_ = 0.0f, padRightY_ = 0.0f;  // the pad's right stick, -1..1
    std::string message_;                        // the last seek's trouble, shown on the strip
    Ref<SceneObject> camera_;
};

}  // namespace dustrun
