#pragma once
// MY_Scene_Menu: the game's title scene and its first scene. Two pictures of the UI layer, each a
// centred square as high as the window: drifting clouds behind the menu picture. Releasing the
// left mouse button anywhere starts the playing scene, creating it the first time and resuming it
// afterwards; the playing scene's Escape comes back here.
// Depends on game/MY_Scene_Base and MY_Scene_Main, app (Game), core (Mouse, Step), render
// (MeshInterface, Plane, Texture), content (the scenario's textures) and ui (NodeUI, layouts).

#include "MY_Scene_Base.h"

class MeshInterface;

class MY_Scene_Menu : public MY_Scene_Base {
public:
	// The key under which the title scene registers the playing scene.
	static constexpr const char* mainSceneKey = "main";
	// The clouds move by this much of the texture's width every cloudsPeriod ticks.
	static constexpr float cloudsShift = 1.f / 64.f;
	static constexpr unsigned cloudsPeriod = 30;

	// The mesh of the clouds picture's background plane, whose texture coordinates move; owned by
	// the plane.
	MeshInterface* cloudsMesh;

	explicit MY_Scene_Menu(Game* game);

	// The click, the clouds, then the shared update.
	void update(Step* step) override;

private:
	// A centred square picture of the scenario's texture id, as high as the window, added to the
	// UI layer; returns the mesh of its background plane.
	MeshInterface* addPicture(const char* id);
};
