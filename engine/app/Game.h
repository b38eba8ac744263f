#pragma once
// Game: the application object. It owns the scenes by name, knows the current one, runs the
// fixed-step loop (one pass per performGameLoop call), switches scenes at the end of a tick on
// request, draws the current scene, counts frames per second, chains the splash scenes in front
// of the first scene, unloads and loads everything around a full-screen toggle, and saves
// screenshots. A game derives from it and may override update, draw and addSplashes.
// Depends on core (nodes, Step, Keyboard, Mouse, MatrixStack, RenderOptions, Log), app (Vesk,
// Configuration, Scene, Scene_Splash), content (ResourceManager), render (Shader,
// ProgrammaticTexture), shader (ComponentShaderBase), GL and GLFW.

#include "core/MatrixStack.h"
#include "core/NodeLoadable.h"
#include "core/NodeUpdatable.h"

#include <ctime>
#include <functional>
#include <map>
#include <string>

class Keyboard;
class Mouse;
class Scene;
class Scene_Splash;

class Game : public virtual NodeUpdatable, public virtual NodeLoadable {
public:
	// Gives the time in seconds; the loop and the frame counter read it.
	using Clock = std::function<double()>;

	// Time owed to the loop, in seconds.
	double accumulator = 0;
	// Clock reading of the previous loop pass. Starts at 0, not at the clock's reading at
	// construction, so the first pass owes the whole start-up time.
	double lastLoopTime = 0;
	// Start of the current one-second window of the frame counter.
	double fpsWindowStart;
	// Ticks counted in the current window.
	int frames = 0;
	unsigned numSplashScenes = 0;
	Mouse* mouse;
	Keyboard* keyboard;
	// The entry point calls performGameLoop while this holds; a drawn tick sets it from the
	// window's close flag.
	bool isRunning;
	bool printFPSEnabled = true;
	Scene* currentScene;
	std::string currentSceneKey;
	// Every scene the game owns, by key.
	std::map<std::string, Scene*> scenes;
	// A switch to newSceneKey is requested for the end of this tick.
	bool switchingScene = false;
	std::string newSceneKey;
	// The scene being left is deleted at the switch.
	bool deleteOldScene = false;
	// draw sets the viewport to the whole window.
	bool fullWindowViewport = true;
	// The matrices of every frame that draw draws, reset at its start: one stack, so that drawing
	// allocates nothing in steady state.
	MatrixStack frameMatrices;
	Clock clock;

	// The game owns firstScene from now on. clock defaults to GLFW's.
	Game(std::string firstSceneKey, Scene* firstScene, bool isRunning, Clock clock = Clock());
	// Deletes every scene; unloads nothing.
	~Game() override;

	Game(const Game&) = delete;
	Game& operator=(const Game&) = delete;

	// Call once after construction, before the first loop pass: adds the splash scenes, chains
	// them in front of the first scene and makes the first of them (or the first scene) current.
	void init();
	// Adds the splash scenes through addSplash: the engine's own two, Scene_Splash_Engine and then
	// Scene_Splash_Larkspire. A game overrides it to choose its own, or none.
	virtual void addSplashes();
	// Registers a splash scene as the next in the chain, under "SCENE_SPLASH" + its number; the
	// game owns it.
	void addSplash(Scene_Splash* splash);

	// One loop pass: runs at most one tick, when the time owed reaches the previous tick's frame
	// duration (the first pass always ticks). Polls GLFW's events on every pass. Never sleeps.
	void performGameLoop();
	// The per-tick logic: the frame counter, then the current scene while input is active.
	void update(Step* step) override;
	// Draws scene (the current scene when none is given) into the whole window and swaps the
	// buffers. A window of size 0 draws nothing.
	virtual void draw(Scene* scene = nullptr);
	// Counts a tick and reports the count of every full second ("60FPS").
	void printFPS();
	// Requests a switch to the scene under key at the end of this tick; the last valid request of
	// a tick wins, and an invalid one cancels the earlier ones.
	void switchScene(std::string key, bool deleteOldScene);

	// Every GL object of the game: around a full-screen toggle.
	void load() override;
	void unload() override;
	// Between window and full screen: everything is unloaded, the window (and its GL context) is
	// made anew, and everything is loaded again.
	void toggleFullScreen();

	// A screenshot of the window is taken at the end of the next drawn tick, of the picture that
	// tick presents.
	static bool screenshotRequested;
	static void requestScreenshot();
	// Saves the width x height pixels at the lower left of the window's back buffer as
	// "data/screenshots/<time stamp>.tga"; draw calls it once the frame is complete, right before
	// the swap. x and y are not used. A picture that cannot be written whole (a full disk) is the
	// texture's "not saved" error, and no "saved" follows.
	static void takeScreenshot(int x, int y, int width, int height);

private:
	// The tick: step, events, update, then the switch or the drawing.
	void tick(double now);
	void performSwitch();
};

namespace vesk {
// The local date and the seconds since 1970 of the current time, as in "2016-4-17_1460900000"
// (no leading zeros).
std::string getTimestamp();
// The same for the given time.
std::string getTimestamp(std::time_t time);
} // namespace vesk
