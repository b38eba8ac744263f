#pragma once
// Scene_Splash: base of the splash scenes that a game shows before its first scene. It shows one
// picture, fitted and centred in the window, on a plain background through a pixel-sized
// orthographic camera; a Timeout fades the picture in and out, plays the sound once when it
// starts, and hands over to the scene under nextSceneKey when it completes, deleting this splash.
// Releasing Enter skips it. Subclasses choose picture, sound and time, and may animate the picture
// with their own "progress" listeners on the timeout's event manager.
// Depends on app (Scene, Game), core (Timeout, events, Keyboard, Transform), render (MeshEntity,
// MeshFactory, OrthographicCamera, Texture), shader (composed shader with the MVP, texture and
// alpha components), audio (OpenAL_Sound) and GLFW for the window size.

#include "app/Scene.h"

#include <glm/vec3.hpp>

#include <string>

class ComponentShaderBase;
class MeshEntity;
class OpenAL_Sound;
class OrthographicCamera;
class ShaderComponentAlpha;
class Texture;
class Timeout;

namespace vesk {
class Event;
}

class Scene_Splash : public Scene {
public:
	// Background colour.
	glm::vec3 clearColour;
	// The picture quad, in the scene's tree below a transform of its own that fits it.
	MeshEntity* plane;
	// Played once when the timeout starts; may be null. Counted once.
	OpenAL_Sound* sound;
	// The picture, loaded when the timeout starts. Counted once.
	Texture* texture;
	// "Splash Scene base shader": MVP, texture (no discard) and alpha. Counted once.
	ComponentShaderBase* shader;
	// The picture's opacity; owned by shader.
	ShaderComponentAlpha* alphaComponent;
	// "Splash Scene ortho cam": one world unit is one window pixel.
	OrthographicCamera* orthoCamera;
	// The splash's clock; in the scene's tree.
	Timeout* timeout;
	// The picture's width / height, known once the picture is loaded; 1 until then, and for a
	// picture that has no size.
	float aspectRatio = 1.f;
	// The key of the scene that follows this one.
	std::string nextSceneKey;
	// The timeout's "start" has been delivered. Until then Enter is not looked at: the release
	// that skipped the previous splash is still in the input edges of this splash's first tick.
	bool started = false;

	// Takes one count each on texture and sound (null for silence); the timeout starts at once and
	// runs for seconds of game time from this splash's first update.
	Scene_Splash(Game* game, Texture* texture, OpenAL_Sound* sound, float seconds, glm::vec3 clearColour);
	// Gives back the counts on sound, texture and shader.
	~Scene_Splash() override;

	Scene_Splash(const Scene_Splash&) = delete;
	Scene_Splash& operator=(const Scene_Splash&) = delete;

	// Fits the camera and the picture to the window, skips on a released Enter, then the scene's
	// update (which runs the timeout and its listeners).
	void update(Step* step) override;
	// Clears to the background colour, then draws the scene.
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void load() override;
	void unload() override;

protected:
	// The "progress" value of an event; 0 when it has none.
	static float progressOf(vesk::Event* event);
	// Shows the rows of the picture from v = offset (top edge) to offset + 1 (bottom edge).
	void setVerticalTextureOffset(float offset);
	// Sets the picture's opacity for the next draw.
	void setAlpha(float alpha);

private:
	void onStart(vesk::Event* event);
	// The base fade: in over the first tenth of the time, out over the last tenth.
	void onProgress(vesk::Event* event);
	void onComplete(vesk::Event* event);
};
