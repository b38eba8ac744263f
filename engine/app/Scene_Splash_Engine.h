#pragma once
// Scene_Splash_Engine: the engine's own splash, ten seconds long on black, with the engine's
// picture and sound from "assets/engine basics/". Its picture flickers in, spins vertically
// through fifty repeats of itself (the texture repeats), settles, and spins away at the end.
// Depends on app/Scene_Splash, render/Texture and audio/OpenAL_SoundSimple.

#include "app/Scene_Splash.h"

class Scene_Splash_Engine : public Scene_Splash {
public:
	explicit Scene_Splash_Engine(Game* game);
	~Scene_Splash_Engine() override;

private:
	// Takes the place of the base fade.
	void onProgress(vesk::Event* event);
};
