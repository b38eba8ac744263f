#pragma once
// LibOVR: the engine's own stand-in for the head-mounted-display runtime, which this platform
// does not have. It offers the five calls start-up and shut-down make, with the same names and
// meanings, and reports that no display is attached: ovr_Create fails and the description says
// "no display". `ovrStandInDisplay` lets a test attach a pretend display to reach the display path.
// Depends on nothing.

using ovrResult = int;
constexpr ovrResult ovrSuccess = 0;
// ovr_Create found no display.
constexpr ovrResult ovrErrorNoDisplay = -1;

enum ovrHmdType { ovrHmd_None = 0, ovrHmd_StandIn = 1 };

struct ovrSizei {
	int w = 0;
	int h = 0;
};

// The display description; the engine reads its type and its resolution.
struct ovrHmdDesc {
	ovrHmdType Type = ovrHmd_None;
	ovrSizei Resolution;
};

// The graphics adapter a display is attached to; nothing reads it.
struct ovrGraphicsLuid {
	char Reserved[8] = {};
};

struct ovrInitParams;
struct ovrHmdStruct;
using ovrSession = ovrHmdStruct*;

// Starts the runtime; no parameters means the defaults.
ovrResult ovr_Initialize(const ovrInitParams* params);
// Opens the attached display into *session (none when there is no display).
ovrResult ovr_Create(ovrSession* session, ovrGraphicsLuid* adapter);
// The description of an open display; type ovrHmd_None for no session.
ovrHmdDesc ovr_GetHmdDesc(ovrSession session);
void ovr_Destroy(ovrSession session);
void ovr_Shutdown();

// The display the stand-in pretends is attached; type ovrHmd_None (the default) means none.
extern ovrHmdDesc ovrStandInDisplay;
