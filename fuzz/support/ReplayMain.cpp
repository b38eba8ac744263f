// The main of a harness in the ordinary build: runs it once over every file of the folders named
// on the command line (a seed corpus, then the inputs that once crashed it), in name order, each
// name printed first so that a crash names its input. A folder that is not there is passed over,
// but a harness without any input fails: every harness has its seed corpus.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
	std::vector<std::filesystem::path> inputs;
	for (int i = 1; i < argc; ++i) {
		std::error_code ignored;
		for (const auto& entry : std::filesystem::directory_iterator(argv[i], ignored)) {
			if (entry.is_regular_file()) {
				inputs.push_back(entry.path());
			}
		}
	}
	std::sort(inputs.begin(), inputs.end());
	for (const auto& path : inputs) {
		std::printf("%s\n", path.c_str());
		std::fflush(stdout);
		std::ifstream file(path, std::ios::binary);
		const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
		// A copy of exactly its size, as libFuzzer hands it over, so that reading past the input shows
		// under the address sanitizer.
		const std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
		std::copy(bytes.begin(), bytes.end(), data.get());
		LLVMFuzzerTestOneInput(data.get(), bytes.size());
	}
	std::printf("%zu inputs\n", inputs.size());
	return inputs.empty() ? 1 : 0;
}
