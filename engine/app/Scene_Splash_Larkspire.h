#pragma once
// Scene_Splash_Larkspire: the second of the engine's splashes, four seconds long on black, with
// its picture and sound from "assets/engine basics/". The picture drops in with an elastic bounce
// and slides away in the second half, while the base fade brings it in and out. Its edges are
// clamped, so what lies outside the picture repeats its edge texels.
// Depends on app/Scene_Splash, core/Easing, render/Texture and audio/OpenAL_SoundSimple.

#include "app/Scene_Splash.h"

class Scene_Splash_Larkspire : public Scene_Splash {
public:
	explicit Scene_Splash_Larkspire(Game* game);
	~Scene_Splash_Larkspire() override;

private:
	// Runs after the base fade.
	void onProgress(vesk::Event* event);
};
