#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>

namespace kobanto {

// An unsigned 128-bit integer for exact arithmetic on products and quotients of 64-bit values.
// Written out rather than taken from the compiler, because 32-bit targets have no native one; the
// operations wrap modulo 2^128 as unsigned arithmetic does.
class UInt128 {
 public:
  constexpr UInt128() = default;
  // A non-negative integer value.
  template <std::integral T>
  constexpr UInt128(T value) : low_(static_cast<std::uint64_t>(value)) {}  // NOLINT: implicit
  constexpr UInt128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

  constexpr std::uint64_t High() const { return high_; }
  constexpr std::uint64_t Low() const { return low_; }
  // The low bits, as a cast of a native integer gives them.
  template <std::integral T>
  constexpr explicit operator T() const {
    return static_cast<T>(low_);
  }

  // The number of significant bits; 0 for zero.
  constexpr int BitLength() const {
    return high_ != 0 ? 128 - std::countl_zero(high_) : 64 - std::countl_zero(low_);
  }

  friend constexpr bool operator==(const UInt128&, const UInt128&) = default;
  friend constexpr std::strong_ordering operator<=>(const UInt128& a, const UInt128& b) {
    if (auto order = a.high_ <=> b.high_; order != 0) return order;
    return a.low_ <=> b.low_;
  }

  friend constexpr UInt128 operator+(const UInt128& a, const UInt128& b) {
    const std::uint64_t low = a.low_ + b.low_;
    return {a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low};
  }
  friend constexpr UInt128 operator-(const UInt128& a, const UInt128& b) {
    return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_};
  }
  friend constexpr UInt128 operator*(const UInt128& a, const UInt128& b) {
    UInt128 product = Multiply64(a.low_, b.low_);
    product.high_ += a.high_ * b.low_ + a.low_ * b.high_;
    return product;
  }
  friend constexpr UInt128 operator&(const UInt128& a, const UInt128& b) {
    return {a.high_ & b.high_, a.low_ & b.low_};
  }
  friend constexpr UInt128 operator|(const UInt128& a, const UInt128& b) {
    return {a.high_ | b.high_, a.low_ | b.low_};
  }
  friend constexpr UInt128 operator<<(const UInt128& a, int shift) {
    if (shift == 0) return a;
    if (shift >= 128) return {};
    if (shift >= 64) return {a.low_ << (shift - 64), 0};
    return {(a.high_ << shift) | (a.low_ >> (64 - shift)), a.low_ << shift};
  }
  friend constexpr UInt128 operator>>(const UInt128& a, int shift) {
    if (shift == 0) return a;
    if (shift >= 128) return {};
    if (shift >= 64) return {0, a.high_ >> (shift - 64)};
    return {a.high_ >> shift, (a.low_ >> shift) | (a.high_ << (64 - shift))};
  }
  UInt128& operator>>=(int shift) { return *this = *this >> shift; }
  UInt128& operator++() { return *this = *this + 1; }

 private:
  // The full product of two 64-bit values, from four 32-bit partial products.
  static constexpr UInt128 Multiply64(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFFu) + lowHigh;
    return {aHigh * bHigh + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xFFFFFFFFu)};
  }

  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

struct UInt128Division {
  UInt128 quotient, remainder;
};

// Long division a bit at a time; values that fit in 64 bits take the native division. Division
// by zero gives zero.
constexpr UInt128Division DivideWithRemainder(const UInt128& a, const UInt128& b) {
  if (b == UInt128{}) return {};
  if (a.High() == 0 && b.High() == 0) return {a.Low() / b.Low(), a.Low() % b.Low()};
  if (a < b) return {UInt128{}, a};
  UInt128 quotient, remainder;
  for (int bit = a.BitLength() - 1; bit >= 0; --bit) {
    remainder = (remainder << 1) | ((a >> bit) & 1);
    if (remainder >= b) {
      remainder = remainder - b;
      quotient = quotient | (UInt128{1} << bit);
    }
  }
  return {quotient, remainder};
}

constexpr UInt128 operator/(const UInt128& a, const UInt128& b) {
  return DivideWithRemainder(a, b).quotient;
}

constexpr UInt128 operator%(const UInt128& a, const UInt128& b) {
  return DivideWithRemainder(a, b).remainder;
}

}  // namespace kobanto
