#include "app/LibOVR.h"

ovrHmdDesc ovrStandInDisplay;

struct ovrHmdStruct {
	ovrHmdDesc description;
};

ovrResult ovr_Initialize(const ovrInitParams*) { return ovrSuccess; }

ovrResult ovr_Create(ovrSession* session, ovrGraphicsLuid*) {
	*session = nullptr;
	if (ovrStandInDisplay.Type == ovrHmd_None) {
		return ovrErrorNoDisplay;
	}
	*session = new ovrHmdStruct{ovrStandInDisplay};
	return ovrSuccess;
}

ovrHmdDesc ovr_GetHmdDesc(ovrSession session) { return session == nullptr ? ovrHmdDesc() : session->description; }

void ovr_Destroy(ovrSession session) { delete session; }

void ovr_Shutdown() {}
