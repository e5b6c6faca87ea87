#include "platform/core/files.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace platform {
namespace {

struct RwCloser {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using Rw = std::unique_ptr<SDL_RWops, RwCloser>;

bool fail(Files::Failure& failure, Files::Fault fault, std::string why, std::uintmax_t size = 0) {
  failure = {fault, size, std::move(why)};
  return false;
}

// SDL takes UTF-8 on every platform; path::string() is the local code page on Windows.
std::string utf8(const std::filesystem::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

/// Refuses what is not a regular file before it is opened: fopen opens a folder on Linux, a
/// pipe with no writer blocks, and a device may never end.
bool checkRegular(const std::filesystem::path& path, Files::Failure& failure) {
#ifndef __ANDROID__
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return fail(failure, Files::Fault::missing, "no such file");
  if (std::filesystem::is_directory(status)) return fail(failure, Files::Fault::folder, "is a folder, not a file");
  if (!std::filesystem::is_regular_file(status)) return fail(failure, Files::Fault::notRegular, "not a regular file");
#else
  (void)path;
  (void)failure;
#endif
  return true;
}

Rw open(const std::filesystem::path& path, Files::Failure& failure) {
  Rw rw(SDL_RWFromFile(utf8(path).c_str(), "rb"));
#ifdef __ANDROID__
  // Without the file system's answer, a failed open is all there is to go on.
  if (!rw) fail(failure, Files::Fault::missing, "no such file");
#else
  if (!rw) fail(failure, Files::Fault::cannotOpen, "cannot be opened");
#endif
  return rw;
}

template <class Bytes>
bool readInto(const std::filesystem::path& path, std::uintmax_t maxBytes, Bytes& out, Files::Failure& failure) {
  if (!checkRegular(path, failure)) return false;
  Rw rw = open(path, failure);
  if (!rw) return false;
  const Sint64 size = SDL_RWsize(rw.get()); // -1 when the stream cannot tell
  if (size >= 0 && static_cast<std::uintmax_t>(size) > maxBytes)
    return fail(failure, Files::Fault::tooLarge, "larger than " + Files::sizeText(maxBytes),
                static_cast<std::uintmax_t>(size));
  // Read to the limit and one byte past it, in case the file grew since it was measured.
  const std::uintmax_t cap = maxBytes == UINTMAX_MAX ? maxBytes : maxBytes + 1;
  Bytes bytes;
  bytes.resize(static_cast<std::size_t>(size > 0 ? std::min<std::uintmax_t>(static_cast<std::uintmax_t>(size) + 1, cap) : 0));
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (bytes.size() >= cap) break;
      bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(std::max<std::size_t>(bytes.size() * 2, 1 << 16), cap)));
    }
    const std::size_t n = SDL_RWread(rw.get(), bytes.data() + got, 1, bytes.size() - got);
    if (n == 0) break;
    got += n;
  }
  if (got > maxBytes) return fail(failure, Files::Fault::tooLarge, "larger than " + Files::sizeText(maxBytes), got);
  // A file that ends before its measured size was not read through.
  if (size >= 0 && got < static_cast<std::uintmax_t>(size)) return fail(failure, Files::Fault::readFailed, "read failed");
  bytes.resize(got);
  out = std::move(bytes);
  return true;
}

} // namespace

bool Files::isFile(const std::filesystem::path& path) {
#ifndef __ANDROID__
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
#else
  return Rw(SDL_RWFromFile(utf8(path).c_str(), "rb")) != nullptr;
#endif
}

bool Files::readAll(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& out, Failure& failure) {
  return readInto(path, maxBytes, out, failure);
}

bool Files::readAll(const std::filesystem::path& path, std::uintmax_t maxBytes, std::vector<std::uint8_t>& out,
                    Failure& failure) {
  return readInto(path, maxBytes, out, failure);
}

bool Files::readAll(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& out, std::string& why) {
  Failure failure;
  if (readInto(path, maxBytes, out, failure)) return true;
  why = std::move(failure.why);
  return false;
}

bool Files::readPrefix(const std::filesystem::path& path, std::size_t n, std::vector<std::uint8_t>& out,
                       Failure& failure) {
  if (!checkRegular(path, failure)) return false;
  Rw rw = open(path, failure);
  if (!rw) return false;
  std::vector<std::uint8_t> head(n);
  std::size_t got = 0;
  while (got < n) {
    const std::size_t r = SDL_RWread(rw.get(), head.data() + got, 1, n - got);
    if (r == 0) break;
    got += r;
  }
  const Sint64 size = SDL_RWsize(rw.get());
  if (size >= 0 && got < std::min<std::uintmax_t>(n, static_cast<std::uintmax_t>(size)))
    return fail(failure, Fault::readFailed, "read failed");
  head.resize(got);
  out = std::move(head);
  return true;
}

std::string Files::sizeText(std::uintmax_t bytes) {
  if (bytes != 0 && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes != 0 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

} // namespace platform
