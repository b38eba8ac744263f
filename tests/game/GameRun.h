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

// What a wait for the game came to, judged by its own progress: the ticks it reports.
struct Progress {
	// What was awaited held.
	bool reached = false;
	// The game ticked past it: as many ticks as a program that had it would need, begun after the
	// wait began, without it.
	bool passed = false;
	// The game ended during the wait.
	bool ended = false;
	// False when what the wait follows (a key sent with xdotool) could not be done.
	bool sent = true;
	// The ticks the game reported during the wait (those after its first report in it), and the
	// wait's length.
	long ticks = 0;
	double seconds = 0;

	explicit operator bool() const { return reached; }
	// How it ended, in words: "after 12.5 s, in which the game made 40 ticks: it ticked past it".
	std::string words() const;
};

// The ticks after which a program that acts on what it was sent (a key, a click) has shown it:
// it acts on the tick that reads the input and may square a new window on the next one; the rest
// is to spare.
constexpr long ticksPast = 5;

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
	// Waits until the game has reported at least that many ticks, at most the given time.
	Progress waitTicks(long count, double seconds) const;
	// The number of the game's once-a-second reports so far: a mark to count the ticks after.
	size_t reports() const;
	// The ticks reported after the first report that follows the mark. Every one of them began
	// after the mark was taken (the first may count ticks from before), so each read what was
	// sent before it: a key pressed before the mark, if it reached a window of the game.
	long ticksAfter(size_t mark) const;
	// Waits until the condition holds; until the game has made the given ticks after the wait
	// began without it (0: no such end, only the time), or ended; at most the given time.
	Progress waitProgress(const std::function<bool()>& condition, double seconds, long ticks = ticksPast) const;
	// Waits until the game has made that many ticks begun after now, each of which read the input
	// sent before (if it reached a window of the game); at most the given time.
	Progress ticksFromNow(long count, double seconds) const;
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
	// Waits for a shown window of the title whose size the test accepts, as waitProgress does; the
	// window's id is put in id (empty while there is none).
	Progress waitWindow(const std::string& title, const std::function<bool(std::pair<int, int>)>& accept,
	                    std::string& id, double seconds) const;
	// Asks every window with the title to close until the program has exited, at most the given
	// time; whether it exited. A window found as full screen was replaced by another may be gone
	// by the time the request arrives, which X does not tell: the request goes again, to the
	// windows of the moment, every few seconds while the program runs.
	bool closeAndWait(const std::string& title, double seconds);
	// Held for some ticks, as a person presses (also when a slow machine draws few frames): a
	// press and its release within one tick count as a release only.
	bool key(const std::string& name) const;
	// The key held down until the condition holds (what the press does: a log line, a file, a
	// window), until the game has ticked past the press without it (as when the press reached no
	// window of the game: without a window manager X's input may still go where a replaced window
	// was), or at most the given time. One press only, however slowly the game ticks; X's repeats
	// of a held key are not presses to the game. When the condition did not hold, the game ticks
	// once after the release, so that a press made again is a new one.
	Progress press(const std::string& name, const std::function<bool()>& condition, double seconds) const;
	// The key held down until the game has ticked with it down, at most the given time: a press
	// that it sees however slowly it ticks, for what the test sees only later.
	Progress pressSeen(const std::string& name, double seconds) const;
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
