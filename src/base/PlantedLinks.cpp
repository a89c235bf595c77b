// SPDX-License-Identifier: Apache-2.0
#include "PlantedLinks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <deque>

namespace {
// As the kernel's limit on links followed in one path.
constexpr int kMaxLinkHops = 40;

std::string linkText(const std::string& path) {
  std::string text(PATH_MAX, '\0');
  const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
  text.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return text;
}

// World-writable with the sticky bit: anyone may put a link there, only its owner remove it.
bool sharedFolder(const struct stat& folder) {
  return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}

// Why the link at `path`, lying in `folder`, must not be followed; empty when it may.
std::string linkRefusal(const std::string& folderPath, const std::string& path,
                        const struct stat& link) {
  struct stat folder {};
  if (::stat(folderPath.c_str(), &folder) != 0 || !sharedFolder(folder)) return {};
  if (link.st_uid != ::geteuid() && link.st_uid != folder.st_uid)
    return path + " is a link in a shared folder that belongs to another user";
  struct stat pointed {};
  if (::stat(path.c_str(), &pointed) != 0)
    return path + " is a link in a shared folder to a file that does not exist";
  return {};
}

// The components of a path, in order; empty ones and "." left out.
std::deque<std::string> componentsOf(const std::string& path) {
  std::deque<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    const std::size_t slash = std::min(path.find('/', at), path.size());
    const std::string part = path.substr(at, slash - at);
    if (!part.empty() && part != ".") parts.push_back(part);
    at = slash + 1;
  }
  return parts;
}

// A path walked so far, free of links: "" stands for the current folder.
std::string joined(const std::string& walked, const std::string& name) {
  if (walked.empty()) return name;
  return walked == "/" ? "/" + name : walked + "/" + name;
}

std::string parentOf(const std::string& walked) {
  if (walked == "/") return walked;
  const std::size_t slash = walked.find_last_of('/');
  const std::string last = slash == std::string::npos ? walked : walked.substr(slash + 1);
  if (walked.empty() || last == "..") return joined(walked, "..");
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : walked.substr(0, slash);
}
}  // namespace

// Every component is looked at in turn, as the kernel walks a path: a link anywhere in it (a
// folder planted as a link in /tmp too) is judged by the folder it lies in, and its text takes
// its place in the walk.
std::string FollowOwnLinks(std::string path, std::string& target) {
  std::deque<std::string> todo = componentsOf(path);
  std::string walked = path.starts_with('/') ? "/" : "";
  int hops = 0;
  while (!todo.empty()) {
    const std::string name = todo.front();
    todo.pop_front();
    if (name == "..") {
      walked = parentOf(walked);
      continue;
    }
    const std::string here = joined(walked, name);
    struct stat st {};
    const std::string text = linkText(here);
    if (::lstat(here.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || text.empty()) {
      walked = here;
      continue;
    }
    if (++hops > kMaxLinkHops) return here + ": too many levels of links";
    if (std::string why = linkRefusal(walked.empty() ? "." : walked, here, st); !why.empty())
      return why;
    std::deque<std::string> inLink = componentsOf(text);
    todo.insert(todo.begin(), inLink.begin(), inLink.end());
    if (text.front() == '/') walked = "/";
  }
  target = walked.empty() ? "." : walked;
  return {};
}
