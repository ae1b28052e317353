// Little-endian fields of byte records, read and written one by one.
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>

#include "platform/win/types.h"

// The hex bytes 34 12 read as 0x1234 whatever the host's byte order. The index is not checked
// here, so offset + sizeof(T) must not exceed the span's size.
template <class T>
requires std::is_integral_v<T> T GetLe(std::span<const BYTE> bytes, size_t offset) {
  using U = std::make_unsigned_t<T>;
  U value = 0;
  for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<U>(static_cast<U>(bytes[offset + i]) << (8 * i));
  return static_cast<T>(value);
}

template <class T>
requires std::is_integral_v<T>
void PutLe(std::span<BYTE> bytes, size_t offset, T value) {
  using U = std::make_unsigned_t<T>;
  // Unsigned, so the shifts work on the plain bit pattern: SHORT -2 is stored as FE FF.
  U bits = static_cast<U>(value);
  for (size_t i = 0; i < sizeof(T); ++i) bytes[offset + i] = static_cast<BYTE>(bits >> (8 * i));
}
