/*
 * Runs the built game as a child process on a virtual X display of its own, in a work folder, and
 * watches it from outside through its log and xdotool. Progress is counted from the lines in
 * game.log that hold "[info] " and digits right before "FPS", each giving the ticks of one report.
 * waitProgress polls those counts, a condition and whether the process still runs, and records in
 * a Progress which of them ended the wait. Keys and clicks go through xdotool on the run's
 * display, held for a few ticks' time. The constructor makes the display, start launches the game
 * on it, and the destructor ends the game before the display.
 */
#include "GameRun.h"

#include "XWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace gamerun {

double now() {
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void sleepFor(double seconds) {
	std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Polls every 0.02 s until the deadline, then checks once more, so a condition met right at the
// end still counts; with zero seconds it is checked exactly once.
bool waitFor(const std::function<bool()>& condition, double seconds) {
	const double end = now() + seconds;
	while (now() < end) {
		if (condition()) {
			return true;
		}
		sleepFor(0.02);
	}
	return condition();
}

std::vector<long> tickCounts(const std::string& log) {
	std::vector<long> counts;
	const std::string mark = "FPS\n";
	for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
		// The start of the line holding the mark; lines without the prefix, or whose text before
		// "FPS" is not all digits, are skipped, so "[info] 58FPS\n" gives 58.
		const size_t line = log.rfind('\n', at);
		const size_t start = line == std::string::npos ? 0 : line + 1;
		const std::string prefix = "[info] ";
		if (log.compare(start, prefix.size(), prefix) != 0) {
			continue;
		}
		const std::string digits = log.substr(start + prefix.size(), at - start - prefix.size());
		if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos) {
			counts.push_back(std::stol(digits));
		}
	}
	return counts;
}

int occurrences(const std::string& text, const std::string& part) {
	int count = 0;
	// Counts matches that do not overlap: "aa" in "aaaa" gives 2.
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
		count++;
	}
	return count;
}

std::string readText(const fs::path& path) {
	// A missing file gives an empty string.
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string commandOutput(const std::string& command) {
	std::string output;
	// If the pipe cannot be opened the output is empty.
	if (FILE* pipe = popen(command.c_str(), "r")) {
		char buffer[256];
		while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
			output.append(buffer, n);
		}
		pclose(pipe);
	}
	return output;
}

bool haveProgram(const char* name) {
	return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The marks are tried in the list's order, not the output's; the whole line holding the first
// found is returned, or an empty string if none is found.
std::string sanitizerReport(const std::string& output) {
	for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"}) {
		const size_t at = output.find(mark);
		if (at != std::string::npos) {
			const size_t begin = output.rfind('\n', at);
			const size_t start = begin == std::string::npos ? 0 : begin + 1;
			return output.substr(start, output.find('\n', at) - start);
		}
	}
	return std::string();
}

GameRun::GameRun(fs::path folder, int screenWidth, int screenHeight) : work(std::move(folder)) {
	// Made before the display, which writes xvfb.log into it.
	fs::create_directories(work);
	display = std::make_unique<VirtualDisplay>(screenWidth, screenHeight, (work / "xvfb.log").string());
}

GameRun::~GameRun() {
	// The game goes first, while the display it runs on still exists.
	game.reset();
	display.reset();
}

void GameRun::start(const std::vector<std::string>& environment, int niceness) {
	std::vector<std::string> all = {"DISPLAY=" + display->name};
	// As the test programs do (support/GraphicsDriver): Mesa's driver stays loaded to the end,
	// so a leak check at the program's exit can tell the driver's own allocations (suppressed)
	// from the game's. Preloaded, it comes before the sanitizer's runtime, which is told so.
	const fs::path driver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
	if (fs::exists(driver)) {
		const char* asan = std::getenv("ASAN_OPTIONS");
		all.push_back("LD_PRELOAD=" + driver.string());
		// Keeps any sanitizer options already set and adds the link-order one.
		all.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0");
	}
	all.insert(all.end(), environment.begin(), environment.end());
	std::vector<std::string> command = {VESK_GAME_PROGRAM};
	if (niceness != 0) {
		// nice runs the program in its own process, which keeps the id.
		command.insert(command.begin(), {"nice", "-n", std::to_string(niceness)});
	}
	// The game's output goes to game.log in the work folder, which log reads.
	game = std::make_unique<ChildProcess>(command, work.string(), all, (work / "game.log").string());
}

std::string GameRun::log() const {
	return readText(work / "game.log");
}

// The sum of all reports, the game's ticks so far.
long GameRun::ticks() const {
	long sum = 0;
	for (long count : tickCounts(log())) {
		sum += count;
	}
	return sum;
}

Progress GameRun::waitTicks(long count, double seconds) const {
	return waitProgress([&] { return ticks() >= count; }, seconds, 0);
}

size_t GameRun::reports() const {
	return tickCounts(log()).size();
}

long GameRun::ticksAfter(size_t mark) const {
	const std::vector<long> counts = tickCounts(log());
	long sum = 0;
	// The first report after the mark is not counted: with mark 3 and reports 60, 60, 60, 60, 59,
	// 58, the sum is 59 + 58 = 117.
	for (size_t i = mark + 1; i < counts.size(); i++) {
		sum += counts[i];
	}
	return sum;
}

// A positive ticks lets the wait end as passed once that many ticks after the mark went by without
// the condition; the reports are marked when the wait begins.
Progress GameRun::waitProgress(const std::function<bool()>& condition, double seconds, long ticks) const {
	Progress progress;
	const double start = now();
	const size_t mark = reports();
	waitFor(
	    [&] {
		    // The ticks first: a tick that acted has shown what it did by the time it is reported.
		    progress.ticks = ticksAfter(mark);
		    progress.ended = game == nullptr || !game->running();
		    progress.reached = condition();
		    progress.passed = !progress.reached && ticks > 0 && progress.ticks >= ticks;
		    return progress.reached || progress.passed || progress.ended;
	    },
	    seconds);
	progress.seconds = now() - start;
	return progress;
}

Progress GameRun::ticksFromNow(long count, double seconds) const {
	const size_t mark = reports();
	return waitProgress([&] { return ticksAfter(mark) >= count; }, seconds, 0);
}

std::string Progress::words() const {
	std::ostringstream text;
	// The outcomes are told in the order the flags are checked: not sent, reached, ended, passed,
	// then out of time.
	if (!sent) {
		return "xdotool could not send it";
	}
	text << "after " << seconds << " s, in which the game made " << ticks << " ticks";
	if (reached) {
		text << ": reached";
	} else if (ended) {
		text << ": the game ended";
	} else if (passed) {
		text << ": it ticked past it";
	} else {
		text << ": out of time";
	}
	return text.str();
}

bool GameRun::waitExit(double seconds) {
	return game && game->waitExit(seconds);
}

int GameRun::pid() const {
	return game ? game->pid : -1;
}

bool GameRun::xdotool(const std::string& arguments) const {
	return std::system(("DISPLAY=" + display->name + " xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<std::string> GameRun::windowIds(const std::string& title) const {
	std::istringstream found(
	    commandOutput("DISPLAY=" + display->name + " xdotool search --name '^" + title + "$' 2>/dev/null"));
	std::vector<std::string> ids;
	for (std::string id; std::getline(found, id);) {
		ids.push_back(id);
	}
	return ids;
}

std::string GameRun::windowId(const std::string& title) const {
	const std::vector<std::string> ids = windowIds(title);
	return ids.empty() ? std::string() : ids.front();
}

std::pair<int, int> GameRun::windowSize(const std::string& id) const {
	return xwindow::size(display->name, id);
}

bool GameRun::requestClose(const std::string& id) const {
	return xwindow::requestClose(display->name, id);
}

// id is rewritten on each poll, so after the wait it holds the last search's result even if no
// window was accepted; a width of 0 counts as no window.
Progress GameRun::waitWindow(const std::string& title, const std::function<bool(std::pair<int, int>)>& accept,
                             std::string& id, double seconds) const {
	return waitProgress(
	    [&] {
		    id = windowId(title);
		    const std::pair<int, int> size = windowSize(id);
		    return size.first > 0 && accept(size);
	    },
	    seconds);
}

bool GameRun::closeAndWait(const std::string& title, double seconds) {
	const double deadline = now() + seconds;
	// Runs at least once: each round asks every window with the title to close, then waits at most
	// 5 s, or less near the deadline.
	do {
		for (const std::string& id : windowIds(title)) {
			requestClose(id);
		}
		if (waitExit(std::min(5.0, std::max(0.0, deadline - now())))) {
			return true;
		}
	} while (now() < deadline);
	return false;
}

double GameRun::holdTime() const {
	const std::vector<long> counts = tickCounts(log());
	// Before its first report the game is taken to tick slowly; at most a few seconds.
	const double tick = counts.empty() ? 0.5 : 1.0 / static_cast<double>(std::max(counts.back(), 1L));
	// Three ticks at the last rate, held within hold and 5 s: at 60 ticks a report that is 0.05 s,
	// raised to hold if hold is longer; before any report, 1.5 s.
	return std::clamp(3 * tick, hold, 5.0);
}

bool GameRun::key(const std::string& name) const {
	return xdotool("keydown " + name + " sleep " + std::to_string(holdTime()) + " keyup " + name);
}

Progress GameRun::press(const std::string& name, const std::function<bool()>& condition, double seconds) const {
	const double start = now();
	if (!xdotool("keydown " + name)) {
		Progress failed;
		failed.sent = false;
		return failed;
	}
	// The key stays down for the whole wait and is released after it.
	Progress progress = waitProgress(condition, seconds);
	xdotool("keyup " + name);
	if (!progress.reached) {
		// When the condition was not reached, waits for one more counted tick within what is left
		// of the time.
		ticksFromNow(1, std::max(0.0, start + seconds - now()));
	}
	return progress;
}

Progress GameRun::pressSeen(const std::string& name, double seconds) const {
	if (!xdotool("keydown " + name)) {
		Progress failed;
		failed.sent = false;
		return failed;
	}
	// Holds the key until one tick after the present report is counted.
	const Progress progress = ticksFromNow(1, seconds);
	xdotool("keyup " + name);
	return progress;
}

bool GameRun::click() const {
	return xdotool("mousedown 1 sleep " + std::to_string(holdTime()) + " mouseup 1");
}

bool GameRun::clickAt(const std::string& id, int x, int y) const {
	// Clicks nothing if the window has no size.
	if (windowSize(id).first == 0) {
		return false;
	}
	return xdotool("mousemove --window " + id + " " + std::to_string(x) + " " + std::to_string(y)) && click();
}

} // namespace gamerun
