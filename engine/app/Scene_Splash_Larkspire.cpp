/*
 * Builds the four-second splash from its own picture and sound, clamps the quad's texture edges,
 * and adds a "progress" listener after the base fade, so each tick both fades and moves the
 * picture. The listener turns the timeout's progress into a vertical texture offset: an elastic
 * drop into place, then a slide away in the second half.
 */
#include "app/Scene_Splash_Larkspire.h"

#include "audio/OpenAL_SoundSimple.h"
#include "core/Easing.h"
#include "core/EventManager.h"
#include "core/Timeout.h"
#include "render/MeshEntity.h"
#include "render/MeshInterface.h"
#include "render/Texture.h"

#include <GL/glew.h>

#include <algorithm>

Scene_Splash_Larkspire::Scene_Splash_Larkspire(Game* game)
    : Scene_Splash(game, new Texture("assets/engine basics/splash-larkspire.png", false, true, true),
                   new OpenAL_SoundSimple("assets/engine basics/Larkspire.ogg", false, true, "sfx"), 4.f,
                   glm::vec3(0.f)) {
	plane->mesh->uvEdgeMode = GL_CLAMP;
	timeout->eventManager->addEventListener("progress", [this](vesk::Event* event) { onProgress(event); });
}

Scene_Splash_Larkspire::~Scene_Splash_Larkspire() = default;

void Scene_Splash_Larkspire::onProgress(vesk::Event* event) {
	const float p = progressOf(event);
	// Negative progress is clamped only for the easing; the half test below uses p as it is.
	const float t = std::max(p, 0.f);
	// From one picture height above (-1) down into place, bouncing.
	float offset = vesk::Easing::easeOutElastic(t, -1.f, 1.f, 0.75f, 1.2f, -1.f, 1.02f);
	if (p > 0.5f) {
		// Then away again: 0 at the half, a whole picture height at the end.
		const float u = 2.f * (p - 0.5f);
		// The cubic starts slowly. At p = 0.75, u = 0.5 gives (0.875 - 0.75) * 0.25 = 0.03125, so
		// most of the slide comes in the last quarter.
		offset -= (1.75f * u - 0.75f) * u * u;
	}
	setVerticalTextureOffset(offset);
}
