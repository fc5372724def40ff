// 64-bit FNV-1a: a fingerprint that is the same in every run. It does not resist an attacker; SHA-256 does.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <string_view>

namespace vesk {

class Fnv1a {
 public:
  constexpr void add_bytes(std::string_view bytes) {
    for (const char byte : bytes) add(static_cast<std::uint8_t>(byte));
  }

  // Least significant byte first.
  template <std::unsigned_integral T>
  constexpr void add(T value) {
    for (unsigned i = 0; i < sizeof(T); ++i) state_ = (state_ ^ (std::uint64_t{value} >> 8 * i & 0xFF)) * kPrime;
  }

  constexpr void add(float value) { add(std::bit_cast<std::uint32_t>(value)); }
  constexpr void add(double value) { add(std::bit_cast<std::uint64_t>(value)); }

  constexpr std::uint64_t value() const { return state_; }

 private:
  static constexpr std::uint64_t kPrime = 0x100000001b3;

  std::uint64_t state_ = 0xcbf29ce484222325;
};

}  // namespace vesk
