// What a person (or a hostile one) may leave where a program expects a file:
// nothing, a folder, a FIFO, a socket, a device, links to a file, to nothing
// or in a loop, a read-only file. And what stands at a path afterwards,
// without opening anything that is not a regular file.
#pragma once

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

enum class Thing {
  Missing,
  MissingFolder,
  File,
  ReadOnlyFile,
  Folder,
  Fifo,
  Socket,
  LinkToDevice,   // to /dev/null
  LinkToEndless,  // to /dev/zero: a read that opened it would never end
  LinkToFile,     // relative, through a second link in a folder beside
  DanglingLink,
  Loop,
  ThroughAFile,  // a path whose folder is a file
};

inline void PutText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

inline std::string TextOf(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Puts thing in the place of path, whatever was there (a file, or a link's
// file, holds "old"); answers the path to use, which differs for
// MissingFolder and ThroughAFile.
inline std::filesystem::path PutInPlace(const std::filesystem::path& path, Thing thing) {
  namespace fs = std::filesystem;
  const fs::path folder = path.parent_path();
  const fs::path shared = folder / "shared";
  std::error_code ignored;
  fs::remove(path, ignored);
  switch (thing) {
    case Thing::Missing:
      break;
    case Thing::MissingFolder:
      return folder / "none" / path.filename();
    case Thing::File:
      PutText(path, "old");
      break;
    case Thing::ReadOnlyFile:
      PutText(path, "old");
      fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
      break;
    case Thing::Folder:
      fs::create_directory(path);
      break;
    case Thing::Fifo:
      EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
      break;
    case Thing::Socket: {
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
      EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
      close(fd);
      break;
    }
    case Thing::LinkToDevice:
      fs::create_symlink("/dev/null", path);
      break;
    case Thing::LinkToEndless:
      fs::create_symlink("/dev/zero", path);
      break;
    case Thing::LinkToFile:
      fs::create_directory(shared);
      PutText(shared / "real.txt", "old");
      fs::permissions(shared / "real.txt", fs::perms::owner_read | fs::perms::owner_write);
      fs::create_symlink("real.txt", shared / "middle.txt");
      fs::create_symlink(fs::path("shared") / "middle.txt", path);
      break;
    case Thing::DanglingLink:
      fs::create_directory(shared);
      fs::create_symlink(fs::path("shared") / "gone.txt", path);
      break;
    case Thing::Loop:
      fs::create_symlink(path.filename(), path);
      break;
    case Thing::ThroughAFile:
      PutText(folder / "plain", "old");
      return folder / "plain" / path.filename();
  }
  return path;
}

// What stands at path, not following a link: "file:<bytes>", "link",
// "folder", "fifo", "socket", "device" or "nothing".
inline std::string Standing(const std::filesystem::path& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return "nothing";
  if (S_ISLNK(st.st_mode)) return "link";
  if (S_ISDIR(st.st_mode)) return "folder";
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISSOCK(st.st_mode)) return "socket";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "device";
  return "file:" + TextOf(path);
}

// Every name under folder with what stands there, one a line, sorted; lock
// files (made by whoever takes a lock) are left out.
inline std::string Listing(const std::filesystem::path& folder) {
  std::vector<std::string> lines;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() == ".lock") continue;
    const std::string standing = Standing(entry.path());
    lines.push_back(entry.path().lexically_relative(folder).string() + " " +
                    (standing.rfind("file:", 0) == 0 ? "file " + std::to_string(std::hash<std::string>{}(standing)) : standing));
  }
  std::sort(lines.begin(), lines.end());
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}
