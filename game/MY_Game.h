#pragma once
// MY_Game: the game object. Its first scene is the title scene under "menu"; it runs no splash
// scene; it plays the background music "BGM" looped from the start, silent at first and fading
// in by 0.001 of gain per tick up to 1; and it keeps the window square (in a window; a full
// screen keeps the monitor's mode, and the playing scene centres its square picture in it).
// Depends on app (Game), audio (OpenAL_Sound and its source), content (the scenario's audio
// through MY_ResourceManager), game/MY_Scene_Menu, OpenAL and GLFW.

#include "app/Game.h"

class OpenAL_Sound;

class MY_Game : public Game {
public:
	// The music's gain rises by this much per tick until it reaches 1.
	static constexpr float musicFadeStep = 0.001f;

	// The sound of the audio asset "BGM", looked up once; owned by its asset.
	OpenAL_Sound* music;

	MY_Game();

	// The music (fed and faded in), the square window, then the frame counter and the current
	// scene as Game's update does.
	void update(Step* step) override;
	// The game has no splash scene: init makes "menu" current at once.
	void addSplashes() override;

	// Makes the window side x side, side being the smaller of its width and height, unless it
	// is square already or full screen.
	static void keepWindowSquare();

private:
	// The source's gain: the music's own gain x the master gain x its category's gain.
	void applyMusicGain();
};
