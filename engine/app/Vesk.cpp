#include "app/Vesk.h"

#include "app/Configuration.h"
#include "audio/NodeOpenAL.h"
#include "audio/OpenAL_Sound.h"
#include "content/Scenario.h"
#include "core/FileUtils.h"
#include "core/Keyboard.h"
#include "core/Log.h"
#include "core/Mouse.h"
#include "core/Random.h"
#include "core/Transform.h"
#include "render/GLStateRecord.h"
#include "shader/UniformNameTables.h"
#include "ui/NodeUI.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace vesk {

std::string title = "Nimbrel2";
GLFWmonitor* monitor = nullptr;
double previousTime = 0.0;
bool uniformNameTablesReady = false;
int maxWindowWidth = 0;
int maxWindowHeight = 0;

ovrSession* hmdSession = nullptr;
ovrHmdDesc hmdDescription;
bool hmdPresent = false;

namespace {

const std::string configPath = "data/config.json";

void createDataFolders() {
	for (const char* folder : {"data", "data/screenshots", "data/images"}) {
		// A folder that exists already, or cannot be made, is passed over.
		std::error_code ignored;
		std::filesystem::create_directory(folder, ignored);
		// The settings, screenshots and saved pictures are written whole beside their final name;
		// a copy killed during such a write leaves its part, which nothing else would remove (a
		// screenshot's is megabytes).
		removeLeftoverParts(folder);
	}
}

// The tick record starts afresh with every start-up, so the first tick measures from GLFW's start
// (its clock restarts with it) and counts from 1 also when the engine is started a second time.
void resetTickState() {
	step.targetFrameDuration = 0;
	step.time = 0;
	step.deltaTimeCorrection = 0;
	step.lastTimeStamp = 0;
	step.deltaTime = 0;
	step.cycles = 0;
	step.reverse = false;
	deltaTimeCorrection = 1.0;
	previousTime = 0.0;
	inputActive = true;
	Mouse::getInstance().active = true;
}

// Checks the monitor list before anything reads a monitor's video mode: without a monitor there is
// no primary one either.
void requireMonitor() {
	int count = 0;
	GLFWmonitor** monitors = glfwGetMonitors(&count);
	if (monitors == nullptr || count <= 0 || glfwGetPrimaryMonitor() == nullptr) {
		throw std::runtime_error("monitor error");
	}
}

// Needs requireMonitor first.
void chooseMonitor() {
	int count = 0;
	GLFWmonitor** monitors = glfwGetMonitors(&count);
	// The chosen index is stored back, so later readers see the monitor actually used.
	if (Configuration.monitor > count - 1) {
		Configuration.monitor = count - 1;
	}
	if (Configuration.monitor < 0) {
		Configuration.monitor = 0;
	}
	monitor = monitors[Configuration.monitor];
}

// A window can be no larger than the current mode of the monitor it is centred on (X refuses, or
// worse, much larger ones), and GLFW refuses a side of 0 or less. 0 by 0 keeps its meaning, nine
// tenths of the primary monitor; any other size out of range is reported and replaced by it.
// Needs chooseMonitor first.
void checkResolution() {
	auto& resolution = Configuration.resolution;
	const GLFWvidmode* mode = glfwGetVideoMode(monitor);
	if ((resolution.x == 0 && resolution.y == 0) || mode == nullptr) {
		return;
	}
	const struct {
		const char* key;
		int value;
		int largest;
		const char* side;
	} sides[] = {{"resolution.x", resolution.x, mode->width, "width"},
	             {"resolution.y", resolution.y, mode->height, "height"}};
	bool fits = true;
	for (const auto& side : sides) {
		if (side.value < 1 || side.value > side.largest) {
			Log::warn("\"" + configPath + "\": \"" + side.key + "\" must be from 1 to " + std::to_string(side.largest) +
			          ", the monitor's " + side.side + "; nine tenths of the monitor is used.");
			fits = false;
		}
	}
	if (!fits) {
		resolution.x = 0;
		resolution.y = 0;
	}
}

void installInputCallbacks(GLFWwindow* target) {
	glfwSetKeyCallback(target, keyCallback);
	glfwSetMouseButtonCallback(target, mouseButtonCallback);
	glfwSetCursorPosCallback(target, cursorPositionCallback);
	glfwSetScrollCallback(target, scrollCallback);
}

void removeInputCallbacks(GLFWwindow* target) {
	glfwSetKeyCallback(target, nullptr);
	glfwSetMouseButtonCallback(target, nullptr);
	glfwSetCursorPosCallback(target, nullptr);
	glfwSetScrollCallback(target, nullptr);
}

std::string pointerText(const void* pointer) {
	std::ostringstream text;
	text << pointer;
	return text.str();
}

} // namespace

void errorCallback(int, const char* description) {
	std::fputs(description, stderr);
	std::fflush(stderr);
}

void initOVR() {
	ovr_Initialize(nullptr);
	hmdSession = new ovrSession(nullptr);
	ovrGraphicsLuid adapter;
	ovr_Create(hmdSession, &adapter);
	hmdDescription = ovr_GetHmdDesc(*hmdSession);
	hmdPresent = hmdDescription.Type != ovrHmd_None;
	if (hmdPresent) {
		Log::info("Head-mounted display found: " + std::to_string(hmdDescription.Resolution.w) + " x " +
		          std::to_string(hmdDescription.Resolution.h));
	} else {
		Log::warn("\"useLibOVR\" is set, but no head-mounted display was found; the window is made as usual.");
	}
}

void initialize() {
	// Past a file-size limit (ulimit -f) a write fails with "File too large" and is reported like
	// any other, where the signal would end the game at once and leave its part file behind.
	std::signal(SIGXFSZ, SIG_IGN);
	resetTickState();
	createDataFolders();
	Configuration.load(configPath);
	title = Configuration.title;
	if (Configuration.useLibOVR) {
		initOVR();
	}

	glfwSetErrorCallback(errorCallback);
	if (!glfwInit()) {
		std::exit(1);
	}
	requireMonitor();
	// The monitor is chosen first, so that the window size is checked against the one it goes on.
	chooseMonitor();
	checkResolution();

	if (Configuration.resolution.x == 0 && Configuration.resolution.y == 0) {
		const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
		if (mode == nullptr) {
			throw std::runtime_error("monitor error");
		}
		Configuration.resolution.x = static_cast<int>(mode->width * 0.9);
		Configuration.resolution.y = static_cast<int>(mode->height * 0.9);
	}

	seedRNG(static_cast<unsigned>(Configuration.rngSeed));
	// The light and material uniform names are built here, not by a static initialiser, whose
	// order against the vocabulary's strings is not fixed.
	uniformNameTablesReady = initUniformNameTables();

	for (const auto& entry : Configuration.gain) {
		if (entry.first == "master") {
			OpenAL_Sound::masterGain = entry.second;
		} else {
			OpenAL_Sound::categoricalGain[entry.first] = entry.second;
		}
	}

	window = initWindow();
	glfwMakeContextCurrent(window);
	GLStateRecord::newContext();

	glewExperimental = GL_TRUE;
	const GLenum glewResult = glewInit();
	if (glewResult != GLEW_OK) {
		std::fprintf(stderr, "ERROR: %s\n", reinterpret_cast<const char*>(glewGetErrorString(glewResult)));
		std::abort();
	}

	FT_Library library = nullptr;
	if (FT_Init_FreeType(&library) != 0) {
		std::fputs("Couldn't initialize FreeType library\n", stderr);
		std::abort();
	}
	freetypeLibrary = library;

	int width = 0;
	int height = 0;
	glfwGetWindowSize(window, &width, &height);
	glfwSetCursorPos(window, width / 2, height / 2);

	Log::info("*** Vesk Initialization ***");
}

int closestVideoMode(const GLFWvidmode* modes, int count, int width, int height) {
	int best = -1;
	int bestDistance = 0;
	for (int i = 0; i < count; i++) {
		const int distance = std::abs((width + height) - (modes[i].width + modes[i].height));
		// Strictly nearer only, so the earlier mode wins a tie.
		if (best < 0 || distance < bestDistance) {
			best = i;
			bestDistance = distance;
		}
	}
	return best;
}

GLFWwindow* initWindow() {
	int width = Configuration.resolution.x;
	int height = Configuration.resolution.y;
	bool fullscreen = Configuration.fullscreen;

	if (hmdPresent) {
		// A head-mounted display takes its own resolution and is never full screen.
		width = hmdDescription.Resolution.w;
		height = hmdDescription.Resolution.h;
		fullscreen = false;
	} else if (fullscreen) {
		int count = 0;
		const GLFWvidmode* modes = glfwGetVideoModes(monitor, &count);
		const int chosen = closestVideoMode(modes, count, width, height);
		if (chosen >= 0) {
			width = modes[chosen].width;
			height = modes[chosen].height;
		}
	}

	GLFWwindow* created = glfwCreateWindow(width, height, title.c_str(), fullscreen ? monitor : nullptr, nullptr);
	if (created == nullptr) {
		glfwTerminate();
		throw std::runtime_error("some sort of window error?");
	}

	// What this context can draw: the viewport and the renderbuffer limits, as textures are held
	// to the largest texture. A window manager keeps the window within the limits given here; the
	// draw holds it where there is none.
	glfwMakeContextCurrent(created);
	GLint viewport[2] = {0, 0};
	GLint renderbuffer = 0;
	glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
	glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
	maxWindowWidth = std::min(viewport[0], renderbuffer);
	maxWindowHeight = std::min(viewport[1], renderbuffer);
	if (maxWindowWidth > 0 && maxWindowHeight > 0) {
		glfwSetWindowSizeLimits(created, GLFW_DONT_CARE, GLFW_DONT_CARE, maxWindowWidth, maxWindowHeight);
		holdWindowSize(created, width, height);
	}

	if (!fullscreen) {
		const GLFWvidmode* mode = glfwGetVideoMode(monitor);
		int monitorX = 0;
		int monitorY = 0;
		glfwGetMonitorPos(monitor, &monitorX, &monitorY);
		if (mode != nullptr) {
			glfwSetWindowPos(created, monitorX + (mode->width - width) / 2, monitorY + (mode->height - height) / 2);
		}
	}

	glfwSetInputMode(created, GLFW_CURSOR, cursorMode);
	installInputCallbacks(created);
	glfwSetWindowFocusCallback(created, windowFocusCallback);
	glfwSetWindowSizeCallback(created, windowSizeCallback);
	return created;
}

void windowSizeCallback(GLFWwindow* target, int, int) {
	// Held as soon as the resize is seen, in the tick's event poll: the driver takes the window's
	// new size at the first drawing after that, which may come before the game's own draw. The
	// size is the window's as it is now, not the one the event carried: events queue up, and one
	// already replaced by a later resize must not make a small window large again.
	int width = 0;
	int height = 0;
	glfwGetWindowSize(target, &width, &height);
	holdWindowSize(target, width, height);
}

bool holdWindowSize(GLFWwindow* target, int& width, int& height) {
	if (maxWindowWidth <= 0 || maxWindowHeight <= 0 || (width <= maxWindowWidth && height <= maxWindowHeight)) {
		return true;
	}
	const int heldWidth = std::min(width, maxWindowWidth);
	const int heldHeight = std::min(height, maxWindowHeight);
	Log::warn("Window size " + std::to_string(width) + " x " + std::to_string(height) +
	          " is larger than the graphics driver draws (" + std::to_string(maxWindowWidth) + " x " +
	          std::to_string(maxWindowHeight) + "); it is made " + std::to_string(heldWidth) + " x " +
	          std::to_string(heldHeight));
	glfwSetWindowSize(target, heldWidth, heldHeight);
	glfwGetWindowSize(target, &width, &height);
	return width <= maxWindowWidth && height <= maxWindowHeight;
}

void keyCallback(GLFWwindow*, int key, int, int action, int mods) {
	Keyboard& keyboard = Keyboard::getInstance();
	keyboard.shift = (mods & GLFW_MOD_SHIFT) != 0;
	keyboard.control = (mods & GLFW_MOD_CONTROL) != 0;
	keyboard.alt = (mods & GLFW_MOD_ALT) != 0;
	keyboard.super = (mods & GLFW_MOD_SUPER) != 0;
	if (action == GLFW_PRESS) {
		keyboard.keyDownListener(key);
	} else if (action == GLFW_RELEASE) {
		keyboard.keyUpListener(key);
	}
}

void mouseButtonCallback(GLFWwindow*, int button, int action, int) {
	Mouse& mouse = Mouse::getInstance();
	if (action == GLFW_PRESS) {
		mouse.mouseDownListener(button);
	} else if (action == GLFW_RELEASE) {
		mouse.mouseUpListener(button);
	}
}

void cursorPositionCallback(GLFWwindow*, double x, double y) {
	int width = 0;
	int height = 0;
	glfwGetWindowSize(window, &width, &height);
	Mouse::getInstance().mousePositionListener(x, height - y);
}

void scrollCallback(GLFWwindow*, double, double yOffset) { Mouse::getInstance().scrollDelta = yOffset; }

void windowFocusCallback(GLFWwindow* target, int focused) {
	Log::info(pointerText(target) + " focused: " + std::to_string(focused));
	if (focused) {
		glfwSetMouseButtonCallback(target, refocusClickCallback);
		return;
	}
	inputActive = false;
	glfwSetInputMode(target, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
	removeInputCallbacks(target);
	Mouse& mouse = Mouse::getInstance();
	mouse.active = false;
	// GLFW sends the releases of the keys and buttons still held right after this callback, when
	// no callback is left to hear them: forget them now, or they would stay held for good.
	Keyboard::getInstance().pressed.clear();
	mouse.pressed.clear();
}

void refocusClickCallback(GLFWwindow* target, int, int, int) {
	int width = 0;
	int height = 0;
	glfwGetWindowSize(target, &width, &height);
	double x = 0;
	double y = 0;
	glfwGetCursorPos(target, &x, &y);
	if (x < 0 || x > width || y < 0 || y > height) {
		return;
	}
	inputActive = true;
	glfwSetInputMode(target, GLFW_CURSOR, cursorMode);
	installInputCallbacks(target);
	Mouse::getInstance().active = true;
}

void updateStep() { updateStep(glfwGetTime()); }

void updateStep(double now) {
	const double frameDuration = 1.0 / Configuration.fps;
	double delta = now - previousTime;
	double correction = delta / frameDuration;
	// A tick never covers more than one frame, however long the previous one took.
	if (correction > 1.0) {
		correction = 1.0;
		delta = frameDuration;
	}
	step.targetFrameDuration = frameDuration;
	step.time = now;
	step.lastTimeStamp = now;
	step.deltaTime = delta;
	step.deltaTimeCorrection = correction;
	step.reverse = delta < 0;
	step.cycles += 1;
	deltaTimeCorrection = correction;
	previousTime = now;
}

void destruct() {
	// Process-wide resources of later subsystems are released here, while the GL context still
	// exists: the default content assets, then the UI nodes' shared shader and collider mesh, then
	// the transform indicator's shader and mesh. The defaults go before FreeType and OpenAL close
	// below, and their statics are cleared, so the next start-up's scenario builds them again.
	Scenario::destroyDefaultAssets();
	NodeUI::releaseShared();
	Transform::releaseTransformIndicator();

	if (window != nullptr) {
		removeInputCallbacks(window);
		glfwSetWindowFocusCallback(window, nullptr);
		glfwDestroyWindow(window);
		window = nullptr;
		GLStateRecord::newContext();
	}
	glfwTerminate();

	if (hmdSession != nullptr) {
		if (hmdPresent) {
			ovr_Destroy(*hmdSession);
		}
		ovr_Shutdown();
		delete hmdSession;
		hmdSession = nullptr;
	}
	hmdPresent = false;

	if (freetypeLibrary != nullptr) {
		FT_Done_FreeType(freetypeLibrary);
		freetypeLibrary = nullptr;
	}

	NodeOpenAL::closeOpenAL();

	Log::info("*** Vesk Destruction ***");
}

} // namespace vesk
