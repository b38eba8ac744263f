#pragma once
// MY_Scene_Base: what the game's two scenes share. A lit, textured composed shader for meshes, a
// text shader and the default font, a free-flying debug camera, a screen-space UI layer sized to
// the window every tick, a keyboard-driven virtual joystick, the global keys (Escape back to the
// title scene, F11 full screen, 1 the next camera, 2 the debug drawing), the standard render
// (clear, scene, UI layer), load and unload, and the debug-drawing switch.
// Keys pressed in the tick of a scene switch are still "just pressed" in the first tick of the
// next scene (the loop keeps the input edges over a switch): there the global keys pass over
// those, so one press of Escape together with F11 or 2 does not act twice, while a key first
// pressed in that tick acts.
// Depends on app (Scene, Game), core (Keyboard, Transform, JoystickVirtual), render
// (MousePerspectiveCamera), shader (composed and text shaders), content (Font, the main scenario
// through MY_ResourceManager), physics (the UI layer's debug view), ui (UILayer) and GLFW.

#include "app/Scene.h"

class ComponentShaderBase;
class ComponentShaderText;
class Font;
class JoystickVirtual;
class MousePerspectiveCamera;
class UILayer;

class MY_Scene_Base : public Scene {
public:
	// GLFW key codes of the global keys.
	static constexpr int escapeKey = 256;
	static constexpr int fullScreenKey = 300;
	static constexpr int nextCameraKey = 49;
	static constexpr int debugKey = 50;
	// Bullet's wireframe and normals: the UI layer's debug mode while debugging.
	static constexpr int debugDrawMode = 0x4001;
	// The key under which the game registers its title scene.
	static constexpr const char* menuSceneKey = "menu";

	// MVP, diffuse (one-sided) and texture without alpha discard; counted once by the scene.
	ComponentShaderBase* baseShader;
	// Black text; counted once by the scene, unloaded and loaded with it.
	ComponentShaderText* textShader;
	// The scenario's font "DEFAULT"; owned by its asset.
	Font* font;
	// First of cameras and the initial active camera; lives in the content tree.
	MousePerspectiveCamera* debugCamera;
	// Owned.
	UILayer* uiLayer;
	// Owned; updated every tick, read by no scene of the game.
	JoystickVirtual* joystick;

	explicit MY_Scene_Base(Game* game);
	~MY_Scene_Base() override;

	MY_Scene_Base(const MY_Scene_Base&) = delete;
	MY_Scene_Base& operator=(const MY_Scene_Base&) = delete;

	// The joystick, the global keys, the UI layer's size, the scene's tree (with the screenshot
	// key) and the UI layer's update.
	void update(Step* step) override;
	// Clears with the options' clear colour, renders the scene, then the UI layer.
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void load() override;
	void unload() override;

	// The axis indicators of every Transform and this scene's UI debug view, on and off.
	virtual void enableDebug();
	virtual void disableDebug();

	// Sets the cursor mode of the current context's window and remembers it as the mode the
	// engine restores when input becomes active again.
	static void setCursorMode(int mode);

protected:
	// The game's lit, textured look: matrices, one-sided diffuse lighting and the texture without
	// discarding, in that order; a shader may add its own components after them.
	static void addLitTexturedComponents(ComponentShaderBase* shader);

private:
	// The game scene updated last; cleared when it is deleted.
	static const MY_Scene_Base* lastUpdatedScene;
	// The global keys (a bit each, in the order Escape, F11, 1, 2) just pressed in the tick of
	// the last update of a game scene.
	static unsigned globalKeysJustDown;
};
