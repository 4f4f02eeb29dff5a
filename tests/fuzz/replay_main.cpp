// Replays a fuzz target's corpus and a seeded, bounded run of mutated inputs through its
// LLVMFuzzerTestOneInput, without libFuzzer: the test suite's way of keeping every target's
// rules checked on every build. A broken rule aborts, and the test fails; the input that broke
// it is written next to the build first (replay-failure-<target>) so it can be kept.
//
//   korvex_fuzz_replay_<target> CORPUS_DIR [--mutations N] [--seed S] [--max-len L]
//
// The mutations are those of a fuzzer, from a fixed seed so that every run is the same: bit
// and byte changes, inserted and erased runs, truncations, copies within an input and splices
// of two corpus inputs.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Input = std::vector<std::uint8_t>;

std::vector<Input> ReadCorpus(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Input> corpus;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return corpus;
}

class Mutator {
  public:
    Mutator(std::uint32_t seed, std::size_t maxLen) : m_random(seed), m_maxLen(maxLen) {}

    Input Mutate(const std::vector<Input>& corpus) {
        Input in = corpus.empty() ? Input{} : corpus[Below(corpus.size())];
        const std::size_t steps = 1 + Below(4);
        for (std::size_t i = 0; i < steps; ++i) Step(in, corpus);
        if (in.size() > m_maxLen) in.resize(m_maxLen);
        return in;
    }

  private:
    std::size_t Below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random);
    }
    std::uint8_t AnyByte() {
        // Bytes that framing and text formats give a meaning half the time.
        static constexpr std::uint8_t kSpecial[] = {0x00, 0xFF, ':', '\r', '\n', '=', '[',
                                                    ']',  '#',  '0', 'x',  '%',  ',', 0x7F};
        if (Below(2) == 0) return kSpecial[Below(sizeof kSpecial)];
        return static_cast<std::uint8_t>(Below(256));
    }

    void Step(Input& in, const std::vector<Input>& corpus) {
        switch (Below(7)) {
            case 0:  // flip a bit
                if (!in.empty()) in[Below(in.size())] ^= static_cast<std::uint8_t>(1u << Below(8));
                break;
            case 1:  // change a byte
                if (!in.empty()) in[Below(in.size())] = AnyByte();
                break;
            case 2: {  // insert a run
                const std::size_t at = Below(in.size() + 1);
                const std::size_t n = 1 + Below(8);
                Input run(n);
                for (auto& b : run) b = AnyByte();
                in.insert(in.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
                break;
            }
            case 3: {  // erase a run
                if (in.empty()) break;
                const std::size_t at = Below(in.size());
                const std::size_t n = 1 + Below(std::min<std::size_t>(16, in.size() - at));
                in.erase(in.begin() + static_cast<std::ptrdiff_t>(at),
                         in.begin() + static_cast<std::ptrdiff_t>(at + n));
                break;
            }
            case 4:  // truncate
                in.resize(Below(in.size() + 1));
                break;
            case 5: {  // copy a piece to another place
                if (in.empty()) break;
                const std::size_t from = Below(in.size());
                const std::size_t n = 1 + Below(std::min<std::size_t>(32, in.size() - from));
                const Input piece(in.begin() + static_cast<std::ptrdiff_t>(from),
                                  in.begin() + static_cast<std::ptrdiff_t>(from + n));
                const std::size_t at = Below(in.size() + 1);
                in.insert(in.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(), piece.end());
                break;
            }
            case 6: {  // splice: a head of this input and a tail of another
                if (corpus.empty()) break;
                const Input& other = corpus[Below(corpus.size())];
                in.resize(Below(in.size() + 1));
                const std::size_t from = Below(other.size() + 1);
                in.insert(in.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
                break;
            }
        }
    }

    std::mt19937 m_random;
    std::size_t m_maxLen;
};

std::string g_failureFile;

// Keeps the input that is about to run, so that an abort leaves it behind.
void Remember(const Input& in) {
    std::ofstream out(g_failureFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(in.data()), static_cast<std::streamsize>(in.size()));
}

void Run(const Input& in) {
    Remember(in);
    LLVMFuzzerTestOneInput(in.data(), in.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [--mutations N] [--seed S] [--max-len L]\n",
                     argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    long mutations = 2000;
    unsigned long seed = 1;
    unsigned long maxLen = 4096;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--mutations") == 0) {
            mutations = std::strtol(argv[i + 1], nullptr, 10);
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            seed = std::strtoul(argv[i + 1], nullptr, 10);
        } else if (std::strcmp(argv[i], "--max-len") == 0) {
            maxLen = std::strtoul(argv[i + 1], nullptr, 10);
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    const std::vector<Input> corpus = ReadCorpus(dir);
    if (corpus.empty()) {
        std::fprintf(stderr, "%s: no corpus files\n", dir.c_str());
        return 1;
    }
    g_failureFile = "replay-failure-" + std::filesystem::path(argv[0]).filename().string();

    for (const auto& in : corpus) Run(in);
    Mutator mutator(static_cast<std::uint32_t>(seed), maxLen);
    for (long i = 0; i < mutations; ++i) Run(mutator.Mutate(corpus));
    std::filesystem::remove(g_failureFile);
    std::printf("%zu corpus inputs and %ld mutated inputs ran, every rule held\n", corpus.size(),
                mutations);
    return 0;
}
