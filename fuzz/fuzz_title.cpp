// Any program path. The application title is the first piece of the path's last component, cut
// at its first full stop, with every character after the first in lower case.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "window/Shell.h"

namespace bempo::fuzz {
namespace {

// Lower case of the Latin-1 capitals, the multiplication sign excepted.
char Lower(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)) {
    return static_cast<char>(byte | 0x20);
  }
  return c;
}

std::string ExpectedTitle(const std::string& path) {
  std::size_t begin = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '/' || path[i] == '\\') begin = i + 1;
  }
  std::string title;
  for (std::size_t i = begin; i < path.size() && path[i] != '.'; ++i) {
    title += title.empty() ? path[i] : Lower(path[i]);
  }
  return title;
}

}  // namespace
}  // namespace bempo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bempo;
  using namespace bempo::fuzz;
  const std::string path(reinterpret_cast<const char*>(data), size);
  const std::string title = ApplicationTitle(path);

  Require(title.size() <= path.size(), "the title is no longer than the path");
  Require(title.find_first_of("/\\.") == std::string::npos,
          "the title holds no separator and no full stop");
  if (!title.empty()) {
    const std::size_t lastSeparator = path.find_last_of("/\\");
    const std::size_t first = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
    Require(title[0] == path[first], "the first character is left as it is");
  }
  if (title != ExpectedTitle(path)) {
    std::fprintf(stderr, "  path '%s'\n  title '%s'\n  expected '%s'\n", Printable(path).c_str(),
                 Printable(title).c_str(), Printable(ExpectedTitle(path)).c_str());
    Require(false, "the title is the last component up to its first full stop, lowered");
  }
  Require(ApplicationTitle(title) == title, "a title is its own title");
  Require(ApplicationTitle("C:\\GAMES\\" + title + ".EXE") == title,
          "the title comes back from a program file named after it");
  return 0;
}
