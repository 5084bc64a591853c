#pragma once
// What the browser page and its tests may ask of the running game (the browser build only):
// a field's value by the path scenarios use (and, for the tests, setting one as a scenario
// does), where an interface object is on screen, and the current scene.
namespace dustrun {

class Engine;

// The engine the page's hooks read; set once it runs in the browser.
void ExposeToPage(Engine& engine);

}  // namespace dustrun
