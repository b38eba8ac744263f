// vesk_startup_bench: start-up and memory of the game measured from outside, beside plain programs.
// Start-up: from just before the program is launched (this program's monotonic clock) to the
// "first-frame <ns>" line the program prints right after presenting its first frame:
//   vesk_game_startup   the real game, up to its title scene's first frame;
//   vesk_bare_window    a bare GLFW + GLEW program that opens a window and presents one frame;
//   vesk_plain_diorama  the plain diorama program, up to its first frame;
// run in turn (the order turned every round, so that a change of load falls on all alike), and
// vesk_decode_bench, the time to decode the game's content with the same decoders.
// Memory: the peak resident size (VmHWM) of the game after T ticks, the playing scene started by
// a click, and of the plain diorama program after T frames.
// Prints the medians and the ratio of the game's start-up to the bare program's plus the decoding.
// Usage: vesk_startup_bench [--runs R] [--ticks T]   (defaults 7 and 1000)
// The programs are taken from this program's folder; it runs in a folder holding the assets/.

#include "BenchTiming.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
	bool ok = false;
	double startupMs = 0;
	double decodeMs = 0;
	long peakKilobytes = -1;
	// Milliseconds from the launch to each "phase <name> <ns>" line, in their order.
	std::vector<std::pair<std::string, double>> phases;
	std::string output;
};

// Runs the program to its end with its standard output and error read through a pipe, and takes
// the figures it prints.
Outcome run(const std::vector<std::string>& command) {
	Outcome outcome;
	int pipeEnds[2];
	if (pipe(pipeEnds) != 0) {
		return outcome;
	}
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
	posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
	posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
	std::vector<char*> arguments;
	for (const std::string& argument : command) {
		arguments.push_back(const_cast<char*>(argument.c_str()));
	}
	arguments.push_back(nullptr);

	pid_t child = 0;
	const std::int64_t launched = benchtiming::monotonicNanoseconds();
	const int spawned = posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	close(pipeEnds[1]);
	if (spawned != 0) {
		close(pipeEnds[0]);
		outcome.output = "cannot start " + command[0] + ": " + std::strerror(spawned);
		return outcome;
	}
	char buffer[4096];
	ssize_t count = 0;
	while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
		outcome.output.append(buffer, static_cast<size_t>(count));
	}
	close(pipeEnds[0]);
	int status = 0;
	waitpid(child, &status, 0);
	outcome.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;

	size_t line = 0;
	while (line < outcome.output.size()) {
		size_t end = outcome.output.find('\n', line);
		if (end == std::string::npos) {
			end = outcome.output.size();
		}
		const std::string text = outcome.output.substr(line, end - line);
		std::int64_t presented = 0;
		if (std::sscanf(text.c_str(), "first-frame %" SCNd64, &presented) == 1) {
			outcome.startupMs = static_cast<double>(presented - launched) * 1e-6;
		}
		char name[64];
		if (std::sscanf(text.c_str(), "phase %63s %" SCNd64, name, &presented) == 2) {
			outcome.phases.emplace_back(name, static_cast<double>(presented - launched) * 1e-6);
		}
		std::sscanf(text.c_str(), "decode-ms %lf", &outcome.decodeMs);
		std::sscanf(text.c_str(), "peak-resident %ld", &outcome.peakKilobytes);
		line = end + 1;
	}
	return outcome;
}

bool require(const Outcome& outcome, bool measured, const std::string& what) {
	if (!outcome.ok || !measured) {
		std::fprintf(stderr, "%s failed:\n%s\n", what.c_str(), outcome.output.c_str());
		return false;
	}
	return true;
}

} // namespace

int main(int argc, char** argv) {
	int runs = 7;
	long ticks = 1000;
	for (int i = 1; i < argc; ++i) {
		if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
			runs = std::atoi(argv[++i]);
		} else if (std::strcmp(argv[i], "--ticks") == 0 && i + 1 < argc) {
			ticks = std::atol(argv[++i]);
		} else {
			std::fprintf(stderr, "usage: %s [--runs R] [--ticks T]\n", argv[0]);
			return 2;
		}
	}
	if (runs < 1 || ticks < 1) {
		std::fprintf(stderr, "runs and ticks must be at least 1\n");
		return 2;
	}
	const std::string self = argv[0];
	const std::string folder = self.find('/') == std::string::npos ? "./" : self.substr(0, self.rfind('/') + 1);
	const std::string game = folder + "vesk_game_startup", bare = folder + "vesk_bare_window",
	                  plain = folder + "vesk_plain_diorama", decoder = folder + "vesk_decode_bench";

	std::vector<double> gameMs, bareMs, plainMs;
	std::vector<std::pair<std::string, std::vector<double>>> gamePhases;
	for (int round = 0; round < runs; ++round) {
		for (int k = 0; k < 3; ++k) {
			switch ((k + round) % 3) {
			case 0: {
				const Outcome o = run({game});
				if (!require(o, o.startupMs > 0, "the game's start-up")) {
					return 1;
				}
				gameMs.push_back(o.startupMs);
				for (size_t i = 0; i < o.phases.size(); ++i) {
					if (gamePhases.size() <= i) {
						gamePhases.emplace_back(o.phases[i].first, std::vector<double>());
					}
					gamePhases[i].second.push_back(o.phases[i].second - (i > 0 ? o.phases[i - 1].second : 0.0));
				}
				if (!o.phases.empty()) {
					if (gamePhases.size() <= o.phases.size()) {
						gamePhases.emplace_back("first-frame", std::vector<double>());
					}
					gamePhases[o.phases.size()].second.push_back(o.startupMs - o.phases.back().second);
				}
				break;
			}
			case 1: {
				const Outcome o = run({bare});
				if (!require(o, o.startupMs > 0, "the bare window")) {
					return 1;
				}
				bareMs.push_back(o.startupMs);
				break;
			}
			default: {
				const Outcome o = run({plain, "--ticks", "1"});
				if (!require(o, o.startupMs > 0, "the plain diorama's start-up")) {
					return 1;
				}
				plainMs.push_back(o.startupMs);
			}
			}
		}
	}
	const Outcome decoded = run({decoder});
	if (!require(decoded, decoded.decodeMs > 0, "the decoding")) {
		return 1;
	}

	std::vector<double> gamePeak, plainPeak;
	const std::string tickText = std::to_string(ticks);
	for (int round = 0; round < runs; ++round) {
		const Outcome g = run({game, "--ticks", tickText});
		const Outcome p = run({plain, "--ticks", tickText});
		if (!require(g, g.peakKilobytes > 0, "the game's " + tickText + " ticks") ||
		    !require(p, p.peakKilobytes > 0, "the plain diorama's " + tickText + " frames")) {
			return 1;
		}
		gamePeak.push_back(static_cast<double>(g.peakKilobytes));
		plainPeak.push_back(static_cast<double>(p.peakKilobytes));
	}

	using benchtiming::median;
	const double game0 = median(gameMs), bare0 = median(bareMs), plain0 = median(plainMs);
	std::printf("start-up to the first presented frame, real time from the launch; medians of %d runs\n", runs);
	std::printf("  %-44s %8.1f ms\n", "the game (title scene)", game0);
	for (const auto& entry : gamePhases) {
		std::printf("    %-42s %8.1f ms\n", ("to " + entry.first).c_str(), median(entry.second));
	}
	std::printf("  %-44s %8.1f ms\n", "bare GLFW + GLEW window, one frame", bare0);
	std::printf("  %-44s %8.1f ms\n", "decoding the content (in one process)", decoded.decodeMs);
	std::printf("  %-44s %8.1f ms\n", "plain diorama program (content loaded)", plain0);
	std::printf("  %-44s %8.2f (target 1.3)\n", "ratio game / (bare + decoding)", game0 / (bare0 + decoded.decodeMs));
	std::printf("peak resident memory (VmHWM) after %ld ticks; medians of %d runs\n", ticks, runs);
	std::printf("  %-44s %8.1f MB\n", "the game (playing scene from the 4th tick)", median(gamePeak) / 1024);
	std::printf("  %-44s %8.1f MB\n", "plain diorama program", median(plainPeak) / 1024);
	std::printf("  %-44s %8.2f\n", "ratio", median(gamePeak) / median(plainPeak));
	return 0;
}
