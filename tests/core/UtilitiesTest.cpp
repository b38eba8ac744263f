#include "core/Easing.h"
#include "core/FileUtils.h"
#include "core/Log.h"
#include "core/Random.h"

#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/PartFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using Level = Log::Level;

TEST(Log, MessagesReachTheSinkAtTheirLevel) {
	LogCapture log;
	Log::info("i");
	Log::warn("w");
	Log::error("e");
	ASSERT_EQ(log.entries.size(), 3u);
	EXPECT_TRUE(log.hasInfo("i"));
	EXPECT_TRUE(log.hasWarning("w"));
	EXPECT_TRUE(log.hasError("e"));
}

TEST(Log, TextIsNeverAFormat) {
	LogCapture log;
	Log::warn("100%s %n %d");
	EXPECT_TRUE(log.hasWarning("100%s %n %d"));
}

TEST(LogDeathTest, ErrorSwitchEndsTheProgramInsideTheCall) {
	Log::throwOnError = true;
	EXPECT_DEATH(Log::error("fatal thing"), "fatal thing");
	Log::throwOnError = false;
	LogCapture log;
	Log::error("survivable");
	EXPECT_TRUE(log.hasError("survivable"));
}

TEST(LogDeathTest, WarningSwitchEndsTheProgramOnlyWhenSet) {
	LogCapture log;
	Log::warn("harmless");
	Log::throwOnWarning = true;
	EXPECT_DEATH(Log::warn("now fatal"), "now fatal");
	Log::throwOnWarning = false;
	EXPECT_TRUE(log.hasWarning("harmless"));
}

TEST(FileUtils, ReadFileReadsTheWholeTextWithTwoMessages) {
	{ std::ofstream("utilities_read.txt") << "line one\nline two\n"; }
	LogCapture log;
	EXPECT_EQ(readFile("utilities_read.txt"), "line one\nline two\n");
	EXPECT_EQ(log.texts(Level::Info), (std::vector<std::string>{"File \"utilities_read.txt\" opened for reading.",
	                                                            "File \"utilities_read.txt\" read."}));
}

TEST(FileUtils, EmptyFileGivesEmptyText) {
	{ std::ofstream("utilities_empty.txt"); }
	LogCapture log;
	EXPECT_EQ(readFile("utilities_empty.txt"), "");
	EXPECT_EQ(log.count(Level::Info), 2u);
}

TEST(FileUtils, MissingFileOrFolderIsAnErrorAndEmpty) {
	std::filesystem::create_directories("utilities_folder");
	// A named pipe would keep the reader waiting for a writer for ever.
	std::filesystem::remove("utilities_pipe");
	ASSERT_EQ(mkfifo("utilities_pipe", 0644), 0);
	for (const std::string path : {"no such file.txt", "utilities_folder", "utilities_pipe"}) {
		LogCapture log;
		EXPECT_EQ(readFile(path), "");
		EXPECT_EQ(log.texts(Level::Error),
		          std::vector<std::string>{"File \"" + path + "\" could not be opened for reading."});
		EXPECT_EQ(log.count(Level::Info), 0u);
	}
}

// The form that tells an empty file from one that cannot be opened gives the system's reason.
TEST(FileUtils, ReadFileGivesTheReasonItCouldNotOpen) {
	{ std::ofstream("utilities_empty_too.txt"); }
	std::filesystem::create_directories("utilities_folder");
	std::filesystem::remove("utilities_pipe_too");
	ASSERT_EQ(mkfifo("utilities_pipe_too", 0644), 0);
	const struct {
		std::string path;
		bool read;
		const char* reason;
	} cases[] = {
	    {"utilities_empty_too.txt", true, ""},
	    {"no such file.txt", false, "No such file or directory"},
	    {"utilities_empty_too.txt/below", false, "Not a directory"},
	    {std::string(5000, 'n') + ".txt", false, "File name too long"},
	    {"utilities_folder", false, "it is not a regular file"},
	    {"utilities_pipe_too", false, "it is not a regular file"},
	};
	for (const auto& k : cases) {
		SCOPED_TRACE(k.path.substr(0, 40));
		LogCapture log;
		std::string text = "left over";
		std::string reason = "left over";
		EXPECT_EQ(readFile(k.path, text, reason), k.read);
		EXPECT_EQ(text, "");
		EXPECT_EQ(reason, k.reason);
		EXPECT_EQ(log.count(Level::Error), k.read ? 0u : 1u);
	}
}

TEST(FileUtilsDeathTest, MissingFileEndsTheProgramWithTheErrorSwitch) {
	Log::throwOnError = true;
	EXPECT_DEATH(readFile("no such file.txt"), "could not be opened for reading");
	Log::throwOnError = false;
}

TEST(FileUtils, ExistsAndCreate) {
	std::filesystem::remove("utilities_created.txt");
	EXPECT_FALSE(fileExists("utilities_created.txt"));
	EXPECT_TRUE(createFileIfMissing("utilities_created.txt"));
	EXPECT_TRUE(fileExists("utilities_created.txt"));
	EXPECT_EQ(std::filesystem::file_size("utilities_created.txt"), 0u);

	{ std::ofstream("utilities_kept.txt") << "keep me"; }
	EXPECT_TRUE(createFileIfMissing("utilities_kept.txt"));
	EXPECT_EQ(readFile("utilities_kept.txt"), "keep me");
}

// A file that cannot be made is an error and false, never a success: in a missing folder, or where
// a folder of that name stands (which is no file either).
TEST(FileUtils, CreateWhereNoFileCanBeFails) {
	std::filesystem::create_directories("utilities_folder_in_place");
	for (const std::string path : {"missing folder/file.txt", "utilities_folder_in_place"}) {
		SCOPED_TRACE(path);
		LogCapture log;
		EXPECT_FALSE(fileExists(path));
		EXPECT_FALSE(createFileIfMissing(path));
		EXPECT_TRUE(log.hasError("File \"" + path + "\" could not be created."));
	}
}

TEST(Random, KnuthsPublishedCheck) {
	int32_t a[2009];
	vesk::ranStart(310952);
	for (int m = 0; m < 2010; m++) {
		vesk::ranArray(a, 1009);
	}
	EXPECT_EQ(a[0], 995235265);
	vesk::ranStart(310952);
	for (int m = 0; m < 1010; m++) {
		vesk::ranArray(a, 2009);
	}
	EXPECT_EQ(a[0], 995235265);
}

TEST(Random, SeedingTwiceGivesTheSameTableAndDraws) {
	LogCapture log;
	vesk::seedRNG(1234);
	EXPECT_TRUE(log.hasInfo("Seeded RNG with: 1234"));
	std::vector<int32_t> table(vesk::randomTable, vesk::randomTable + 512);
	std::vector<int32_t> draws;
	for (int i = 0; i < 5; ++i) {
		draws.push_back(vesk::randomInt());
	}
	EXPECT_EQ(vesk::randomDraws, 5u);

	vesk::seedRNG(1234);
	EXPECT_EQ(vesk::randomDraws, 0u);
	EXPECT_EQ(std::vector<int32_t>(vesk::randomTable, vesk::randomTable + 512), table);
	for (int i = 0; i < 5; ++i) {
		EXPECT_EQ(vesk::randomInt(), draws[i]);
	}
	for (int i = 0; i < 256; ++i) {
		EXPECT_GE(table[i], 0);
		EXPECT_LT(table[i], 256);
		EXPECT_EQ(table[i], table[i + 256]);
	}
}

TEST(Random, DrawsStayInRange) {
	vesk::seedRNG(7);
	for (int i = 0; i < 100; ++i) {
		float f = vesk::randomFloat();
		EXPECT_GE(f, 0.f);
		EXPECT_LT(f, 1.f);
	}
	// A draw hands out the first state entry: set it to the extremes a float cannot tell from 1.
	for (int32_t top : {vesk::randomMM - 1, vesk::randomMM - 32, vesk::randomMM - 64}) {
		SCOPED_TRACE(top);
		vesk::randomState[0] = top;
		float f = vesk::randomFloat();
		EXPECT_LT(f, 1.f);
		EXPECT_GT(f, 0.99999f);
	}
	vesk::randomState[0] = 0;
	EXPECT_EQ(vesk::randomFloat(), 0.f);
	vesk::seedRNG(7);
}

TEST(RandomDeathTest, FirstDrawWithoutSeedingStartsWith314159) {
	// Runs in a fresh child process, where the generator was never started.
	EXPECT_EXIT(
	    {
		    int32_t first = vesk::randomInt();
		    vesk::ranStart(314159);
		    vesk::ranArray(vesk::randomBuffer, vesk::randomQuality);
		    std::exit(first == vesk::randomBuffer[0] && vesk::randomStarted ? 0 : 1);
	    },
	    testing::ExitedWithCode(0), "");
}

TEST(Easing, ElasticEndsAndDefaults) {
	using vesk::Easing;
	EXPECT_EQ(Easing::easeOutElastic(0.f, 2.f, 3.f, 1.5f), 2.f);
	EXPECT_EQ(Easing::easeOutElastic(1.5f, 2.f, 3.f, 1.5f), 5.f);
	// An amplitude below |c| is raised to c.
	EXPECT_EQ(Easing::easeOutElastic(0.4f, 0.f, 1.f, 1.f, -1.f, 0.5f),
	          Easing::easeOutElastic(0.4f, 0.f, 1.f, 1.f, -1.f, 1.f));
	// The formula with the defaults, as the curve is written down.
	double t = 0.25, period = 0.3, shift = period * 0.25;
	double expected = std::pow(2.0, -10 * t) * std::sin((t - shift) * 6.283184 / period) + 1.0;
	EXPECT_NEAR(Easing::easeOutElastic(0.25f, 0.f, 1.f, 1.f), expected, 1e-6);
	// The splash fade's parameters settle close to the end value.
	EXPECT_NEAR(Easing::easeOutElastic(0.99f, 0.f, 1.f, 1.f, 1.2f, -1.f, 1.02f), 1.f, 0.01);
}

namespace {

const std::string wholeFolder = "utilities_whole";

std::string freshWholeFolder() {
	std::filesystem::remove_all(wholeFolder);
	std::filesystem::create_directories(wholeFolder);
	return wholeFolder;
}

// The names in the folder, so that a left-over part file shows.
std::vector<std::string> namesIn(const std::string& folder) {
	std::vector<std::string> names;
	for (const auto& entry : std::filesystem::directory_iterator(folder)) {
		names.push_back(entry.path().filename().string());
	}
	std::sort(names.begin(), names.end());
	return names;
}

std::function<bool(const WriteBytes&)> bytesOf(const std::string& text) {
	return [text](const WriteBytes& out) {
		// In small pieces, as the image writer hands them over.
		for (size_t at = 0; at < text.size(); at += 7) {
			out(text.data() + at, std::min<size_t>(7, text.size() - at));
		}
		return true;
	};
}

std::string textOf(const std::string& path) {
	std::ifstream file(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

TEST(FileUtils, WholeFileReplacesTheOldOneAndLeavesNothingElse) {
	const std::string path = freshWholeFolder() + "/file.txt";
	std::ofstream(path) << "old";
	const std::string text(200000, 'x');
	std::string reason;
	EXPECT_EQ(writeFileWhole(path, bytesOf(text), reason), FileWrite::Written);
	EXPECT_EQ(textOf(path), text);
	EXPECT_EQ(namesIn(wholeFolder), std::vector<std::string>{"file.txt"});

	// Content that could not be made: the old file stays as it was.
	const auto failing = [](const WriteBytes& out) {
		out("new", 3);
		return false;
	};
	EXPECT_EQ(writeFileWhole(path, failing, reason), FileWrite::NotWritten);
	EXPECT_EQ(textOf(path), text);
	EXPECT_EQ(namesIn(wholeFolder), std::vector<std::string>{"file.txt"});
}

TEST(FileUtils, WholeFileWhereNoneCanBeMadeSaysWhy) {
	std::ofstream(freshWholeFolder() + "/plain") << "not a folder";
	const struct {
		std::string path, reason;
	} cases[] = {
	    {wholeFolder + "/absent/file.txt", "the folder \"" + wholeFolder + "/absent\" does not exist"},
	    {wholeFolder + "/plain/file.txt", "\"" + wholeFolder + "/plain\" is not a folder"},
	    // A name the system takes whose part name, longer by the process id and number, it refuses.
	    {wholeFolder + "/" + std::string(250, 'n'), "File name too long"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.path);
		std::string reason;
		EXPECT_EQ(writeFileWhole(c.path, bytesOf("text"), reason), FileWrite::NotCreated);
		EXPECT_EQ(reason, c.reason);
	}
	EXPECT_EQ(namesIn(wholeFolder), std::vector<std::string>{"plain"});
}

// A full disk, as a size limit: the write fails part-way. Nothing is left but what was there.
TEST(FileUtilsDeathTest, WholeFileOnAFullDiskLeavesTheOldFileOrNone) {
	const std::string kept = freshWholeFolder() + "/kept.txt";
	const std::string fresh = wholeFolder + "/fresh.txt";
	std::ofstream(kept) << "whole";
	EXPECT_EXIT(
	    {
		    if (!limitFileSize(4096)) {
			    std::exit(2);
		    }
		    std::string reason;
		    bool right = true;
		    for (const std::string& path : {kept, fresh}) {
			    right = right &&
			            writeFileWhole(path, bytesOf(std::string(5000, 'y')), reason) == FileWrite::NotWritten &&
			            reason == "File too large";
		    }
		    std::exit(right ? 0 : 1);
	    },
	    testing::ExitedWithCode(0), "");
	EXPECT_EQ(textOf(kept), "whole");
	EXPECT_EQ(namesIn(wholeFolder), std::vector<std::string>{"kept.txt"});
}

// A program killed half-way through the write leaves its part file, never half a file under the name.
TEST(FileUtilsDeathTest, WholeFileKilledPartWayLeavesNoHalfFile) {
	const std::string path = freshWholeFolder() + "/picture.tga";
	std::ofstream(path) << "earlier picture";
	EXPECT_EXIT(
	    {
		    std::string reason;
		    writeFileWhole(
		        path,
		        [](const WriteBytes& out) {
			        const std::string half(100000, 'z');
			        out(half.data(), half.size());
			        std::raise(SIGKILL);
			        return true;
		        },
		        reason);
	    },
	    testing::KilledBySignal(SIGKILL), "");
	EXPECT_EQ(textOf(path), "earlier picture");
}

// A copy of the game killed during its write leaves its part file, and a later process may get the
// same id (in a container the game runs under the same small id every time): the name was taken,
// the write failed with "File exists", and the settings were never written. Three names in a row
// are taken here; the write passes over them and leaves them as they are.
TEST(FileUtils, WholeFilePassesOverPartNamesTakenByOthers) {
	const std::string path = freshWholeFolder() + "/config.json";
	const std::vector<std::string> taken = partfiles::takeNextPartNames(path, 3, "another's");
	std::string reason;
	ASSERT_EQ(writeFileWhole(path, bytesOf("settings"), reason), FileWrite::Written) << reason;
	EXPECT_EQ(textOf(path), "settings");
	std::vector<std::string> expected{"config.json"};
	for (const std::string& name : taken) {
		EXPECT_EQ(textOf(name), "another's");
		expected.push_back(std::filesystem::path(name).filename().string());
	}
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(namesIn(wholeFolder), expected);
}

// Screenshots and settings are for the user: they get the mode any new file gets (0666 less the
// umask), never one of their own such as owner-only.
TEST(FileUtils, WholeFileHasTheModeOfAnyNewFile) {
	const std::string path = freshWholeFolder() + "/picture.tga";
	for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(0)}) {
		SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
		const mode_t previous = umask(mask);
		std::string reason;
		const FileWrite written = writeFileWhole(path, bytesOf("pixels"), reason);
		umask(previous);
		ASSERT_EQ(written, FileWrite::Written);
		struct stat status {};
		ASSERT_EQ(stat(path.c_str(), &status), 0);
		EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
	}
}

// Part files of writes that never finished: those of a process that no longer runs are removed
// (among them one under this process's own id, left by an earlier process of that id), those of
// one that runs are left, and so is every other name.
TEST(FileUtils, LeftoverPartsOfEndedProcessesAreRemoved) {
	namespace fs = std::filesystem;
	const std::string folder = freshWholeFolder();
	const long ended = partfiles::endedProcess();
	const pid_t running = fork();
	if (running == 0) {
		pause();
		_exit(0);
	}
	const auto make = [&](const std::string& name) { std::ofstream(folder + "/" + name) << "part"; };
	const std::vector<std::string> removed = {
	    partfiles::partName("config.json", ended, 0),
	    partfiles::partName("2026-12-15 08_00_00.tga", ended, 7),
	    partfiles::partName("config.json", getpid(), 3),
	};
	for (const std::string& name : removed) {
		make(name);
	}
	const std::vector<std::string> kept = {
	    partfiles::partName("config.json", running, 0),
	    "config.json",
	    "notes.part",
	    "config.json." + std::to_string(ended) + ".part",
	    "config.json." + std::to_string(ended) + "-x.part",
	    "config.json.x-0.part",
	    "config.json-" + std::to_string(ended) + "-0.part",
	};
	for (const std::string& name : kept) {
		make(name);
	}
	// Not regular files: a folder and a link of a part file's name.
	const std::string folderNamed = partfiles::partName("folder", ended, 0);
	const std::string linkNamed = partfiles::partName("link", ended, 0);
	fs::create_directory(folder + "/" + folderNamed);
	fs::create_symlink("config.json", folder + "/" + linkNamed);

	LogCapture log;
	const int count = removeLeftoverParts(folder);
	kill(running, SIGKILL);
	waitpid(running, nullptr, 0);

	EXPECT_EQ(count, 3);
	std::vector<std::string> expected = kept;
	expected.push_back(folderNamed);
	expected.push_back(linkNamed);
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(namesIn(folder), expected);
	EXPECT_EQ(textOf(folder + "/config.json"), "part") << "the link's target is left alone";
	std::vector<std::string> messages;
	for (const std::string& name : removed) {
		messages.push_back("File \"" + folder + "/" + name + "\", left by a write that did not finish, removed.");
	}
	std::vector<std::string> logged = log.texts(Level::Info);
	std::sort(messages.begin(), messages.end());
	std::sort(logged.begin(), logged.end());
	EXPECT_EQ(logged, messages);
	EXPECT_EQ(removeLeftoverParts(folder + "/absent"), 0);
}
