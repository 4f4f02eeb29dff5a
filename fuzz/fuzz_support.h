// What every fuzz target shares: the fuzzer's bytes read as a stream of choices, and the one
// way a target reports a broken rule (a message naming the rule, then abort(), which libFuzzer
// and the replay tests both take as a failure).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::fuzz {

// Past the end every read gives 0 or nothing, so any input, even an empty one, is a whole run.
class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool Empty() const { return m_pos >= m_size; }
    std::size_t Remaining() const { return Empty() ? 0 : m_size - m_pos; }

    std::uint8_t Byte() { return Empty() ? 0 : m_data[m_pos++]; }
    std::uint16_t Word() {
        const unsigned hi = Byte();
        return static_cast<std::uint16_t>(hi << 8 | Byte());
    }
    // A length byte (taken modulo max + 1), then that many bytes, or fewer at the end.
    std::vector<std::uint8_t> Bytes(std::size_t max) {
        std::size_t n = Byte() % (max + 1);
        if (n > Remaining()) n = Remaining();
        std::vector<std::uint8_t> out(m_data + m_pos, m_data + m_pos + n);
        m_pos += n;
        return out;
    }
    std::vector<std::uint8_t> Rest() {
        std::vector<std::uint8_t> out(m_data + m_pos, m_data + m_pos + Remaining());
        m_pos = m_size;
        return out;
    }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

[[noreturn]] inline void Fail(const char* file, int line, const char* rule,
                              const std::string& detail) {
    std::fprintf(stderr, "%s:%d: broken rule: %s\n  %s\n", file, line, rule, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// Bytes as hex digits, for the failure messages.
inline std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

}  // namespace korvex::fuzz

#define KORVEX_FUZZ_CHECK(rule, detail)                                         \
    do {                                                                        \
        if (!(rule)) ::korvex::fuzz::Fail(__FILE__, __LINE__, #rule, (detail)); \
    } while (false)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
