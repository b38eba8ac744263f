#pragma once
// GameRun: the real program (dewpot) run as a player runs it: in a scratch folder of its own
// (which must hold assets/, linked or copied), on an X server of its own (support/VirtualDisplay),
// its standard output and error in "game.log" there, driven with xdotool. Several runs can go at
// once, each on its own display: nothing here touches the test's own environment. Also the small
// clock and file helpers that the tests of the real program share.

#include "support/ChildProcess.h"
#include "support/VirtualDisplay.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gamerun {

// Seconds of a steady clock.
double now();
void sleepFor(double seconds);
// Polls the condition every 20 ms; whether it held within the time. Deadlines are generous (the
// sanitizer build beside a busy suite may draw a few frames a second): a wait ends as soon as
// the condition holds, so a fast machine stays fast.
bool waitFor(const std::function<bool()>& condition, double seconds);
// The tick counts of the game's once-a-second lines ("[info] 57FPS"), in order. Each counts the
// ticks since the one before, so their sum is the ticks run up to the last one.
std::vector<long> tickCounts(const std::string& log);
// How often a text occurs in another (a log line: how often it was logged).
int occurrences(const std::string& text, const std::string& part);
// The whole file, or empty.
std::string readText(const std::filesystem::path& path);
// The standard output of a shell command.
std::string commandOutput(const std::string& command);
// Whether a program is on the path.
bool haveProgram(const char* name);
// The first line of a report of the address, leak or undefined-behaviour sanitizer in a program's
// output, or empty.
std::string sanitizerReport(const std::string& output);

class GameRun {
public:
	std::filesystem::path work;
	std::unique_ptr<VirtualDisplay> display;
	std::unique_ptr<ChildProcess> game;

	// A display of the given size, its server's messages in work/xvfb.log; the folder is made.
	GameRun(std::filesystem::path work, int screenWidth, int screenHeight);
	~GameRun();
	GameRun(const GameRun&) = delete;
	GameRun& operator=(const GameRun&) = delete;

	// Starts the program in the folder, with assignments added to the test's environment and the
	// given niceness (0: the test's own priority).
	void start(const std::vector<std::string>& environment = {}, int niceness = 0);
	std::string log() const;
	// The ticks the game has reported so far (the sum of its once-a-second lines).
	long ticks() const;
	// Waits until the game has reported at least that many ticks; whether it did in time.
	bool waitTicks(long count, double seconds) const;
	// True once the program has exited, waiting at most the given time.
	bool waitExit(double seconds);
	// Its process id, or -1.
	int pid() const;

	// xdotool with the arguments on this run's display; whether it succeeded.
	bool xdotool(const std::string& arguments) const;
	// The ids of the windows with the title, and the first of them (or empty: no window of the
	// title at that moment, as while full screen replaces the window).
	std::vector<std::string> windowIds(const std::string& title) const;
	std::string windowId(const std::string& title) const;
	// The window's size; 0 x 0 for an id that names no window (empty) or one not shown.
	std::pair<int, int> windowSize(const std::string& id) const;
	// Asks the window to close, as a window manager's close button does; false for an id that
	// names no window (nothing to close).
	bool requestClose(const std::string& id) const;
	// Asks every window with the title to close until the program has exited, at most the given
	// time; whether it exited. A window found as full screen was replaced by another may be gone
	// by the time the request arrives, which X does not tell: the request goes again, to the
	// windows of the moment, every few seconds while the program runs.
	bool closeAndWait(const std::string& title, double seconds);
	// Held for some ticks, as a person presses (also when a slow machine draws few frames): a
	// press and its release within one tick count as a release only.
	bool key(const std::string& name) const;
	// The key held down until the condition holds (what the press does: a log line, a file, a
	// window), at most the given time; whether it held. One press only, however slowly the game
	// ticks; X's repeats of a held key are not presses to the game.
	bool keyUntil(const std::string& name, const std::function<bool()>& condition, double seconds) const;
	// The least time key() and click() hold, in seconds. They hold longer for a game that ticks
	// slowly: three of its ticks at the rate it last reported.
	double hold = 0.25;
	double holdTime() const;
	// Pressed, held for holdTime(), released.
	bool click() const;
	// The pointer to the window's point (x, y from its top left), then a click there; false, and
	// no click, for an id that names no window.
	bool clickAt(const std::string& id, int x, int y) const;
};

} // namespace gamerun
